/*
 * VSTGUI control subclasses that tell ControlReports about each mouse gesture, so the plug-in can
 * bracket a user's change with begin and end reports to the host. Each press calls ReportDown
 * before the library control sees it, and each release calls ReportUp. A press that the library
 * finishes without a mouse-up gets its ReportUp at once. A right-click is recorded at press time
 * and passed to both reports. CStepAnimKnob turns the wheel into whole steps of an effect
 * parameter, and each class answers isTypeOf for its own name before deferring to its library
 * base.
 */
#include "BaseControls.h"

#include <cstring>

#include "BaseEditor.h"
#include "ControlReports.h"

using namespace VSTGUI;

namespace {

// A null name never matches, so isTypeOf(nullptr) falls through to the library base.
bool NameIs(const char* s, const char* name)
{
    return s && std::strcmp(s, name) == 0;
}

}  // namespace

// Knobs.

CBaseAnimKnob::CBaseAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                             const CPoint& offset)
    : CAnimKnob(size, listener, tag, background, offset)
{
    // All three constructors set the same wheel increment, so a copied knob scrolls like the
    // original.
    setWheelInc(0.01f);
}

CBaseAnimKnob::CBaseAnimKnob(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                             CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CAnimKnob(size, listener, tag, subPixmaps, heightOfOneImage, background, offset)
{
    setWheelInc(0.01f);
}

// The copy starts with no right-click press in progress, whatever the source's state.
CBaseAnimKnob::CBaseAnimKnob(const CBaseAnimKnob& other) : CAnimKnob(other), rightClick(false)
{
    setWheelInc(0.01f);
}

CMouseEventResult CBaseAnimKnob::onMouseDown(CPoint& where, const long& buttons)
{
    // In the linear mode a Shift drag then needs a hundred times the distance.
    setZoomFactor(100.f);
    // Kept so that the up report names the same button as the press did.
    rightClick = IsRightClick(buttons);
    // The host hears begin-edit before anything the press changes: the library knob reports its
    // value at once (its focus change marks it dirty), and a Command-click resets it.
    ControlReports::ReportDown(this, rightClick);
    const CMouseEventResult result = CAnimKnob::onMouseDown(where, buttons);
    // A reported reset or double-click consumes the press here.
    if (ControlReports::ReportResetOrDoubleClick(this, buttons))
        return kMouseEventHandled;
    if (ControlReports::EndsWithoutMouseUp(result))
    {
        // The library's Command-click reset wants no mouse-up: the gesture ends here.
        ControlReports::ReportUp(this, rightClick);
        rightClick = false;
    }
    return result;
}

CMouseEventResult CBaseAnimKnob::onMouseUp(CPoint& where, const long& buttons)
{
    ControlReports::ReportUp(this, rightClick);
    rightClick = false;
    return CAnimKnob::onMouseUp(where, buttons);
}

CMouseEventResult CBaseAnimKnob::onMouseMoved(CPoint& where, const long& buttons)
{
    ControlReports::ReportMove(this);
    return CAnimKnob::onMouseMoved(where, buttons);
}

bool CBaseAnimKnob::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseAnimKnob") || CAnimKnob::isTypeOf(s);
}

// Shared by every step knob, so the skip count carries over from one knob to the next.
std::atomic<int> CStepAnimKnob::wheelSkipCounter{0};

bool CStepAnimKnob::onWheel(const CPoint&, const float& distance, const long&)
{
    // A control with the mouse disabled leaves the event unhandled; a control with only the wheel
    // disabled swallows it without a change.
    if (!getMouseEnabled())
        return false;
    if (!isMouseWheelEnabled())
        return true;
    // Without a listener, editor, effect or parameter info there is nothing to step, and the event
    // is passed on.
    CBaseEditor* editor = listener ? ControlReports::EditorOf(this) : nullptr;
    CBaseEffect* effect = editor ? editor->GetEffect() : nullptr;
    const CParameterInfo* info = effect ? effect->GetParameterInfo((int)tag) : nullptr;
    if (!info)
        return false;
    // Works in the unscaled domain, where one unit is one step; the result is scaled back before
    // it is stored.
    float step = effect->ScaledValueToUnscaled((int)tag, value);
    // 1, 2, 3, 0, 1, ...: every fourth event takes a step.
    const int count = wheelSkipCounter.load(std::memory_order_relaxed);
    const int next = count > 2 ? 0 : count + 1;
    // Relaxed order is enough because the counter guards no other data.
    wheelSkipCounter.store(next, std::memory_order_relaxed);
    if (next != 0)
        return true;
    // Only the sign of distance counts. Example: unscaled 5 with maximum 6 becomes 6 on an upward
    // stepping event, and the next stepping event stays at 6 after the clamp.
    step += distance > 0.f ? 1.f : -1.f;
    if (step > info->maximum)
        step = info->maximum;
    else if (step < info->minimum)
        step = info->minimum;
    value = effect->UnscaledValueToScaled((int)tag, step);
    // The listener call sits between begin and end edits, so the host sees a complete gesture.
    beginEdit();
    listener->valueChanged(this);
    endEdit();
    return true;
}

