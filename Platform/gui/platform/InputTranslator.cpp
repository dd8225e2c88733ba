/*
 * Maps window-system pointer records onto CFrame mouse calls. handle first ends a drag whose
 * release was lost, then dispatches the press, release, motion/enter or leave. press turns buttons
 * 4–7 into wheel calls and counts clicks for double-click detection. It also records the button
 * that started a capture when the frame has a mouse-down view afterwards. The translator keeps the
 * last point and button state, plus the capture button, which ties release handling to the button
 * that began the drag.
 */
#include "InputTranslator.h"

#include <cstdlib>

#include "Platform/gui/view/Frame.h"

namespace VSTGUI {

namespace {

long ButtonFlag(unsigned button)
{
    switch (button)
    {
    case 1:
        return kLButton;
    case 2:
        return kMButton;
    case 3:
        return kRButton;
    default:
        return 0;
    }
}

unsigned ButtonMask(unsigned button)
{
    // Button 1 maps to kXButton1Mask, 2 to the next bit and 3 to the one after; wheel and other
    // buttons give 0.
    return button >= 1 && button <= 3 ? (unsigned)kXButton1Mask << (button - 1) : 0;
}

bool IsWheel(unsigned button)
{
    return button >= 4 && button <= 7;
}

}  // namespace

long CInputTranslator::modifiers(unsigned state)
{
    long result = 0;
    if (state & kXShiftMask)
        result |= kShift;
    if (state & kXControlMask)
        result |= kApple;
    if (state & kXMod1Mask)
        result |= kAlt;
    if (state & kXMod4Mask)
        result |= kControl;
    return result;
}

long CInputTranslator::heldButtons(unsigned state)
{
    long result = 0;
    if (state & kXButton1Mask)
        result |= kLButton;
    if (state & kXButton2Mask)
        result |= kMButton;
    if (state & kXButton3Mask)
        result |= kRButton;
    return result;
}

void CInputTranslator::coalesce(std::vector<CInputRecord>& records)
{
    std::vector<CInputRecord> kept;
    kept.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        const bool motion = records[i].type == CInputRecord::kMotion;
        // Only a motion directly followed by another motion is dropped: [M1, M2, Press, M3]
        // becomes [M2, Press, M3].
        if (motion && i + 1 < records.size() && records[i + 1].type == CInputRecord::kMotion)
            continue;
        kept.push_back(records[i]);
    }
    records.swap(kept);
}

void CInputTranslator::handleAll(std::vector<CInputRecord> records)
{
    coalesce(records);
    for (const CInputRecord& record : records)
        handle(record);
}

bool CInputTranslator::hasCapture() const
{
    return frame->getMouseDownView() != nullptr;
}

void CInputTranslator::repairLostRelease(const CInputRecord& record)
{
    if (!captureButton)
        return;
    // The frame has already released its view, so the button is only forgotten.
    if (!hasCapture())
    {
        captureButton = 0;
        return;
    }
    // state is the mask before this event, so a set bit means the capturing button is still down.
    if (record.state & ButtonMask(captureButton))
        return;
    // The release went elsewhere (a grab by someone else, a lost event): end the drag here.
    const unsigned button = captureButton;
    captureButton = 0;
    // The record may come from anywhere, so the drag ends at the last point the translator saw.
    CPoint where(last);
    frame->onMouseUp(where, ButtonFlag(button) | modifiers(record.state));
}

void CInputTranslator::press(const CInputRecord& record, const CPoint& where)
{
    const long mods = modifiers(record.state);
    if (IsWheel(record.button))
    {
        // Buttons 4 and 5 are vertical, 6 and 7 horizontal; 4 and 6 give +1, 5 and 7 give -1.
        const CMouseWheelAxis axis = record.button <= 5 ? kMouseWheelAxisY : kMouseWheelAxisX;
        const float distance = (record.button == 4 || record.button == 6) ? 1.f : -1.f;
        last = where;
        frame->onWheel(where, axis, distance, mods);
        return;
    }
    const long flag = ButtonFlag(record.button);
    if (!flag)
        return;
    // While a view holds the mouse, other buttons are ignored.
    if (hasCapture())
        return;

    const long dx = std::labs(where.h - lastPressPoint.h), dy = std::labs(where.v - lastPressPoint.v);
    // For example, a last time of 0xFFFFFFF0 and a new time of 0x10 give 0x20, which is 32 ms.
    const unsigned long elapsed = (record.time - lastPressTime) & 0xFFFFFFFFul;  // X time wraps at 32 bits
    // A third quick click raises clicks to 3, and it still counts as a double click.
    if (clicks > 0 && record.button == lastPressButton && elapsed <= kDoubleClickTime &&
        dx <= kDoubleClickDistance && dy <= kDoubleClickDistance)
        ++clicks;
    else
        clicks = 1;
    lastPressButton = record.button;
    lastPressTime = record.time;
    lastPressPoint = where;

    long buttons = flag | mods;
    if (clicks >= 2)
        buttons |= kDoubleClick;
    last = where;
    lastButtonState = buttons;
    // The text edit takes this press: no mouse-down is sent, but the click history above has
    // already counted it.
    if (frame->pressInActiveTextEdit(where))
        return;
    CPoint point(where);
    frame->onMouseDown(point, buttons);
    // A capture is recorded only when the frame handed the mouse to a view.
    if (hasCapture())
        captureButton = record.button;
}

void CInputTranslator::release(const CInputRecord& record, const CPoint& where)
{
    const long flag = ButtonFlag(record.button);
    if (!flag)
        return;
    last = where;
    // state predates the release, so the released button's bit is cleared here.
    lastButtonState = heldButtons(record.state) & ~flag;
    // While another button holds the capture, this release is dropped, just as its press was
    // ignored.
    if (hasCapture() && captureButton && record.button != captureButton)
        return;
    captureButton = 0;
    CPoint point(where);
    frame->onMouseUp(point, flag | modifiers(record.state));
}

void CInputTranslator::handle(const CInputRecord& record)
{
    const CPoint where(record.x, record.y);
    repairLostRelease(record);
    switch (record.type)
    {
    case CInputRecord::kPress:
        press(record, where);
        break;
    case CInputRecord::kRelease:
        release(record, where);
        break;
    case CInputRecord::kMotion:
    case CInputRecord::kEnter:
    {
        last = where;
        // Motion reports the held buttons and the modifiers together in one value.
        lastButtonState = heldButtons(record.state) | modifiers(record.state);
        CPoint point(where);
        frame->onMouseMoved(point, lastButtonState);
        break;
    }
    case CInputRecord::kLeave:
        // A leave with a button held is not reported, so a drag that goes outside the window
        // continues.
        if (!heldButtons(record.state))
        {
            CPoint point(where);
            frame->onMouseExited(point, modifiers(record.state));
        }
        break;
    }
}

}  // namespace VSTGUI
