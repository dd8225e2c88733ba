/*
 * Implements the shared control behaviour: clamping the value to its range, resetting it to the
 * default, bracketing edits and tracking whether a redraw is due. beginEdit notifies the listener
 * and then the frame, while endEdit notifies the frame and then the listener, so the two calls
 * nest in reverse order. Dirtiness compares value against oldValue, the value last drawn, so
 * setDirty works by changing oldValue as well as the view flag.
 */
#include "Control.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"
#include "Platform/gui/view/Frame.h"

namespace VSTGUI {

long CControl::kZoomModifier = kShift;
long CControl::kDefaultValueModifier = kControl;

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag)
{
    // Not setBackground: its setDirty would mark the new control as drawn at -1.
    pBackground = background;
    if (pBackground)
        pBackground->remember();
}

CControl::CControl(const CControl& other)
    : CView(other),
      listener(other.listener),
      tag(other.tag),
      oldValue(other.oldValue),
      defaultValue(other.defaultValue),
      value(other.value),
      vmin(other.vmin),
      vmax(other.vmax),
      wheelInc(other.wheelInc),
      backOffset(other.backOffset)
{
}

CControl::~CControl() = default;

void CControl::bounceValue()
{
    if (value > vmax)
        value = vmax;
    else if (!(value >= vmin))  // NaN too
        value = vmin;
}

bool CControl::checkDefaultValue(long buttons)
{
    // Any extra button or modifier makes the comparison fail, so the default modifier plus Shift
    // does not reset the value.
    if (buttons != (kDefaultValueModifier | kLButton))
        return false;
    beginEdit();
    value = defaultValue;
    if (isDirty() && listener)
        listener->valueChanged(this);
    endEdit();
    return true;
}

void CControl::beginEdit()
{
    if (listener)
        listener->controlBeginEdit(this);
    if (CFrame* frame = getFrame())
    {
        frame->setFocusView(this);
        frame->beginEdit(tag);
    }
}

void CControl::endEdit()
{
    if (CFrame* frame = getFrame())
        frame->endEdit(tag);
    if (listener)
        listener->controlEndEdit(this);
}

void CControl::doIdleStuff()
{
    if (CFrame* frame = getFrame())
        frame->doIdleStuff();
}

bool CControl::isDirty() const
{
    return value != oldValue || CView::isDirty();
}

void CControl::setDirty(const bool val)
{
    CView::setDirty(val);
    if (val)
        oldValue = value != -1.f ? -1.f : 0.f;
    else
        oldValue = value;
}

bool CControl::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CControl") == 0)
        return true;
    return CView::isTypeOf(s);
}

}  // namespace VSTGUI