bool CStepAnimKnob::isTypeOf(const char* s) const
{
    return NameIs(s, "CStepAnimKnob") || CBaseAnimKnob::isTypeOf(s);
}

// Selectors and sliders.

template <class Library>
CMouseEventResult CReportingControl<Library>::onMouseDown(CPoint& where, const long& buttons)
{
    // Saved so that onMouseUp can tell whether the gesture began with a right-click.
    downButtons = buttons;
    const bool right = IsRightClick(buttons);
    ControlReports::ReportDown(this, right);
    if (ControlReports::ReportResetOrDoubleClick(this, buttons))
        return kMouseEventHandled;
    // A right-click never reaches the library control, so it cannot change the value.
    if (right)
        return kMouseEventHandled;
    const CMouseEventResult result = Library::onMouseDown(where, buttons);
    if (ControlReports::EndsWithoutMouseUp(result))
        ControlReports::ReportUp(this, right);
    return result;
}

template <class Library>
CMouseEventResult CReportingControl<Library>::onMouseUp(CPoint& where, const long& buttons)
{
    ControlReports::ReportUp(this, IsRightClick(downButtons));
    return Library::onMouseUp(where, buttons);
}

template <class Library>
CMouseEventResult CReportingControl<Library>::onMouseMoved(CPoint& where, const long& buttons)
{
    ControlReports::ReportMove(this);
    return Library::onMouseMoved(where, buttons);
}

// The member templates are defined only in this file, so only these four control types can use
// CReportingControl; any other type needs its own line here.
template class CReportingControl<CHorizontalSwitch>;
template class CReportingControl<CVerticalSwitch>;
template class CReportingControl<CVerticalSlider>;
template class CReportingControl<CHorizontalSlider>;

bool CBaseHorizontalSelector::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseHorizontalSelector") || CHorizontalSwitch::isTypeOf(s);
}

bool CBaseVerticalSelector::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseVerticalSelector") || CVerticalSwitch::isTypeOf(s);
}

bool CBaseVerticalSlider::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseVerticalSlider") || CVerticalSlider::isTypeOf(s);
}

bool CBaseHorizontalSlider::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseHorizontalSlider") || CHorizontalSlider::isTypeOf(s);
}

// On/off button.

CMouseEventResult CBaseOnOffButton::onMouseDown(CPoint& where, const long& buttons)
{
    downButtons = buttons;
    const bool right = IsRightClick(buttons);
    ControlReports::ReportDown(this, right);
    // Only a left press reaches the library button. The press is reported as handled either way,
    // and up and move events never reach the library button.
    if (!right)
        COnOffButton::onMouseDown(where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CBaseOnOffButton::onMouseUp(CPoint&, const long&)
{
    ControlReports::ReportUp(this, IsRightClick(downButtons));
    return kMouseEventHandled;
}

CMouseEventResult CBaseOnOffButton::onMouseMoved(CPoint&, const long&)
{
    ControlReports::ReportMove(this);
    return kMouseEventHandled;
}

bool CBaseOnOffButton::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseOnOffButton") || COnOffButton::isTypeOf(s);
}

// Menu button.

CBaseMenuButton::CBaseMenuButton(const CRect& size, CControlListener* listener, long tag, CBitmap* bitmap,
                                 long style)
    : COptionMenu(size, listener, tag, nullptr, bitmap, style)
{
}

// The bitmap stacks two images: the top half is drawn while closed and the bottom half while the
// menu has focus. With a 40-pixel bitmap, the open image is read from y 20.
void CBaseMenuButton::draw(CDrawContext* context)
{
    if (bgWhenClick)
    {
        CFrame* frame = getFrame();
        const bool open = frame && frame->getFocusView() == this;
        CRect area(size);
        const CPoint source(0, open ? bgWhenClick->getHeight() / 2 : 0);
        if (bTransparencyEnabled)
            bgWhenClick->drawTransparent(context, area, source);
        else
            bgWhenClick->draw(context, area, source);
    }
    // Cleared even when no bitmap is drawn, so the control is not redrawn until something marks it
    // dirty again.
    setDirty(false);
}

void CBaseMenuButton::setBackground(CBitmap* bitmap)
{
    // Routed to the pressed-state bitmap because draw reads only that one.
    setBgWhenClick(bitmap);
}

bool CBaseMenuButton::isTypeOf(const char* s) const
{
    return NameIs(s, "CBaseMenuButton") || COptionMenu::isTypeOf(s);
}
