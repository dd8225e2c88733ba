// The editor as a host sees it: the editor opcodes, gesture traffic (begin-edit 43, automation 0,
// end-edit 44), host idle pacing (3), host mistakes, and parameter changes from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "GuiTestSupport.h"
#include "tests/gui/kit/TestArt.h"
#include "tests/gui/kit/TestEditor.h"
#include "tools/vsthost/VstHost.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

class Editor : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // Loads the test plugin through its entry point into the recording host.
        ASSERT_TRUE(host.Attach(TestGuiPluginMain));
        effect = TestEffectOf(host.Effect());
        editor = effect->testEditor();
        // A snapshot of live objects before any frame exists. HostMistakesLeaveOneFrameOrNone
        // compares against it after closing.
        liveWithoutFrame = CLiveObjects::Now();
    }
    void TearDown() override
    {
        host.Close();
        CGuiTest::TearDown();
    }
    void Open()
    {
        // effEditOpen returns 1 when the editor opened.
        ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, nullptr), 1);
        ASSERT_NE(editor->getFrame(), nullptr);
        // The frame reads time from the fixture's ticks, so tests control idle pacing by advancing
        // that counter.
        editor->getFrame()->setTicksFunction([this] { return ticks; });
        host.Dispatch(effEditIdle);
        // Drops the host calls made while opening and on the first idle, so Gestures sees only the
        // test's own traffic.
        host.ClearCalls();
    }
    void Feed(const CInputRecord& record) { editor->getFrame()->getPlatformInput().handle(record); }
    // The gesture opcodes the host saw, repeats of automation folded.
    std::vector<int> Gestures(std::vector<VstInt32>* indexes = nullptr) const
    {
        std::vector<int> order;
        for (const CHostCall& call : host.Calls())
            if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit ||
                call.opcode == audioMasterAutomate)
            {
                // Every matching call adds its index, including the automation repeats that are
                // folded out of the order.
                if (indexes)
                    indexes->push_back(call.index);
                // Only consecutive automation calls are folded; begin and end are always kept. For
                // example, begin, automate, automate, automate, end gives {43, 0, 44}.
                if (order.empty() || order.back() != call.opcode || call.opcode != audioMasterAutomate)
                    order.push_back(call.opcode);
            }
        return order;
    }

    CVstHost host;
    CTestGuiEffect* effect = nullptr;
    CTestEditor* editor = nullptr;
    CLiveObjects liveWithoutFrame{};
    unsigned long ticks = 1000;
};

}  // namespace

TEST_F(Editor, GetRectGivesTheEditorsSizeAndTheVersionIs306)
{
    ERect* rect = nullptr;
    EXPECT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kEditorWidth);
    EXPECT_EQ(rect->bottom - rect->top, kEditorHeight);
    EXPECT_EQ(editor->getVstGuiVersion(), 0x30006);
    EXPECT_TRUE(host.Effect()->flags & effFlagsHasEditor);
}

