/*
 * Implements the knob's geometry, drawing and input. valueToPoint and valueFromPoint map between
 * the value and a point on a circle sized by the control's width, and both drawing and the
 * circular drag go through them. A press fixes the drag mode and entry state, then onMouseMoved
 * updates and reports the value on each move; the wheel and the arrow keys share stepValue.
 * CAnimKnob replaces the handle with one image of a vertical strip chosen from the value, and
 * redraws only when that image changes.
 */
#include "Knob.h"

#include <cmath>
#include <cstring>

#include "Platform/gui/draw/Bitmap.h"
#include "Platform/gui/draw/DrawContext.h"
#include "Platform/gui/view/Frame.h"

namespace VSTGUI {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), pHandle(handle)
{
    if (pHandle)
        pHandle->remember();
    colorHandle = kWhiteCColor;
    colorShadowHandle = kGreyCColor;
    setStartAngle((float)(5. * kPi / 4.));
    setRangeAngle((float)(-3. * kPi / 2.));
    // Lets the knob receive the arrow keys that onKeyDown handles.
    setWantsFocus(true);
}

CKnob::CKnob(const CKnob& other)
    : CControl(other),
      offset(other.offset),
      pHandle(other.pHandle),
      colorHandle(other.colorHandle),
      colorShadowHandle(other.colorShadowHandle),
      inset(other.inset),
      startAngle(other.startAngle),
      rangeAngle(other.rangeAngle),
      zoomFactor(other.zoomFactor),
      mouseWheelEnabled(true)
{
    if (pHandle)
        pHandle->remember();
}

CKnob::~CKnob()
{
    if (pHandle)
        pHandle->forget();
}

bool CKnob::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CKnob") == 0)
        return true;
    return CControl::isTypeOf(s);
}

void CKnob::setStartAngle(float val)
{
    startAngle = val;
}

void CKnob::setRangeAngle(float val)
{
    rangeAngle = val;
}

void CKnob::setColorHandle(CColor color)
{
    colorHandle = color;
    setDirty();
}

void CKnob::setColorShadowHandle(CColor color)
{
    colorShadowHandle = color;
    setDirty();
}

void CKnob::setHandleBitmap(CBitmap* bitmap)
{
    // Remembering the new bitmap before forgetting the old one keeps it alive when the same bitmap
    // is set again.
    if (bitmap)
        bitmap->remember();
    if (pHandle)
        pHandle->forget();
    pHandle = bitmap;
    setDirty();
}

void CKnob::valueToPoint(CPoint& point) const
{
    // A zero range is treated as 1 to avoid dividing by zero. Example with range 0..1, width 40
    // and inset 3: value 0.5 gives angle 5π/4 − 3π/4 = π/2, so the point is (20, 3), straight
    // above the centre.
    const double span = vmax != vmin ? (double)(vmax - vmin) : 1.;
    const double angle = startAngle + (value - vmin) / span * rangeAngle;
    const double radius = size.width() / 2.;
    const double reach = radius - inset;
    point.h = (CCoord)std::floor(radius + std::cos(angle) * reach + 0.5);
    point.v = (CCoord)std::floor(radius - std::sin(angle) * reach + 0.5);
}

float CKnob::valueFromPoint(CPoint& point) const
{
    const double radius = size.width() / 2.;
    // The vertical term is flipped because screen v grows downwards; the point (20, 3) on a
    // 40-wide knob gives alpha = π/2.
    double alpha = std::atan2(radius - point.v, point.h - radius);
    const double full = 2. * kPi;
    const double sweep = std::fabs(rangeAngle);
    // Progress along the sweep from the start angle, in its direction.
    double progress = rangeAngle < 0 ? startAngle - alpha : alpha - startAngle;
    progress = std::fmod(progress, full);
    if (progress < 0)
        progress += full;
    double v;
    // A zero sweep gives the minimum. With the default angles, alpha = π/2 gives progress 5π/4 −
    // π/2 = 3π/4 of a 3π/2 sweep, so v = 0.5.
    if (sweep <= 0.)
        v = 0.;
    else if (progress <= sweep)
        v = progress / sweep;
    else
        // In the gap: the half next to the end is the maximum, the half next to the start the minimum.
        v = progress < sweep + (full - sweep) / 2. ? 1. : 0.;
    return (float)(vmin + v * (vmax - vmin));
}

