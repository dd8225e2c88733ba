// The editor base as the host sees it: window size, the parameter binding, gestures with their
// host calls, the edit box, popups, status line, wheel and knob mode, and changes from other
// threads shown at the next idle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>

#include "FrameworkFixture.h"
#include "tests/gui/kit/TestArt.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Adds keyboard input on top of CFrameworkTest; keys go directly to the frame's onKeyDown.
class EditorBase : public CFrameworkTest
{
protected:
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            // Each character is sent as a VstKeyCode character with no virtual key and no
            // modifiers. The cast to unsigned char keeps bytes above 127 from becoming negative.
            VstKeyCode key{(VstInt32)(unsigned char)c, 0, 0};
            frame->onKeyDown(key);
        }
    }
    void Key(unsigned char virt)
    {
        // A virtual key such as VKEY_RETURN is sent with character 0.
        VstKeyCode key{0, virt, 0};
        frame->onKeyDown(key);
    }
};

}  // namespace

// Checks the size reported to the host before and after opening, then checks that loading a
// background changes both the frame's background and the size the host reads.
TEST_F(EditorBase, TheWindowHasTheBackgroundsSizeAndANewBackgroundAppliesAtOnce)
{
    ERect* rect = nullptr;
    // The answer is a pointer to the editor's own rectangle, so the later checks through rect see
    // later changes without dispatching again.
    ASSERT_EQ(host.Dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->right, kFrameworkWidth);
    EXPECT_EQ(rect->bottom, kFrameworkHeight);
    Open();
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, kFrameworkWidth, kFrameworkHeight));

    // After this call, rect reads the test background's size, kEditorWidth by kEditorHeight.
    editor->LoadBackground("test_background.png", true);
    EXPECT_EQ(frame->getBackground(), editor->GetBackground());
    EXPECT_EQ(rect->right, kEditorWidth);
    EXPECT_EQ(rect->bottom, kEditorHeight);

    // Without a background there is no frame, and the answer is still yes.
    CBaseEditor bare(nullptr);
    // With no parent, open still returns true, and the later parameter change and close must not
    // touch the missing frame.
    EXPECT_TRUE(bare.open(nullptr));
    EXPECT_EQ(bare.getFrame(), nullptr);
    bare.OnSetParameter(0, 0.5f);
    bare.close();
}

// Gain spans -20..10 dB here: 0.9 normalised is 7 dB, and the reset default of 0 dB is 2/3
// normalised.
TEST_F(EditorBase, OptionClickResetsWithBeginAutomationEndAndShowsTheDefault)
{
    Open();
    host.SetParameter(kFwGain, 0.9f);
    Idle();
    host.ClearCalls();
    Click(Centre(editor->gain), 1, kXMod1Mask);  // Alt is Option
    // The click's gesture brackets what the library knob does with the press (Option turns its
    // drag circular, so the press may move it) and the reset's own gesture.
    std::vector<std::string> gestures = Gestures();
    // At least five entries are needed: the opening begin and the final four checked below.
    ASSERT_GE(gestures.size(), 5u);
    EXPECT_EQ(gestures.front(), "begin 1");
    // Keeps only the last four entries, since the number of calls the library knob makes on the
    // press may vary.
    gestures.erase(gestures.begin(), gestures.end() - 4);
    // The reset's own begin, automate and end come first, then the click's outer end, so the two
    // gestures nest.
    EXPECT_EQ(gestures, (std::vector<std::string>{"begin 1", "auto 1 0.667", "end 1", "end 1"}));
    EXPECT_TRUE(Balanced());
    EXPECT_FLOAT_EQ(Unscaled(kFwGain), 0.f);
    EXPECT_NEAR(editor->gain->getValue(), 2.f / 3.f, 1e-6);
    EXPECT_NEAR(editor->GetReadOut(kFwGain)->getValue(), 2.f / 3.f, 1e-6);
    EXPECT_EQ(Status(), "Gain = 0.0 dB");
}