TEST_F(Editor, ADragIsOneGestureWithAutomationInside)
{
    host.Dispatch(effSetEditKnobMode, 0, kLinearMode);
    Open();
    const CRect knob = editor->knob->getViewSize();
    const long x = (knob.left + knob.right) / 2, y = (knob.top + knob.bottom) / 2;
    Feed(Press(x, y));
    for (int step = 1; step <= 4; ++step)
        Feed(Motion(x, y - 10 * step, kXButton1Mask));
    Feed(Release(x, y - 40));
    std::vector<VstInt32> indexes;
    EXPECT_EQ(Gestures(&indexes), (std::vector<int>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
    for (VstInt32 index : indexes)
        EXPECT_EQ(index, kParamKnob);
    // Starting from the knob's value at the press, the 40-pixel drag ends at 0.2.
    EXPECT_NEAR(effect->getParameter(kParamKnob), 0.2f, 1e-6);
    // The automation carries the values as they went (from the value at the press).
    float last = 0.f;
    for (const CHostCall& call : host.Calls())
        if (call.opcode == audioMasterAutomate)
        {
            // The drag only moves up, so each automated value is at least the one before.
            EXPECT_GE(call.opt, last);
            last = call.opt;
        }
    host.Dispatch(effSetEditKnobMode, 0, kCircularMode);
}

TEST_F(Editor, NestedIdlesCallTheHostAtMostEvery50Milliseconds)
{
    Open();
    const CRect button = editor->onOff->getViewSize();
    auto click = [&] {
        Feed(Press(button.left + 5, button.top + 5, 1, 0, ticks));
        Feed(Release(button.left + 5, button.top + 5, 1, kXButton1Mask, ticks));
    };
    click();
    // The first click makes exactly one host idle call.
    EXPECT_EQ(host.CountCalls(audioMasterIdle), 1u);
    // Only 20 ms after that call, which is under the 50 ms spacing, so no new host idle is made.
    ticks += 20;
    click();
    EXPECT_EQ(host.CountCalls(audioMasterIdle), 1u);
    // Now 70 ms after the first call, so the third click produces the second host idle.
    ticks += 50;
    click();
    EXPECT_EQ(host.CountCalls(audioMasterIdle), 2u);
    // Pacing affects only host idles: each click is still a full begin, automate, end gesture.
    EXPECT_EQ(Gestures(), (std::vector<int>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit,
                                            audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit,
                                            audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
}

TEST_F(Editor, HostMistakesLeaveOneFrameOrNone)
{
    host.Dispatch(effEditIdle);  // before open
    host.Dispatch(effEditClose);  // without open
    // Idle and close before any open are ignored and create no frame.
    EXPECT_EQ(editor->getFrame(), nullptr);

    host.Dispatch(effEditOpen);
    const CLiveObjects once = CLiveObjects::Now();
    host.Dispatch(effEditOpen);  // again without close: the old frame goes first
    // A second open without a close deletes the old frame first, so the live-object count equals
    // the count after one open.
    EXPECT_EQ(CLiveObjects::Now(), once);
    host.Dispatch(effEditIdle);
    host.Dispatch(effEditClose);
    // A second close after the frame is gone does nothing.
    host.Dispatch(effEditClose);
    host.Dispatch(effEditIdle);  // after close
    EXPECT_EQ(editor->getFrame(), nullptr);
    // After close, everything the editor made is gone, and the count matches the snapshot taken
    // before any open.
    EXPECT_EQ(CLiveObjects::Now(), liveWithoutFrame);
}

TEST_F(Editor, AParentThatIsNoWindowGivesAHeadlessEditor)
{
    // Whether or not a display is reachable, this id names no window.
    ASSERT_EQ(host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x3fffff7)), 1);
    ASSERT_NE(editor->getFrame(), nullptr);
    // The frame is still built, but it has no window.
    EXPECT_FALSE(editor->getFrame()->isWindowed());
    host.Dispatch(effEditIdle);
    host.Dispatch(effEditClose);
}

TEST_F(Editor, KeysTheEditorDoesNotUseGoBackToTheHost)
{
    Open();
    // 0 tells the host that the editor did not use the key, so the host handles it itself.
    EXPECT_EQ(host.Dispatch(effEditKeyDown, 'a', 0, nullptr, 0), 0);
    // After a click on the knob, it has the focus and takes the arrows.
    const CRect knob = editor->knob->getViewSize();
    // The click gives the knob the keyboard focus.
    Feed(Press(knob.left + 24, knob.top + 2));
    Feed(Release(knob.left + 24, knob.top + 2));
    const float before = editor->knob->getValue();
    EXPECT_EQ(host.Dispatch(effEditKeyDown, 0, VKEY_UP, nullptr, 0), 1);
    // A handled up arrow returns 1 and raises the value by 0.1.
    EXPECT_NEAR(editor->knob->getValue(), before + 0.1f, 1e-6);
    // Key-up is not used, so it goes back to the host.
    EXPECT_EQ(host.Dispatch(effEditKeyUp, 0, VKEY_UP, nullptr, 0), 0);
}

TEST_F(Editor, TheKnobModeIsOneValueForTheProcess)
{
    EXPECT_EQ(host.Dispatch(effSetEditKnobMode, 0, kLinearMode), 1);
    CVstHost second;
    ASSERT_TRUE(second.Attach(TestGuiPluginMain));
    // A separate host's editor already sees the linear mode set through the first host.
    EXPECT_EQ(TestEffectOf(second.Effect())->testEditor()->getKnobMode(), kLinearMode);
    host.Dispatch(effSetEditKnobMode, 0, kCircularMode);
    // Setting circular mode through either host changes it for this editor as well.
    EXPECT_EQ(editor->getKnobMode(), kCircularMode);
}

TEST_F(Editor, ParameterChangesFromOtherThreadsShowAtTheNextIdle)
{
    Open();
    std::atomic<bool> done{false};
    std::thread audio([&] {
        // Host automation and audio on another thread while the GUI idles.
        std::vector<float> left(64, 0.5f), right(64, -0.25f), outL(64), outR(64);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outL.data(), outR.data()};
        for (int i = 0; i <= 200; ++i)
        {
            host.SetParameter(kParamSmallKnob, i / 200.f);
            host.Process(in, out, 64);
        }
        done = true;
    });
    // The GUI idles on this thread while the other thread changes the parameter.
    while (!done)
        host.Dispatch(effEditIdle);
    audio.join();
    // One idle after the join shows the final value.
    host.Dispatch(effEditIdle);
    EXPECT_EQ(editor->smallKnob->getValue(), 1.f);
    EXPECT_EQ(editor->verticalMeter->getValue(), 0.5f);
}

namespace {

// A host that calls the editor's idle from inside audioMasterIdle, as some hosts do.
struct CReentrantHost
{
    // Answers the version query. On a host-idle request, it runs the editor's idle from inside the
    // callback.
    static VstIntPtr VSTCALLBACK Callback(AEffect* effect, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        if (opcode == audioMasterVersion)
            return kVstVersion;
        if (opcode == audioMasterIdle && effect && current)
        {
            ++current->hostIdles;
            CTestEditor* editor = TestEffectOf(effect)->testEditor();
            // Dirties the display so that a paint during the nested idle would show up as a clean
            // display.
            editor->display->setDirty();
            effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f);
            // This is true only if the nested editor idle actually painted.
            current->paintedInside = !editor->display->isDirty();
        }
        return 0;
    }
    // Static because the callback receives no pointer to this struct.
    static CReentrantHost* current;
    int hostIdles = 0;
    bool paintedInside = false;
};
CReentrantHost* CReentrantHost::current = nullptr;

}  // namespace