void CKnob::draw(CDrawContext* context)
{
    if (pBackground)
    {
        drawBitmap(context, pBackground, size, offset);
    }
    drawHandle(context);
    // Records the drawn value in oldValue, which ends isDirty until the value changes.
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context)
{
    CPoint point;
    valueToPoint(point);
    if (pHandle)
    {
        const CCoord w = pHandle->getWidth(), h = pHandle->getHeight();
        CRect where(0, 0, w, h);
        where.offset(size.left + point.h - w / 2, size.top + point.v - h / 2);
        pHandle->drawTransparent(context, where);
        return;
    }
    // Both coordinates use the width, matching valueToPoint, which takes its radius from the width
    // alone.
    const CPoint centre(size.left + size.width() / 2, size.top + size.width() / 2);
    const CPoint tip(size.left + point.h, size.top + point.v);
    const CDrawMode mode = context->getDrawMode();
    context->setDrawMode(kAntialias);
    context->setLineWidth(1);
    context->setFrameColor(colorShadowHandle);
    // The shadow is drawn one pixel down and right first, so the handle line lies over it.
    context->moveTo(CPoint(centre.h + 1, centre.v + 1));
    context->lineTo(CPoint(tip.h + 1, tip.v + 1));
    context->setFrameColor(colorHandle);
    context->moveTo(centre);
    context->lineTo(tip);
    context->setDrawMode(mode);
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const long& buttons)
{
    if (!bMouseEnabled)
        return kMouseEventNotHandled;
    // The press opens an edit that onMouseUp closes; checkDefaultValue nests its own bracket
    // inside it.
    beginEdit();
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    long mode = kCircularMode;
    const long frameMode = getFrame() ? getFrame()->getKnobMode() : (long)kCircularMode;
    if (frameMode == kLinearMode)
    {
        if (!(buttons & kAlt))
            mode = kLinearMode;
    }
    else if (buttons & kAlt)
        mode = kLinearMode;
    // Linear mode needs the left button; any other drag stays circular.
    modeLinear = mode == kLinearMode && (buttons & kLButton);

    entryValue = value;
    entryButtons = buttons;
    firstPoint = where;
    // With the default zoomFactor, holding kZoomModifier stretches the 200 px of travel to 300 px,
    // for finer steps.
    range = (float)kLinearRange * ((buttons & kZoomModifier) ? zoomFactor : 1.f);
    firstMove = true;
    // Handling the press as a first move makes a circular drag jump straight to the pressed point.
    onMouseMoved(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventHandled;
    // A repeat of the last point is ignored, except on the first move, which firstMove lets
    // through.
    if (!firstMove && where == lastPoint)
        return kMouseEventHandled;
    firstMove = false;
    lastPoint = where;
    if (modeLinear)
    {
        // Moving up and moving right both increase the value: with range 0..1 and 200 px, dragging
        // 50 px up adds 0.25.
        const CCoord diff = (firstPoint.v - where.v) + (where.h - firstPoint.h);
        const float span = vmax - vmin;
        if (buttons != entryButtons)
        {
            // Modifiers changed mid-drag: the value stays continuous here, the new scale applies
            // from here on.
            const float newRange = (float)kLinearRange * ((buttons & kZoomModifier) ? zoomFactor : 1.f);
            if (range > 0.f && newRange > 0.f)
                entryValue += (float)diff * (span / range - span / newRange);
            range = newRange;
            entryButtons = buttons;
        }
        value = entryValue + (float)diff * span / (range > 0.f ? range : 1.f);
        bounceValue();
    }
    else
    {
        CPoint local(where.h - size.left, where.v - size.top);
        const float reading = valueFromPoint(local);
        const float half = (vmax - vmin) / 2.f;
        // No wrap-around across the gap at the bottom.
        if (reading - value > half)
            value = vmin;
        else if (value - reading > half)
            value = vmax;
        else
            value = reading;
    }
    // Compares with the value last drawn, so each move made before a redraw reports again.
    if (value != oldValue && listener)
        listener->valueChanged(this);
    // Only a change of the drawn state requests a repaint; for CAnimKnob that means a change of
    // image.
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

void CKnob::stepValue(float distance, bool fine)
{
    const float before = value;
    // With the default wheelInc of 0.1, one step moves the value by 0.1, or by 0.01 when fine.
    value += distance * wheelInc * (fine ? 0.1f : 1.f);
    bounceValue();
    // Nothing is reported when the value was already at the clamped end or no listener is set.
    if (value != before && listener)
    {
        beginEdit();
        listener->valueChanged(this);
        endEdit();
    }
}

bool CKnob::onWheel(const CPoint&, const float& distance, const long& buttons)
{
    if (!bMouseEnabled)
        return false;
    // Returning true consumes the wheel event even though nothing changes.
    if (!mouseWheelEnabled)
        return true;
    // Shift selects the fine step.
    stepValue(distance, (buttons & kShift) != 0);
    return true;
}

long CKnob::onKeyDown(VstKeyCode& keyCode)
{
    float distance;
    switch (keyCode.virt)
    {
    case VKEY_UP:
    case VKEY_RIGHT:
        distance = 1.f;
        break;
    case VKEY_DOWN:
    case VKEY_LEFT:
        distance = -1.f;
        break;
    default:
        // -1 leaves other keys unhandled; 1 marks an arrow key as handled.
        return -1;
    }
    stepValue(distance, (keyCode.modifier & MODIFIER_SHIFT) != 0);
    return 1;
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                     const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset)
{
    // No inset: the image strip fills the whole rectangle.
    inset = 0;
    heightOfOneImage = size.height();
    // The image count is the strip height divided by one image's height: a 1240-px strip of 40-px
    // images gives 31. Without a bitmap or a positive height the count is 0.
    subPixmaps = (background && heightOfOneImage > 0) ? background->getHeight() / heightOfOneImage : 0;
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                     CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset)
{
    inset = 0;
    this->heightOfOneImage = heightOfOneImage;
    this->subPixmaps = subPixmaps;
}

CAnimKnob::CAnimKnob(const CAnimKnob& other)
    : CKnob(other), IMultiBitmapControl(other), bInverseBitmap(other.bInverseBitmap)
{
}

bool CAnimKnob::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CAnimKnob") == 0)
        return true;
    return CKnob::isTypeOf(s);
}

void CAnimKnob::setHeightOfOneImage(const CCoord& height)
{
    IMultiBitmapControl::setHeightOfOneImage(height);
    subPixmaps = (pBackground && height > 0) ? pBackground->getHeight() / height : 0;
}

void CAnimKnob::autoComputeHeightOfOneImage()
{
    setHeightOfOneImage(size.height());
}

long CAnimKnob::frameForValue(float v) const
{
    // -1 tells draw to draw nothing when there is no strip to index.
    if (!pBackground || heightOfOneImage <= 0 || subPixmaps <= 0)
        return -1;
    // v is taken directly as a 0..1 fraction; vmin and vmax do not enter.
    const float f = bInverseBitmap ? 1.f - v : v;
    if (!(f > 0.f))
        return 0;
    if (f >= 1.f)
        return subPixmaps - 1;
    // Truncation, as the strip was always read: 0.9999 is not yet the last image.
    const long y = (long)(f * (float)heightOfOneImage * (float)(subPixmaps - 1));
    const long index = y / heightOfOneImage;
    return index < subPixmaps - 1 ? index : subPixmaps - 1;
}

void CAnimKnob::draw(CDrawContext* context)
{
    const long index = frameForValue(value);
    if (index >= 0)
    {
        const CPoint source(0, index * heightOfOneImage);
        drawBitmap(context, pBackground, size, source);
    }
    // Records the drawn value so isDirty can compare the images of the old and new values.
    setDirty(false);
}

bool CAnimKnob::isDirty() const
{
    if (CView::isDirty())
        return true;
    if (value == oldValue)
        return false;
    if (!pBackground || heightOfOneImage <= 0 || subPixmaps <= 0)
        return true;
    // The same image need not be drawn again.
    return frameForValue(value) != frameForValue(oldValue);
}

}  // namespace VSTGUI
