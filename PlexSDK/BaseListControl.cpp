// The list control (a parameter's value text, dragged or chosen from a popup of its steps) and
// the read-out bound to another control.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BaseControls.h"
#include "BaseEditor.h"
#include "ControlReports.h"

using namespace VSTGUI;

namespace {

// Size of every text buffer in this file; text written into one is cut to 255 characters and
// always ends in a zero.
constexpr size_t TEXT_BUFFER = 256;

void CopyText(char* buffer, const std::string& text)
{
    std::snprintf(buffer, TEXT_BUFFER, "%s", text.c_str());
}

// A value of the parameter's own unit as an int, kept inside int's range.
int Truncated(float v)
{
    // The comparisons are negated so that NaN fails both and yields INT_MIN. A value inside the
    // range truncates toward zero: 3.9 gives 3 and -2.7 gives -2.
    if (!(v > (float)INT_MIN))
        return INT_MIN;
    if (!(v < (float)INT_MAX))
        return INT_MAX;
    return (int)v;
}

// The decorator's text for a value, or the value as a whole number.
void StepText(CBaseEffect* effect, const CParameterInfo& info, float value, char* buffer)
{
    if (info.decorator)
        CopyText(buffer, info.decorator(effect, value));
    else
        std::snprintf(buffer, TEXT_BUFFER, "%d", Truncated(value));
}

float Clamped01(float x)
{
    // A NaN fails both tests and becomes 0.
    return x > 1.f ? 1.f : (x > 0.f ? x : 0.f);
}

}  // namespace

// The base gets no listener; the listener and tag are set on the fields afterwards.
CBaseListControl::CBaseListControl(const CRect& size, CControlListener* listener, long tag, bool popupOnClick,
                                   CFontDesc* font, CColor color, CListMenuDelegate* delegate)
    : CParamDisplay(size, nullptr, kNoFrame), delegate(delegate), popupOnClick(popupOnClick)
{
    this->listener = listener;
    this->tag = tag;
    setTextTransparency(true);
    if (font)
        setFont(font);
    setFontColor(color);
    setBackColor(MakeCColor(0, 0, 0, 0));
}

void CBaseListControl::draw(CDrawContext* context)
{
    // Zero-filled so that a control with no effect or no parameter info draws empty text.
    char text[TEXT_BUFFER] = {};
    CBaseEffect* effect = ControlReports::EffectOf(this);
    if (const CParameterInfo* info = effect ? effect->GetParameterInfo((int)tag) : nullptr)
        StepText(effect, *info, effect->GetParameterUnscaled((int)tag, false, false), text);
    drawText(context, text, nullptr);
    setDirty(false);
}