TEST_F(Editor, AHostIdleFromInsideOurHostIdleCallIsIgnored)
{
    CReentrantHost reentrant;
    CReentrantHost::current = &reentrant;
    // The effect is made directly with the re-entering callback, not through CVstHost.
    AEffect* effect = TestGuiPluginMain(CReentrantHost::Callback);
    effect->dispatcher(effect, effEditOpen, 0, 0, nullptr, 0.f);
    CTestEditor* own = TestEffectOf(effect)->testEditor();
    effect->dispatcher(effect, effEditIdle, 0, 0, nullptr, 0.f);
    const CRect button = own->onOff->getViewSize();
    // A press on the button starts a gesture, which makes the editor call the host idle, and the
    // callback then re-enters the editor idle.
    own->getFrame()->getPlatformInput().handle(Press(button.left + 5, button.top + 5));
    // The host was asked to idle exactly once.
    EXPECT_EQ(reentrant.hostIdles, 1);
    // The nested editor idle did not paint.
    EXPECT_FALSE(reentrant.paintedInside);
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.f);  // deletes the effect
    // Clears the static so that it does not point at this test's stack object.
    CReentrantHost::current = nullptr;
}

TEST_F(Editor, EveryControlOfTheTestEditorIsPlacedAndDrawn)
{
    Open();
    CFrame* frame = editor->getFrame();
    // Most specific first: a label is also a parameter display.
    const std::vector<std::string> every = {"CAnimKnob", "CKnob", "COnOffButton", "CKickButton", "CVerticalSwitch",
                                            "CHorizontalSwitch", "CVerticalSlider", "CHorizontalSlider", "CVuMeter",
                                            "CMovieBitmap", "CTextLabel", "CTextEdit", "COptionMenu",
                                            "CParamDisplay", "CViewContainer"};
    std::vector<std::string> kinds;
    // Only views placed directly in the frame are checked.
    for (long i = 0; i < frame->getNbViews(); ++i)
        for (const std::string& kind : every)
            if (frame->getView(i)->isTypeOf(kind.c_str()))
            {
                kinds.push_back(kind);
                break;
            }
    for (const std::string& kind : every)
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
    // Once the new meters have fallen from full scale, nothing is left to paint.
    for (int i = 0; i < 12; ++i)
        host.Dispatch(effEditIdle);
    // After twelve idles the frame has no dirty area left.
    EXPECT_FALSE(frame->isDirty());
}
