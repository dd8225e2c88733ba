// An effect behind a recording host with its editor opened headless through the VST opcodes, a
// scripted popup driver and an injected clock. Mouse records go through the platform translator,
// so the frame knows where the pointer is. The fixture attaches the effect and sets `editor`.
#pragma once

#include <string>

#include "Platform/gui/platform/ScriptedPopupDriver.h"
#include "PlexSDK/BaseControls.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/vsthost/VstHost.h"

namespace guitest {

template <class Editor>
class CEditorHostTest : public CGuiTest
{
protected:
    void Open()
    {
        ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, nullptr), 1);
        frame = editor->getFrame();
        ASSERT_NE(frame, nullptr);
        frame->setTicksFunction([this] { return ticks; });
        frame->setPopupDriver(&popups);
        Idle();
        host.ClearCalls();
    }
    void Idle() { host.Dispatch(effEditIdle); }

    // The centre of a view in frame coordinates.
    static VSTGUI::CPoint Centre(VSTGUI::CView* view)
    {
        const VSTGUI::CRect& r = view->getViewSize();
        VSTGUI::CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return view->localToFrame(p);
    }
    void Feed(const VSTGUI::CInputRecord& record) { frame->getPlatformInput().handle(record); }
    std::string Status() const
    {
        CStatusBar* bar = editor->GetStatusBar();
        return bar && bar->getText() ? bar->getText() : "";
    }

    CVstHost host;
    Editor* editor = nullptr;
    VSTGUI::CFrame* frame = nullptr;
    VSTGUI::CScriptedPopupDriver popups;
    unsigned long ticks = 1000;
    unsigned long xTime = 1000;
};

}  // namespace guitest
