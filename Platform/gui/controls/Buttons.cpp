/*
 * Implements two-state buttons drawn from a background bitmap that holds the released image and,
 * below it, the pressed image. COnOffButton flips its value on each left click and reports it.
 * CKickButton holds the pressed value while the pointer stays inside, then reports on release.
 * Both bracket their reports in beginEdit and endEdit.
 */
#include "Buttons.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           long style)
    : CControl(size, listener, tag, background), style(style)
{
}

COnOffButton::COnOffButton(const COnOffButton& other) : CControl(other), style(other.style) {}

bool COnOffButton::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "COnOffButton") == 0)
        return true;
    return CControl::isTypeOf(s);
}

void COnOffButton::draw(CDrawContext* context)
{
    if (pBackground)
    {
        // The on image is taken from the lower half of the bitmap: a 40-high bitmap is read from
        // row 20 when the value is nonzero.
        const CPoint source(0, value != 0.f ? pBackground->getHeight() / 2 : 0);
        drawBitmap(context, pBackground, size, source);
    }
    setDirty(false);
}

void COnOffButton::report()
{
    beginEdit();
    if (listener)
        listener->valueChanged(this);
    endEdit();
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // The cast truncates, so any value below 1 (say 0.5) counts as off and becomes 1.
    value = ((long)value) ? 0.f : 1.f;
    invalid();
    // kPostListenerUpdate reports before doIdleStuff and kPreListenerUpdate after it. Any other
    // style value never reports.
    if (style == kPostListenerUpdate)
        report();
    doIdleStuff();
    if (style == kPreListenerUpdate)
        report();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset)
{
    // By default one image is as tall as the control, so the pressed image sits directly below the
    // released one.
    heightOfOneImage = size.height();
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset)
{
    this->heightOfOneImage = heightOfOneImage;
}

CKickButton::CKickButton(const CKickButton& other)
    : CControl(other), IMultiBitmapControl(other), offset(other.offset), entryState(other.entryState)
{
}

bool CKickButton::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CKickButton") == 0)
        return true;
    return CControl::isTypeOf(s);
}

void CKickButton::draw(CDrawContext* context)
{
    bounceValue();
    if (pBackground)
    {
        CPoint source(offset);
        // The pressed image is read one image height below the offset.
        if (value != 0.f)
            source.v += heightOfOneImage;
        drawBitmap(context, pBackground, size, source);
    }
    setDirty(false);
}

CMouseEventResult CKickButton::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    // Remembers the value at the press, so dragging out of the button can restore it.
    entryState = value;
    beginEdit();
    return onMouseMoved(where, buttons);
}

CMouseEventResult CKickButton::onMouseMoved(CPoint& where, const long& buttons)
{
    if (buttons & kLButton)
    {
        // The pressed value is the opposite of the entry value: 1 when pressed from 0.
        const float pressed = ((long)entryState) ? 0.f : 1.f;
        // Uses the inclusive test, so the pointer on the right or bottom edge still presses.
        value = where.isInside(size) ? pressed : entryState;
        if (isDirty())
            invalid();
    }
    // Reports handled even without the left button, so the view keeps receiving moves.
    return kMouseEventHandled;
}

CMouseEventResult CKickButton::onMouseUp(CPoint&, const long&)
{
    // A kick reports 1 then 0; released outside, only the 0.
    if (value != 0.f && listener)
        listener->valueChanged(this);
    // The listener always ends by seeing 0, whatever the entry state was.
    value = 0.f;
    if (listener)
        listener->valueChanged(this);
    if (isDirty())
        invalid();
    // Closes the edit that onMouseDown opened with beginEdit.
    endEdit();
    return kMouseEventHandled;
}

}  // namespace VSTGUI
