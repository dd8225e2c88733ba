// Two-state buttons: the on/off switch and the kick (momentary) button.
#pragma once

#include "Control.h"

namespace VSTGUI {

// A latching switch whose value is 0 or 1 and whose on image is the lower half of its bitmap.
class COnOffButton : public CControl
{
public:
    enum
    {
        kPreListenerUpdate = 0,  // repaint first, then report
        kPostListenerUpdate,     // report first, then repaint
    };

    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 long style = kPreListenerUpdate);
    COnOffButton(const COnOffButton& other);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    virtual long getStyle() const { return style; }
    virtual void setStyle(long newStyle) { style = newStyle; }

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new COnOffButton(*this); }

protected:
    // Calls the listener's valueChanged between beginEdit and endEdit.
    void report();

    // Compared in onMouseDown only with the two values above. Any other value means the click is
    // never reported.
    long style;
};

// A momentary button whose heightOfOneImage comes from IMultiBitmapControl and sets how far below
// the offset the pressed image sits.
class CKickButton : public CControl, public IMultiBitmapControl
{
public:
    CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                const CPoint& offset = CPoint(0, 0));
    CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CKickButton(const CKickButton& other);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    // Resets it to the control's height, as the constructor without a height does.
    void autoComputeHeightOfOneImage() override { heightOfOneImage = size.height(); }

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CKickButton(*this); }

protected:
    // Where the released image starts within the bitmap.
    CPoint offset;
    // The value when the press began, restored while the pointer is outside.
    float entryState = 0.f;
};

}  // namespace VSTGUI
