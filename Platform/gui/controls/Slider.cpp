/*
 * Moves a handle bitmap along one axis to show and edit the control's value. The constructor turns
 * the travel limits into a view-relative start, minPos, and a length, rangeHandle. handlePosition
 * maps a value onto that travel and draw paints the handle there, flipped when kBottom or kRight
 * inverts the axis. A press starts a drag in onMouseDown, which records where the handle was
 * grabbed and then runs onMouseMoved. Moves turn the pointer back into a value, either absolutely
 * or, with the zoom modifier, relative to the last reference point; onMouseUp closes the edit and
 * the wheel steps the value directly.
 */
#include "Slider.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"

namespace VSTGUI {

CSlider::CSlider(const CRect& size, CControlListener* listener, long tag, long minPosition, long maxPosition,
                 CBitmap* handle, CBitmap* background, const CPoint& offset, const long style)
    : CControl(size, listener, tag, background), offset(offset), pHandle(handle), style(style)
{
    if (pHandle)
        pHandle->remember();
    // Converts the start of the travel from parent coordinates to view-relative ones. A vertical
    // slider with size.top 100, minPosition 110 and maxPosition 190 gets minPos 10 and rangeHandle
    // 80.
    minPos = minPosition - (isVerticalSlider() ? size.top : size.left);
    rangeHandle = maxPosition - minPosition;
}

CSlider::CSlider(const CSlider& other)
    : CControl(other),
      offset(other.offset),
      pHandle(other.pHandle),
      style(other.style),
      minPos(other.minPos),
      rangeHandle(other.rangeHandle),
      bFreeClick(other.bFreeClick),
      zoomFactor(other.zoomFactor)
{
    if (pHandle)
        pHandle->remember();
}

CSlider::~CSlider()
{
    if (pHandle)
        pHandle->forget();
}

bool CSlider::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CSlider") == 0)
        return true;
    return CControl::isTypeOf(s);
}

bool CSlider::isInverted() const
{
    return isVerticalSlider() ? (style & kBottom) != 0 : (style & kRight) != 0;
}

// With vmin 0, vmax 1 and the slider above inverted by kBottom, a value of 0.25 gives n 0.25,
// flipped to 0.75, so the handle sits 10 + 0.75 * 80 = 70 pixels below the view's top.
double CSlider::handlePosition(float v) const
{
    // Avoids dividing by zero when the range is empty; the result is clamped to 0..1 either way.
    const float span = vmax != vmin ? vmax - vmin : 1.f;
    double n = (v - vmin) / span;
    if (n < 0.)
        n = 0.;
    else if (n > 1.)
        n = 1.;
    if (isInverted())
        n = 1. - n;
    return minPos + n * rangeHandle;
}

CCoord CSlider::pointerPosition(const CPoint& where) const
{
    return isVerticalSlider() ? where.v - size.top : where.h - size.left;
}

CCoord CSlider::handleExtent() const
{
    if (!pHandle)
        return 0;
    return isVerticalSlider() ? pHandle->getHeight() : pHandle->getWidth();
}

void CSlider::draw(CDrawContext* context)
{
    if (pBackground)
    {
        drawBitmap(context, pBackground, size, offset);
    }
    if (pHandle)
    {
        // Rounded to the nearest pixel.
        const CCoord position = (CCoord)(handlePosition(value) + 0.5);
        CRect where(0, 0, pHandle->getWidth(), pHandle->getHeight());
        if (isVerticalSlider())
            where.offset(size.left, size.top + position);
        else
            where.offset(size.left + position, size.top);
        pHandle->drawTransparent(context, where);
    }
    setDirty(false);
}

CMouseEventResult CSlider::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    const CCoord pointer = pointerPosition(where);
    const double handle = handlePosition(value);
    // With free click the handle centres on the pointer. Otherwise only a press on the handle
    // starts a drag and keeps the offset where it was grabbed; a press beside the handle is
    // consumed with no change.
    if (bFreeClick)
        grab = handleExtent() / 2.;
    else if (pointer >= handle && pointer < handle + handleExtent())
        grab = pointer - handle;
    else
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    beginEdit();
    // When checkDefaultValue handles the press, the edit opened just above is closed here and no
    // drag follows.
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // These form the drag reference; onMouseMoved then applies the press position at once.
    startValue = value;
    startPointer = pointer;
    startButtons = buttons;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSlider::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    const CCoord pointer = pointerPosition(where);
    const float span = vmax - vmin;
    // Zoom mode moves relative to where the pointer was. It restarts its reference whenever the
    // set of buttons and modifiers changes, so pressing the modifier mid-drag does not make the
    // value jump.
    if (buttons & kZoomModifier)
    {
        if (buttons != startButtons)
        {
            startValue = value;
            startPointer = pointer;
            startButtons = buttons;
        }
        // Fine mode: zoomFactor times the travel for the same change.
        double delta = rangeHandle > 0 ? (double)(pointer - startPointer) / (rangeHandle * zoomFactor) : 0.;
        if (isInverted())
            delta = -delta;
        // With rangeHandle 80 and zoomFactor 10, eight pixels of travel change the value by 8 /
        // 800, one hundredth of the span.
        value = startValue + (float)(delta * span);
    }
    else
    {
        // In absolute mode, with grab 5, minPos 10 and rangeHandle 80, a pointer at 75 gives (75 -
        // 5 - 10) / 80 = 0.75, which kBottom flips to a value of 0.25.
        double n = rangeHandle > 0 ? (pointer - grab - minPos) / (double)rangeHandle : 0.;
        if (isInverted())
            n = 1. - n;
        value = vmin + (float)(n * span);
        // Keeps the zoom reference current so that switching to zoom mode carries on from here.
        startValue = value;
        startPointer = pointer;
        startButtons = buttons;
    }
    bounceValue();
    // The listener is called only when isDirty reports a change after bounceValue.
    if (isDirty() && listener)
        listener->valueChanged(this);
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CSlider::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

// Shift scales the step to a tenth: a distance of 1 with wheelInc 0.1 adds 0.1, or 0.01 with Shift
// held.
bool CSlider::onWheel(const CPoint&, const float& distance, const long& buttons)
{
    if (!bMouseEnabled)
        return false;
    const float before = value;
    value += distance * wheelInc * ((buttons & kShift) ? 0.1f : 1.f);
    bounceValue();
    // Wheel changes get their own begin/end edit pair, and only when the value actually changed.
    if (value != before && listener)
    {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    }
    return true;
}

// Adds kVertical to the given style; the default kBottom puts the minimum at the bottom.
CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, long tag, long minPos,
                                 long maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                 const long style)
    : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset, style | kVertical)
{
}

bool CVerticalSlider::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CVerticalSlider") == 0)
        return true;
    return CSlider::isTypeOf(s);
}

CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, long minPos,
                                     long maxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     const long style)
    : CSlider(size, listener, tag, minPos, maxPos, handle, background, offset, style | kHorizontal)
{
}

bool CHorizontalSlider::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CHorizontalSlider") == 0)
        return true;
    return CSlider::isTypeOf(s);
}

}  // namespace VSTGUI