// Linear knob mode makes the vertical drag distance decide the value.
TEST_F(EditorBase, AStepKnobShowsTheStepTheParameterStored)
{
    Open();
    editor->SetLinearKnobMode(true);
    // kFwMode spans 0..5 in six steps of 0.2 normalised, so 0.4 is step 2.
    ASSERT_FLOAT_EQ(Unscaled(kFwMode), 2.f);  // 0.4 of 0..5
    const CPoint centre = Centre(editor->mode);
    // 30 pixels up: 0.55, between steps 3 (0.6) and 2 (0.4); the stepped curve keeps 3.
    Drag(centre, CPoint(centre.h, centre.v - 30));
    EXPECT_FLOAT_EQ(Unscaled(kFwMode), 3.f);
    // The knob shows the stored step's value, 0.6, and not the 0.55 the drag reached.
    EXPECT_FLOAT_EQ(editor->mode->getValue(), 0.6f);
    EXPECT_TRUE(Balanced());
}

// An option menu's change on a parameter tag must neither write the parameter nor send gestures;
// it only shows the status. A change on TAG_SETTINGS_MENU must not even do that.
TEST_F(EditorBase, OptionMenusAndFixedTagsOnlyShowTheStatus)
{
    Open();
    const float before = Scaled(kFwGain);
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), editor, kFwGain);
    menu->addEntry("a");
    menu->addEntry("b");
    menu->setValue(1.f);
    editor->valueChanged(menu);
    EXPECT_EQ(Scaled(kFwGain), before);
    EXPECT_TRUE(Gestures().empty());
    EXPECT_EQ(Status(), "Gain = 0.0 dB");

    menu->setTag(TAG_SETTINGS_MENU);
    // Clears the status first, so the empty result shows that the settings-menu change wrote
    // nothing.
    editor->SetStatusText("", 1500);
    editor->valueChanged(menu);
    EXPECT_EQ(Status(), "");
    // The menu was never attached to a view, so the test releases its own reference.
    menu->forget();
}

