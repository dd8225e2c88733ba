// Sliders: a handle bitmap travelling between two positions over an optional background.
#pragma once

#include "Control.h"

namespace VSTGUI {

class CSlider : public CControl
{
public:
    // minPos and maxPos: where the handle's top (or left) edge travels, in the parent's
    // coordinates. Vertical with kBottom: the minimum at the bottom; horizontal with kLeft: at
    // the left.
    CSlider(const CRect& size, CControlListener* listener, long tag, long minPos, long maxPos, CBitmap* handle,
            CBitmap* background, const CPoint& offset = CPoint(0, 0), const long style = kLeft | kHorizontal);
    CSlider(const CSlider& other);
    ~CSlider() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;

    virtual void setFreeClick(bool val) { bFreeClick = val; }
    virtual bool getFreeClick() const { return bFreeClick; }
    virtual void setZoomFactor(float val) { zoomFactor = val; }
    virtual float getZoomFactor() const { return zoomFactor; }
    long getStyle() const { return style; }

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CSlider(*this); }

protected:
    bool isVerticalSlider() const { return (style & kVertical) != 0; }
    bool isInverted() const;
    // The handle's leading edge for a value, relative to the view's top (or left).
    double handlePosition(float v) const;
    CCoord pointerPosition(const CPoint& where) const;
    CCoord handleExtent() const;

    CPoint offset;
    CBitmap* pHandle;
    long style;
    long minPos;
    long rangeHandle;
    bool bFreeClick = true;
    float zoomFactor = 10.f;

    double grab = 0.;
    float startValue = 0.f;
    CCoord startPointer = 0;
    long startButtons = 0;
};

class CVerticalSlider : public CSlider
{
public:
    CVerticalSlider(const CRect& size, CControlListener* listener, long tag, long minPos, long maxPos,
                    CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                    const long style = kBottom);
    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CVerticalSlider(*this); }
};

class CHorizontalSlider : public CSlider
{
public:
    CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, long minPos, long maxPos,
                      CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(0, 0),
                      const long style = kLeft);
    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CHorizontalSlider(*this); }
};

}  // namespace VSTGUI
