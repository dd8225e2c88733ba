// The framework test effect behind a recording host, its editor open headless.
#pragma once

#include <string>
#include <vector>

#include "tests/gui/EditorHostTest.h"
#include "tests/gui/kit/FrameworkEditor.h"

namespace guitest {

// Each test gets the framework plugin attached to the recording host, plus helpers that feed X
// events with rising timestamps.
class CFrameworkTest : public CEditorHostTest<CFrameworkEditor>
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // Step knobs share one wheel counter, so each test starts it at zero. Without this, events
        // left over from an earlier test would move where the first step lands.
        CStepAnimKnob::ResetWheelSkipCounter();
        ASSERT_TRUE(host.Attach(FrameworkPluginMain));
        effect = FrameworkEffectOf(host.Effect());
        editor = effect->Editor();
    }
    void TearDown() override
    {
        // The host is closed before the base teardown runs.
        host.Close();
        CGuiTest::TearDown();
    }
    // A click (press and release) with an X state mask of modifiers; clicks a second apart, so
    // two of them never make a double click.
    void Click(const VSTGUI::CPoint& p, unsigned button = 1, unsigned modifiers = 0)
    {
        // Each click starts 1000 later on the X clock than the last event helper's base time.
        xTime += 1000;
        ClickAt(p, button, modifiers, xTime);
    }
    void DoubleClick(const VSTGUI::CPoint& p)
    {
        xTime += 1000;
        ClickAt(p, 1, 0, xTime);
        // The second click comes 100 after the first, close enough to make a double click.
        ClickAt(p, 1, 0, xTime + 100);
    }
    void Drag(const VSTGUI::CPoint& from, const VSTGUI::CPoint& to, unsigned modifiers = 0)
    {
        // A drag feeds a single motion, so the control sees the whole move as one jump.
        xTime += 1000;
        Feed(guitest::Press(from.h, from.v, 1, modifiers, xTime));
        Feed(guitest::Motion(to.h, to.v, modifiers | VSTGUI::kXButton1Mask, xTime + 10));
        Feed(guitest::Release(to.h, to.v, 1, modifiers | VSTGUI::kXButton1Mask, xTime + 20));
    }
    void ClickAt(const VSTGUI::CPoint& p, unsigned button, unsigned modifiers, unsigned long time)
    {
        Feed(guitest::Press(p.h, p.v, button, modifiers, time));
        // The release mask carries the bit of the button being released: kXButton1Mask shifted by
        // button - 1, so button 3 sets Button3Mask.
        Feed(guitest::Release(p.h, p.v, button, modifiers | (VSTGUI::kXButton1Mask << (button - 1)), time + 10));
    }

    // The edit gestures and automation the host saw: "begin 2", "auto 2 0.5", "end 2".
    std::vector<std::string> Gestures() const
    {
        std::vector<std::string> out;
        // Only begin-edit, end-edit and automate calls are kept, in the order the host saw them.
        for (const CHostCall& call : host.Calls())
            if (call.opcode == audioMasterBeginEdit)
                out.push_back("begin " + std::to_string(call.index));
            else if (call.opcode == audioMasterEndEdit)
                out.push_back("end " + std::to_string(call.index));
            else if (call.opcode == audioMasterAutomate)
                out.push_back("auto " + std::to_string(call.index) + " " + Rounded(call.opt));
        return out;
    }
    // Every begin-edit the host saw has its end-edit, per index, and none comes without one.
    ::testing::AssertionResult Balanced() const
    {
        // There is one counter per parameter index, and the extra last slot collects any index out
        // of range.
        std::vector<int> open(MAX_PARAMETERS + 1, 0);
        for (const CHostCall& call : host.Calls())
        {
            if (call.opcode != audioMasterBeginEdit && call.opcode != audioMasterEndEdit)
                continue;
            int& n = open[call.index >= 0 && call.index < MAX_PARAMETERS ? call.index : MAX_PARAMETERS];
            n += call.opcode == audioMasterBeginEdit ? 1 : -1;
            // This fails at the first end-edit that comes before its begin-edit.
            if (n < 0)
                return ::testing::AssertionFailure() << "end-edit without begin-edit for " << call.index;
        }
        for (size_t i = 0; i < open.size(); ++i)
            if (open[i] != 0)
                return ::testing::AssertionFailure() << open[i] << " begin-edit(s) never ended for " << i;
        return ::testing::AssertionSuccess();
    }
    static std::string Rounded(float v)
    {
        char text[32];
        // "%.3g" turns 1 into "1" and 0.6667 into "0.667", so Gestures strings stay short and
        // stable.
        std::snprintf(text, sizeof(text), "%.3g", v);
        return text;
    }
    // Unscaled gives values in the parameter's own units (step numbers in these tests), while
    // Scaled gives 0..1.
    float Unscaled(int index) { return effect->GetParameterUnscaled(index, false, false); }
    float Scaled(int index) { return effect->GetParameterScaled(index, false, false); }

    CFrameworkEffect* effect = nullptr;
};

}  // namespace guitest