// Gain sits directly in the frame and release inside nested containers, so the box's position is
// checked through both coordinate paths. A stepped knob must not open the box.
TEST_F(EditorBase, TheEditBoxIsCentredOnTheKnobInWindowCoordinates)
{
    Open();
    struct Case
    {
        const char* what;
        CBaseAnimKnob* knob;
        bool opens;
    };
    const Case cases[] = {
        {"a knob in the window", editor->gain, true},
        {"a knob two containers deep", editor->release, true},
        {"a stepped knob", editor->mode, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DoubleClick(Centre(c.knob));
        CInPlaceEdit* box = editor->GetEditBox();
        ASSERT_EQ(box->isEditing(), c.opens);
        if (!c.opens)
            continue;
        const CRect r = box->getViewSize();
        // The box is 70 by 22 and centred on the knob, so its centre is at left + 35, top + 11.
        EXPECT_EQ(r.width(), 70);
        EXPECT_EQ(r.height(), 22);
        EXPECT_EQ(CPoint(r.left + 35, r.top + 11), Centre(c.knob));
        EXPECT_EQ(box->getMouseableArea(), r);
        // Escape both ends the editing and hides the box.
        Key(VKEY_ESCAPE);
        EXPECT_FALSE(box->isEditing());
        EXPECT_FALSE(box->isVisible());
    }
    EXPECT_TRUE(Balanced());
}

// Each case starts from gain at 5 dB (25/30 normalised), clears the box's text with Delete, types,
// then confirms with Return or cancels with Escape.
TEST_F(EditorBase, TypedValuesAreClampedAndNonNumbersAreIgnored)
{
    Open();
    struct Case
    {
        const char* typed;
        bool escape;
        float expected;  // Gain starts at 5 dB
    };
    const Case cases[] = {
        {"-3,5", false, -3.5f}, {"99", false, 10.f},  {"abc", false, 5.f},  {"-7", true, 5.f},
        {"nan", false, 5.f},    {"inf", false, 5.f},  {"-inf", false, 5.f}, {"1e999", false, 5.f},
        {"", false, 5.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        host.SetParameter(kFwGain, 25.f / 30.f);
        Idle();
        DoubleClick(Centre(editor->gain));
        ASSERT_TRUE(editor->GetEditBox()->isEditing());
        EXPECT_STREQ(editor->GetEditBox()->getText(), "5.00");
        host.ClearCalls();
        Key(VKEY_DELETE);
        Type(c.typed);
        Key(c.escape ? VKEY_ESCAPE : VKEY_RETURN);
        EXPECT_NEAR(Unscaled(kFwGain), c.expected, 1e-4);
        // The stored value must never become NaN or infinite, whatever was typed.
        EXPECT_TRUE(std::isfinite(effect->GetParameterInfo(kFwGain)->value));
        EXPECT_EQ(host.CountCalls(audioMasterAutomate), 0u);  // a typed value is no automation
        // The knob catches up with the stored value at the next idle.
        Idle();
        EXPECT_FLOAT_EQ(editor->gain->getValue(), Scaled(kFwGain));
    }
}

// Indices -1, the parameter count and 1000 are all out of range and must not move any control.
// Before open and after close there are no controls to update.
TEST_F(EditorBase, ParameterChangesOutsideTheParametersOrTheOpenEditorChangeNothing)
{
    editor->OnSetParameter(kFwGain, 0.1f);  // before open: no frame
    Open();
    const float gain = editor->gain->getValue();
    for (int index : {-1, effect->GetNumParameters(), 1000})
        editor->OnSetParameter(index, 0.1f);
    EXPECT_EQ(editor->gain->getValue(), gain);
    host.Dispatch(effEditClose);
    editor->OnSetParameter(kFwGain, 0.1f);
    EXPECT_EQ(editor->GetControl(kFwGain), nullptr);
}

// Feeds a pointer motion first, so the popup is anchored at the mouse as a 1 by 1 rectangle at
// 100, 200.
TEST_F(EditorBase, APopupAtTheMouseAnswersTheChosenEntryWithoutCountingSeparators)
{
    Open();
    Feed(Motion(100, 200));
    // The separator "-" is an entry of the menu but is not counted in the answered index, so B
    // answers 1 and not 2.
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 0, 0), nullptr, 77);
    menu->addEntry("A");
    menu->addEntry("-");
    menu->addEntry("B");
    COptionMenu* sub = new COptionMenu(CRect(0, 0, 0, 0), nullptr, 78);
    sub->addEntry("C");
    menu->addEntry(sub, "More");
    sub->forget();

    long tag = 5, index = 5;
    // A dismissed popup returns null and sets both tag and index to -1, overwriting the 5s.
    popups.dismiss();
    EXPECT_EQ(editor->ShowPopupMenu(nullptr, editor->gain, menu, tag, index), nullptr);
    EXPECT_EQ(tag, -1);
    EXPECT_EQ(index, -1);
    ASSERT_EQ(popups.anchors().size(), 1u);
    EXPECT_EQ(popups.anchors()[0], CRect(100, 200, 101, 201));

    popups.chooseTitles({"B"});
    CMenuItem* chosen = editor->ShowPopupMenu(nullptr, editor->gain, menu, tag, index);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->getTitle(), "B");
    EXPECT_EQ(tag, 77);
    EXPECT_EQ(index, 1);

    // A choice made through a submenu answers the submenu's tag, 78, and C's index within it, 0.
    popups.chooseTitles({"More", "C"});
    chosen = editor->ShowPopupMenu(nullptr, editor->gain, menu, tag, index);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(tag, 78);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(menu->isAttached());  // the caller still owns it
    EXPECT_TRUE(popups.errors().empty());
    menu->forget();
}

// Turning the wheel off affects knobs only: gain and release ignore it, while the width slider
// still moves.
TEST_F(EditorBase, WheelSwitchReachesKnobsOnlyAndEachEditorHasItsOwnKnobMode)
{
    Open();
    editor->EnableMouseWheel(false);
    const float gain = editor->gain->getValue(), width = editor->width->getValue();
    frame->onWheel(Centre(editor->gain), kMouseWheelAxisY, 1.f, 0);
    frame->onWheel(Centre(editor->width), kMouseWheelAxisY, 1.f, 0);
    EXPECT_EQ(editor->gain->getValue(), gain);
    EXPECT_FALSE(editor->release->isMouseWheelEnabled());
    EXPECT_NE(editor->width->getValue(), width);  // a slider keeps its wheel
    editor->EnableMouseWheel(true);
    frame->onWheel(Centre(editor->gain), kMouseWheelAxisY, 1.f, 0);
    EXPECT_NEAR(editor->gain->getValue(), gain + 0.01f, 1e-6);  // the framework's wheel step

    // A second plug-in instance on its own host shows that knob mode is kept per editor and not
    // shared between frames.
    CVstHost other;
    ASSERT_TRUE(other.Attach(FrameworkPluginMain));
    CFrameworkEditor* second = FrameworkEffectOf(other.Effect())->Editor();
    ASSERT_EQ(other.Dispatch(effEditOpen), 1);
    editor->SetLinearKnobMode(true);
    second->SetLinearKnobMode(false);
    EXPECT_EQ(frame->getKnobMode(), kLinearMode);
    EXPECT_EQ(second->getFrame()->getKnobMode(), kCircularMode);
    editor->SetLinearKnobMode(false);
    EXPECT_EQ(editor->getKnobMode(), kCircularMode);
    other.Close();
}

