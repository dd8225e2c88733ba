// How a framework control reaches its editor: gesture reports go to the listener when it is a
// CBaseEditor; parameter look-ups use that editor or else the one that owns the control's frame.
#pragma once

#include "BaseEditor.h"

namespace ControlReports {

inline CBaseEditor* ReporterOf(const VSTGUI::CControl* control)
{
    return dynamic_cast<CBaseEditor*>(control->getListener());
}

inline CBaseEditor* EditorOf(const VSTGUI::CControl* control)
{
    if (CBaseEditor* editor = ReporterOf(control))
        return editor;
    VSTGUI::CFrame* frame = control->getFrame();
    return frame ? dynamic_cast<CBaseEditor*>(frame->getEditor()) : nullptr;
}

inline CBaseEffect* EffectOf(const VSTGUI::CControl* control)
{
    CBaseEditor* editor = EditorOf(control);
    return editor ? editor->GetEffect() : nullptr;
}

inline void ReportDown(VSTGUI::CControl* control, bool right)
{
    if (CBaseEditor* editor = ReporterOf(control))
        editor->OnControlMouseDown(control->getTag(), right);
}

inline void ReportUp(VSTGUI::CControl* control, bool flag)
{
    if (CBaseEditor* editor = ReporterOf(control))
        editor->OnControlMouseUp(control->getTag(), flag);
}

inline void ReportMove(VSTGUI::CControl* control)
{
    if (CBaseEditor* editor = ReporterOf(control))
        editor->OnControlMouseMove(control->getTag());
}

inline void ReportReset(VSTGUI::CControl* control)
{
    if (CBaseEditor* editor = ReporterOf(control))
        editor->OnControlReset(control->getTag());
}

inline void ReportDoubleClick(VSTGUI::CControl* control)
{
    if (CBaseEditor* editor = ReporterOf(control))
        editor->OnControlDoubleClick(control->getTag());
}

// Option asks for the parameter's default, a double click for the edit box: true when the press
// was one of them.
inline bool ReportResetOrDoubleClick(VSTGUI::CControl* control, long buttons)
{
    if (buttons & MOUSE_OPTION)
        ReportReset(control);
    else if (buttons & MOUSE_DOUBLE_CLICK)
        ReportDoubleClick(control);
    else
        return false;
    return true;
}

// A press answered with anything but "handled" gets no mouse-up, so its gesture ends at once:
// every begin-edit the host sees then has its end-edit.
inline bool EndsWithoutMouseUp(VSTGUI::CMouseEventResult result)
{
    return result != VSTGUI::kMouseEventHandled;
}

}  // namespace ControlReports