CMouseEventResult CBaseListControl::onMouseDown(CPoint& where, const long& buttons)
{
    // The drag in onMouseMoved is measured from this press, so the start value and point are kept.
    downValue = value;
    downPoint = where;
    const bool popup = IsRightClick(buttons) || popupOnClick;
    ControlReports::ReportDown(this, popup);
    // Option and double click are dealt with before any popup, and such a press still gets its
    // mouse-up.
    if (ControlReports::ReportResetOrDoubleClick(this, buttons))
        return kMouseEventHandled;
    // On a right click with popups turned off, the press acts as an ordinary drag press.
    if (popup && popupEnabled)
    {
        RunPopupMenu();
        // No mouse-up follows a popup: the gesture ends with it.
        ControlReports::ReportUp(this, popup);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return kMouseEventHandled;
}

CMouseEventResult CBaseListControl::onMouseMoved(CPoint& where, const long& buttons)
{
    ControlReports::ReportMove(this);
    if (buttons == kLButton)
    {
        // Moving the pointer up raises the value, and one kDragRange of travel spans the full 0–1
        // range. Only a plain left button drags, because buttons must equal kLButton exactly.
        value = Clamped01(downValue + (float)(downPoint.v - where.v) / kDragRange);
        if (value != oldValue && listener)
            listener->valueChanged(this);
        if (isDirty())
            invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CBaseListControl::onMouseUp(CPoint&, const long& buttons)
{
    const bool popup = IsRightClick(buttons) || popupOnClick;
    // The listener hears the value only if it differs from oldValue, the last one reported.
    if (value != oldValue && listener)
        listener->valueChanged(this);
    ControlReports::ReportUp(this, popup);
    if (isDirty())
        invalid();
    return kMouseEventHandled;
}

void CBaseListControl::RunPopupMenu()
{
    CBaseEditor* editor = ControlReports::EditorOf(this);
    CBaseEffect* effect = editor ? editor->GetEffect() : nullptr;
    const CParameterInfo* info = effect ? effect->GetParameterInfo((int)tag) : nullptr;
    if (!info)
        return;
    CBaseMenuButton* popup = new CBaseMenuButton(CRect(0, 0, 0, 0), nullptr, -1, nullptr, kMultipleCheckStyle);
    char text[TEXT_BUFFER] = {};
    effect->GetParameterName((int)tag, text);
    // The first entries are the parameter's name, disabled, and a separator. The step chosen is
    // worked out from the menu index below.
    popup->addEntry(text, -1, CMenuItem::kDisabled);
    popup->addSeparator();
    const int current = Truncated(effect->GetParameterUnscaled((int)tag, false, false));
    if (delegate)
        delegate->InitMenu(effect, popup, current);
    else
        for (long long i = Truncated(info->minimum); i <= Truncated(info->maximum); ++i)
        {
            StepText(effect, *info, (float)i, text);
            popup->addEntry(text, -1, i == current ? CMenuItem::kChecked : CMenuItem::kNoFlags);
        }

    long menuTag = -1, index = -1;
    CView* parent = getParentView();
    // A parent is passed on only if it really is a view container; otherwise nullptr is passed.
    CViewContainer* container =
        parent && parent->isTypeOf("CViewContainer") ? static_cast<CViewContainer*>(parent) : nullptr;
    if (editor->ShowPopupMenu(container, this, popup, menuTag, index) && index >= 0)
    {
        // Without a delegate the step is index + minimum - 1. For example, minimum 0 and index 3
        // give step 2.
        const float step = delegate ? (float)delegate->GetResult(effect, menuTag, index)
                                    : (float)(index + Truncated(info->minimum) - 1);
        // The step in the parameter's own unit is turned into the control's 0–1 value, then
        // clamped.
        value = Clamped01(effect->UnscaledValueToScaled((int)tag, step));
        if (value != oldValue && listener)
            listener->valueChanged(this);
        if (isDirty())
            invalid();
    }
    // The menu was created here, so this releases this control's reference to it.
    popup->forget();
}

bool CBaseListControl::isTypeOf(const char* s) const
{
    return (s && std::strcmp(s, "CBaseListControl") == 0) || CParamDisplay::isTypeOf(s);
}

CBaseReadOut::CBaseReadOut(const CRect& size, CFontDesc* font, CColor color)
    : CBaseListControl(size, nullptr, -1, false, font, color, nullptr)
{
}

// A copy starts unbound. It draws nothing until SetRefControl is called.
CBaseReadOut::CBaseReadOut(const CBaseReadOut& other) : CBaseListControl(other), refControl(nullptr) {}

void CBaseReadOut::SetRefControl(CControl* control)
{
    // The read-out takes the bound control's tag and listener. Its popup edits then change that
    // control's parameter and report to the same editor.
    refControl = control;
    if (control)
    {
        tag = control->getTag();
        listener = control->getListener();
    }
    setDirty();
}

void CBaseReadOut::draw(CDrawContext* context)
{
    CBaseEffect* effect = ControlReports::EffectOf(this);
    if (refControl && effect)
    {
        char text[TEXT_BUFFER] = {};
        // The text comes from the bound control's parameter, so it follows that control's value.
        effect->GetParameterTextValue((int)refControl->getTag(), text);
        context->setFont(fontID, 0, -1);
        context->setFontColor(fontColor);
        context->drawString(text, size, false, kCenterText);
    }
    setDirty(false);
}

CMouseEventResult CBaseReadOut::onMouseDown(CPoint& where, const long& buttons)
{
    if (refControl)
    {
        CBaseEffect* effect = ControlReports::EffectOf(this);
        const CParameterInfo* info = effect ? effect->GetParameterInfo((int)tag) : nullptr;
        // A stepped parameter's read-out opens its step list on any click.
        popupOnClick = popupEnabled = info && info->curve == kCurveStepped;
    }
    return CBaseListControl::onMouseDown(where, buttons);
}

bool CBaseReadOut::isTypeOf(const char* s) const
{
    // Each class answers to its own name and then defers to its base, so a read-out also counts as
    // a list control and a param display.
    return (s && std::strcmp(s, "CBaseReadOut") == 0) || CBaseListControl::isTypeOf(s);
}
