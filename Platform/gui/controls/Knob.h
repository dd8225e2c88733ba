// Knobs: the minimum at 225° (lower left), a 270° clockwise sweep over the top to the maximum.
// Dragged in the frame's knob mode (circular or linear, Alt swaps them), by wheel and by arrows.
#pragma once

#include "Control.h"

namespace VSTGUI {

class CKnob : public CControl
{
public:
    CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint(0, 0));
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;

    virtual void setStartAngle(float val);
    virtual float getStartAngle() const { return startAngle; }
    virtual void setRangeAngle(float val);
    virtual float getRangeAngle() const { return rangeAngle; }
    // Points in the coordinates of the knob's own rectangle (top-left at 0, 0).
    virtual void valueToPoint(CPoint& point) const;
    virtual float valueFromPoint(CPoint& point) const;
    virtual void setInsetValue(long val) { inset = val; }
    virtual long getInsetValue() const { return inset; }
    virtual void setColorHandle(CColor color);
    virtual CColor getColorHandle() const { return colorHandle; }
    virtual void setColorShadowHandle(CColor color);
    virtual CColor getColorShadowHandle() const { return colorShadowHandle; }
    virtual void setHandleBitmap(CBitmap* bitmap);
    virtual CBitmap* getHandleBitmap() const { return pHandle; }
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    virtual float getZoomFactor() const { return zoomFactor; }
    // Off: wheel events over the knob are taken and do nothing. Not copied: copies start on.
    virtual void enableMouseWheel(bool on) { mouseWheelEnabled = on; }
    virtual bool isMouseWheelEnabled() const { return mouseWheelEnabled; }

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CKnob(*this); }

    // The drag range of the linear mode, in pixels.
    static constexpr long kLinearRange = 200;

protected:
    virtual void drawHandle(CDrawContext* context);
    // Steps the value as the wheel and the arrow keys do, reporting a change in an edit bracket.
    void stepValue(float distance, bool fine);

    CPoint offset;
    CBitmap* pHandle;
    CColor colorHandle;
    CColor colorShadowHandle;
    long inset = 3;
    float startAngle = 0.f;
    float rangeAngle = 0.f;
    float zoomFactor = 1.5f;
    bool mouseWheelEnabled = true;

    // Drag state.
    bool modeLinear = false;
    bool firstMove = true;
    CPoint firstPoint;
    CPoint lastPoint;
    float entryValue = 0.f;
    long entryButtons = 0;
    float range = (float)kLinearRange;
};

class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
              const CPoint& offset = CPoint(0, 0));
    CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps, CCoord heightOfOneImage,
              CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CAnimKnob(const CAnimKnob& other);

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    void setInverseBitmap(bool val) { bInverseBitmap = val; }
    bool getInverseBitmap() const { return bInverseBitmap; }
    void setHeightOfOneImage(const CCoord& height) override;
    void autoComputeHeightOfOneImage() override;
    long getNumSubPixmaps() const { return subPixmaps; }
    // The image drawn for a value, -1 when nothing can be drawn.
    long frameForValue(float v) const;

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CAnimKnob(*this); }

protected:
    bool bInverseBitmap = false;
};

}  // namespace VSTGUI