// Each case clears the call log and acts once, then checks the parameter's result, that the host
// saw at least one gesture call, and that begins and ends pair up.
TEST_F(EditorBase, EveryGestureTheHostSeesBeginsAndEnds)
{
    Open();
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<bool()> effect;  // what the gesture did
    };
    const Case cases[] = {
        {"Command-click on a knob resets it in the library",
         [&] { Click(Centre(editor->ratio), 1, kXMod4Mask); },
         [&] { return std::fabs(Unscaled(kFwRatio) - 4.f) < 1e-4f; }},
        {"Command-click on a slider resets it in the library",
         [&] { Click(Centre(editor->mix), 1, kXMod4Mask); },
         [&] { return std::fabs(Unscaled(kFwMix) - 100.f) < 1e-4f; }},
        {"a middle click on a selector",
         [&] { Click(Centre(editor->position), 2); },
         [&] { return Unscaled(kFwPosition) == 1.f; }},
        {"a popup choice on a list",
         [&] {
             popups.chooseTitles({"0"});
             // A right click, button 3, on the list opens the popup, which answers with the "0"
             // entry.
             Click(Centre(editor->steps), 3);
         },
         [&] { return Unscaled(kFwSteps) == 0.f; }},
        {"a dismissed popup",
         [&] {
             // A dismissed popup still brackets a gesture and leaves slope at 3.
             popups.dismiss();
             Click(Centre(editor->slope));
         },
         [&] { return Unscaled(kFwSlope) == 3.f; }},
        {"a right click on the on/off button does not toggle",
         [&] { Click(Centre(editor->power), 3); },
         [&] { return Unscaled(kFwPower) == 1.f; }},
        {"a Control-click on the on/off button does not toggle",
         [&] { Click(Centre(editor->power), 1, kXControlMask); },
         [&] { return Unscaled(kFwPower) == 1.f; }},
        {"Option-click on a selector resets it without the library",
         [&] { Click(Centre(editor->character), 1, kXMod1Mask); },
         [&] { return Unscaled(kFwCharacter) == 0.f; }},
    };
    // Moves ratio, mix and character off their defaults first, so each reset shows a change.
    host.SetParameter(kFwRatio, 0.9f);
    host.SetParameter(kFwMix, 0.2f);
    host.SetParameter(kFwCharacter, 1.f);
    Idle();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        host.ClearCalls();
        c.act();
        EXPECT_TRUE(c.effect());
        EXPECT_FALSE(Gestures().empty());
        EXPECT_TRUE(Balanced());
    }
    // No popup error was recorded over all the cases.
    EXPECT_TRUE(popups.errors().empty());
}

// Parameter writes from another thread only wait; the GUI changes at the next Idle on the test
// thread.
TEST_F(EditorBase, ChangesFromOtherThreadsAreShownAtTheNextIdle)
{
    Open();
    DoubleClick(Centre(editor->gain));
    ASSERT_TRUE(editor->GetEditBox()->isEditing());
    const float gain = editor->gain->getValue();

    // join makes the writes finish before the check, so an unchanged knob shows the change was
    // deferred rather than merely slow.
    std::thread([&] {
        host.SetParameter(kFwGain, 1.f);
        host.SetParameter(kFwRelease, 0.f);
    }).join();
    EXPECT_EQ(editor->gain->getValue(), gain);  // nothing touched off the GUI thread
    Idle();
    EXPECT_EQ(editor->gain->getValue(), 1.f);
    EXPECT_EQ(editor->GetReadOut(kFwGain)->getValue(), 1.f);
    EXPECT_STREQ(editor->GetEditBox()->getText(), "10.00");  // the box follows automation
    EXPECT_EQ(editor->release->getValue(), 0.f);

    // A mapped controller names its parameter on the status line, at the next idle too.
    Key(VKEY_ESCAPE);
    // MIDI learn is on for mix, so the control change handled inside Process on another thread
    // moves mix and sets the status there, off the GUI thread.
    effect->ActivateMidiLearn(kFwMix, true);
    host.SetSampleRate(48000.f);
    host.Resume();
    editor->SetStatusText("", 1500);
    std::thread([&] {
        host.SendEvents({CVstHost::MakeControlChange(0, 7, 0, 0)});
        // Both input channels share one zeroed buffer and both outputs share another; only the
        // event handling matters here.
        std::vector<float> in(32, 0.f), out(32);
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {out.data(), out.data()};
        host.Process(ins, outs, 32);
    }).join();
    EXPECT_EQ(Status(), "");
    Idle();
    EXPECT_EQ(Status(), "Mix = 0 %");
    EXPECT_EQ(editor->mix->getValue(), 0.f);

    // A chunk loaded on another thread refreshes every control at the next idle.
    std::vector<uint8_t> chunk;
    // The saved chunk holds width and steps as they are now. Width is then moved to 1 and steps to
    // 0, so restoring the chunk shows a change.
    host.GetChunk(chunk);
    host.SetParameter(kFwWidth, 1.f);
    host.SetParameter(kFwSteps, 0.f);
    Idle();
    std::thread([&] { host.SetChunk(chunk); }).join();
    // Width still reads 1 right after the other thread's SetChunk; the restored 0.5 shows only
    // after Idle.
    EXPECT_EQ(editor->width->getValue(), 1.f);
    Idle();
    EXPECT_EQ(editor->width->getValue(), 0.5f);
    EXPECT_EQ(editor->steps->getValue(), Scaled(kFwSteps));
}

// ticks drives the fixture's clock in the same units as the message time. A message stays while
// the elapsed time is at most its duration and clears one tick later.
TEST_F(EditorBase, TheStatusLineClearsAfterItsMessageTime)
{
    Open();
    Idle();
    editor->SetStatusText("timed", 1500);
    ticks += 1500;
    Idle();
    EXPECT_EQ(Status(), "timed");  // not yet run out
    ticks += 1;
    Idle();
    EXPECT_EQ(Status(), "");

    // The message stays through exactly 100000 ticks and clears at 100001.
    editor->SetStatusText("kept", 0);  // 0: a hundred seconds
    ticks += 100000;
    Idle();
    EXPECT_EQ(Status(), "kept");
    ticks += 1;
    Idle();
    EXPECT_EQ(Status(), "");

    CRect area(10, 10, 200, 30);
    editor->CreateStatusBar(area, nullptr, kWhiteCColor, 0);  // a line that never clears
    editor->SetStatusText("forever", 1500);
    ticks += 1000000;
    Idle();
    EXPECT_EQ(Status(), "forever");

    // Hiding detaches the bar from the frame; showing it again reattaches it as the last, topmost
    // view.
    editor->ShowStatusBar(false);
    EXPECT_FALSE(editor->GetStatusBar()->isAttached());
    editor->ShowStatusBar(true);
    EXPECT_EQ(frame->getView(frame->getNbViews() - 1), editor->GetStatusBar());  // on top
    editor->ShowStatusBar(false);  // closing with it hidden still frees it
}

// Takes a count of live views and bitmaps while the editor is closed. Each of three open and close
// rounds must return to exactly that count.
TEST_F(EditorBase, OpeningAndClosingFreesEveryViewAndBitmap)
{
    const CLiveObjects closed = CLiveObjects::Now();
    for (int round = 0; round < 3; ++round)
    {
        Open();
        // Opens the edit box and makes a popup choice before closing, so the objects on those
        // paths are counted too.
        DoubleClick(Centre(editor->gain));
        popups.chooseTitles({"24 dB"});
        Click(Centre(editor->slope));
        Idle();
        // More than 20 extra views show that the editor was really built before the close.
        EXPECT_GT(CLiveObjects::Now().views, closed.views + 20);
        host.Dispatch(effEditClose);
        EXPECT_EQ(CLiveObjects::Now(), closed);
        EXPECT_EQ(editor->GetControl(kFwGain), nullptr);
        EXPECT_EQ(editor->GetStatusBar(), nullptr);
    }
}
