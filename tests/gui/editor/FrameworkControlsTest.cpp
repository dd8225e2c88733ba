// The framework's controls: type chains and copies, the stepped knob's shared wheel counter, the
// list control's drag and step popup, read-outs, decibel meters and the menu button.
#include <gtest/gtest.h>

#include <cmath>

#include "FrameworkFixture.h"
#include "tests/gui/kit/TestArt.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Adds one helper to the shared fixture, so every test here runs with the framework effect
// attached and the step knobs' wheel counter set back to zero by SetUp.
class FrameworkControls : public CFrameworkTest
{
protected:
    // Sends one vertical wheel event to the frame at the view's centre, so the frame's hit test
    // picks the target as it would for a real event. The sign of the distance gives the direction,
    // and the tests use steps of plus or minus one.
    void Wheel(CView* view, float distance) { frame->onWheel(Centre(view), kMouseWheelAxisY, distance, 0); }
};

// Records the gesture hooks instead of talking to a host.
class CHookLog : public CBaseEditor
{
public:
    // The null plugin lets this editor stand as the listener of controls that have no host behind
    // them.
    CHookLog() : CBaseEditor(nullptr) {}
    void OnControlMouseUp(long tag, bool flag) override
    {
        // The test below expects " option" on a release that carries kXMod1Mask.
        log.push_back("up " + std::to_string(tag) + (flag ? " option" : ""));
    }
    void OnControlMouseMove(long tag) override { log.push_back("move " + std::to_string(tag)); }
    // Entries are kept in call order, and the tests compare the whole vector, so both order and
    // count matter.
    std::vector<std::string> log;
};

}  // namespace

// For each control, both the original and its newCopy must answer isTypeOf for the control's own
// class and each listed base. No control may pass as a container. Three of the copies are also
// checked for what they keep and what they drop.
TEST_F(FrameworkControls, EachClassAnswersItsNameAndItsBasesAndCopiesKeepWhatTheyShould)
{
    // The strip and the font are shared by every control below and are released only after every
    // control and copy is gone.
    CBitmap* strip = new CBitmap("test_knob.png");
    CFontDesc* font = new CFontDesc("Arial", 10);
    const CRect r(0, 0, 48, 48);
    struct Case
    {
        CView* view;
        std::vector<const char*> names;
    };
    // This listener lives on the stack, so every control that points to it is released inside the
    // loop, before the test returns.
    CHookLog editor;
    CBaseAnimKnob* knob = new CBaseAnimKnob(r, &editor, 3, kKnobFrames, kKnobSize, strip);
    CBaseReadOut* readOut = new CBaseReadOut(r, font, kWhiteCColor);
    // The link is set so the copy check below can show that a copy starts without a reference
    // control.
    readOut->SetRefControl(knob);
    CDecibelMeter* meter = new CDecibelMeter(r, strip, nullptr, 10, 6.f, -60.f, true, kVertical);
    // The tag is set so the copy check can show that a copy answers -1 instead.
    meter->setTag(10002);
    const Case cases[] = {
        {knob, {"CBaseAnimKnob", "CAnimKnob", "CKnob", "CControl", "CView"}},
        {new CStepAnimKnob(r, &editor, 3, strip), {"CStepAnimKnob", "CBaseAnimKnob", "CKnob"}},
        {new CBaseHorizontalSelector(r, &editor, 1, 3, 16, 3, strip), {"CBaseHorizontalSelector", "CHorizontalSwitch"}},
        {new CBaseVerticalSelector(r, &editor, 1, 3, 16, 3, strip), {"CBaseVerticalSelector", "CVerticalSwitch"}},
        {new CBaseVerticalSlider(r, &editor, 1, 0, 36, strip, nullptr), {"CBaseVerticalSlider", "CVerticalSlider", "CSlider"}},
        {new CBaseHorizontalSlider(r, &editor, 1, 0, 36, strip, nullptr),
         {"CBaseHorizontalSlider", "CHorizontalSlider", "CSlider"}},
        {new CBaseOnOffButton(r, &editor, 1, strip), {"CBaseOnOffButton", "COnOffButton", "CControl"}},
        {new CBaseMenuButton(r, &editor, 1, strip, 0), {"CBaseMenuButton", "COptionMenu", "CParamDisplay"}},
        {new CBaseListControl(r, &editor, 1, true, font, kWhiteCColor, nullptr), {"CBaseListControl", "CParamDisplay"}},
        {readOut, {"CBaseReadOut", "CBaseListControl", "CParamDisplay"}},
        {new CStatusBar(nullptr, const_cast<CRect&>(r), font, kWhiteCColor, 1500), {"CStatusBar", "CTextLabel"}},
        {meter, {"CDecibelMeter", "CVuMeter"}},
        {new CMultiDecibelMeter(r, &editor, 10000, 3, 16, strip, CPoint(0, 0), 0.f, -48.f, false),
         {"CMultiDecibelMeter", "CMovieBitmap"}},
        {new CStaticText(r), {"CStaticText", "CParamDisplay"}},
        {new CBaseVuMeter(r, &editor, -1, 3, 16, strip), {"CBaseVuMeter", "CMovieBitmap"}},
        {new CInPlaceEdit(r, &editor, -1), {"CInPlaceEdit", "CTextEdit", "CParamDisplay"}},
    };
    for (const Case& c : cases)
    {
        // names[0] is the control's own class, which labels any failure.
        SCOPED_TRACE(c.names[0]);
        CView* copy = c.view->newCopy();
        for (const char* name : c.names)
        {
            EXPECT_TRUE(c.view->isTypeOf(name)) << name;
            EXPECT_TRUE(copy->isTypeOf(name)) << name;
        }
        // This negative check catches an isTypeOf that would answer true for any name.
        EXPECT_FALSE(c.view->isTypeOf("CViewContainer"));
        if (c.view == knob)
        {
            EXPECT_EQ(static_cast<CBaseAnimKnob*>(copy)->getWheelInc(), 0.01f);
        }
        if (c.view == readOut)
        {
            EXPECT_EQ(static_cast<CBaseReadOut*>(copy)->GetRefControl(), nullptr);
        }
        if (c.view == meter)
        {
            EXPECT_EQ(static_cast<CControl*>(copy)->getTag(), -1);
            // The first copy is released and replaced by a fresh one, which the loop's closing
            // forget then releases.
            copy->forget();
            CDecibelMeter* fresh = static_cast<CDecibelMeter*>(meter->newCopy());
            fresh->setValue(std::pow(10.f, -12.f / 20.f));  // -12 dB of 0..-24, not inverted
            // The mapping is (dB + 24) / 24, so (-12 + 24) / 24 = 0.5. The 6 and -60 inverted
            // settings given to the original would give about 0.27 instead.
            EXPECT_NEAR(fresh->getValue(), 0.5f, 1e-5);
            copy = fresh;
        }
        // Each view was made with new and is released once here, together with its copy.
        copy->forget();
        c.view->forget();
    }
    strip->forget();
    font->forget();
}

// Wheel events on step knobs move a value by one step only on every fourth event, and that count
// is shared by all step knobs, so it carries over from one knob to the next.
TEST_F(FrameworkControls, TheStepKnobTakesOneStepPerFourWheelEventsCountedAcrossKnobs)
{
    Open();
    CBitmap* strip = new CBitmap("test_knob.png");
    // A knob bound to this parameter comes back as a step knob, as the assert shows, which gives a
    // second knob that shares the counter.
    CBaseAnimKnob* other = editor->AddKnob(frame, 20, 200, kFwSlope, kKnobFrames, strip);
    strip->forget();
    ASSERT_TRUE(other->isTypeOf("CStepAnimKnob"));
    ASSERT_FLOAT_EQ(Unscaled(kFwMode), 2.f);
    for (int event = 1; event <= 4; ++event)
    {
        Wheel(editor->mode, 1.f);
        EXPECT_FLOAT_EQ(Unscaled(kFwMode), event < 4 ? 2.f : 3.f) << "event " << event;
    }
    // Mode has steps 0 to 5, and its scaled value is step / 5, so step 3 reads 0.6 (and step 5
    // reads 1 in the read-out test).
    EXPECT_FLOAT_EQ(editor->mode->getValue(), 0.6f);
    // The count goes on over another knob: its step comes on the fourth event of all.
    Wheel(editor->mode, 1.f);
    Wheel(editor->mode, 1.f);
    // Events five and six on the mode knob and this seventh event on the other knob only count, so
    // slope keeps 3.
    Wheel(other, -1.f);
    EXPECT_FLOAT_EQ(Unscaled(kFwSlope), 3.f);
    // The eighth event is the fourth since the last step, so it steps the knob it lands on. Slope
    // falls to 2 while mode keeps 3.
    Wheel(other, -1.f);
    EXPECT_FLOAT_EQ(Unscaled(kFwSlope), 2.f);
    EXPECT_FLOAT_EQ(Unscaled(kFwMode), 3.f);
    // Wheel steps reach the host as automation only.
    EXPECT_EQ(host.CountCalls(audioMasterBeginEdit), 0u);
    // The two automate calls are the mode step and the slope step.
    EXPECT_EQ(host.CountCalls(audioMasterAutomate), 2u);

    // At the maximum it stays; with the wheel off the event is taken and nothing moves.
    host.SetParameter(kFwMode, 1.f);
    // The host sets step 5, the top, and Idle brings that value into the editor before the wheel
    // is turned.
    Idle();
    for (int event = 0; event < 4; ++event)
        Wheel(editor->mode, 1.f);
    EXPECT_FLOAT_EQ(Unscaled(kFwMode), 5.f);
    editor->mode->enableMouseWheel(false);
    for (int event = 0; event < 8; ++event)
        EXPECT_TRUE(frame->onWheel(Centre(editor->mode), kMouseWheelAxisY, -1.f, 0));
    EXPECT_FLOAT_EQ(Unscaled(kFwMode), 5.f);
}

TEST_F(FrameworkControls, AListIsDraggedTwoHundredPixelsPerRangeWithoutModifiers)
{
    Open();
    const CPoint at = Centre(editor->steps);
    struct Case
    {
        int up;
        unsigned modifiers;
        float expected;
    };
    // A 100-pixel drag gives 0.2 + 100/200 = 0.7. A 300-pixel drag gives 1.7, which is clamped to
    // 1. With Shift, the same 100 pixels leave 0.2. A -50 drag gives -0.05, which is clamped to 0.
    for (const Case& c : {Case{100, 0, 0.7f}, Case{300, 0, 1.f}, Case{100, kXShiftMask, 0.2f}, Case{-50, 0, 0.f},
                          Case{0, 0, 0.2f}})
    {
        SCOPED_TRACE(c.up);
        editor->steps->setValue(0.2f);
        // Every drag also moves 40 pixels right, so the last case shows that sideways motion alone
        // changes nothing.
        Drag(at, CPoint(at.h + 40, at.v - c.up), c.modifiers);
        EXPECT_NEAR(editor->steps->getValue(), c.expected, 1e-6);
        // Popups are recorded cumulatively, so this checks that no drag opened one.
        EXPECT_TRUE(popups.shown().empty());
    }
    EXPECT_FLOAT_EQ(Unscaled(kFwSteps), 0.f);  // 0.2 is step 0
    EXPECT_TRUE(Balanced());
}

// The default list popup shows a disabled title, a separator and one entry per step, and marks
// only the current step.
TEST_F(FrameworkControls, TheDefaultStepPopupListsTheStepsAndChecksTheCurrentOne)
{
    Open();
    ASSERT_FLOAT_EQ(Unscaled(kFwSteps), 2.f);
    popups.chooseTitles({"3"});
    Click(Centre(editor->steps), 3);  // a right click opens it
    ASSERT_EQ(popups.shown().size(), 1u);
    const auto& shown = popups.shown()[0];
    // Six entries: the title, the separator, and steps 0 to 3.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].title, "Steps");
    EXPECT_TRUE(shown[0].flags & CMenuItem::kDisabled);
    EXPECT_TRUE(shown[1].flags & CMenuItem::kSeparator);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(shown[2 + i].title, std::to_string(i));
        EXPECT_EQ(shown[2 + i].marked, i == 2);
    }
    EXPECT_FLOAT_EQ(Unscaled(kFwSteps), 3.f);
    // With steps 0 to 3, step 3 is scaled 3/3 = 1, and it reaches the host as one complete
    // gesture.
    EXPECT_EQ(Gestures(), (std::vector<std::string>{"begin 6", "auto 6 1", "end 6"}));

    // A list made to pop up on any click, with its delegate's entries.
    popups.chooseTitles({"Off"});
    Click(Centre(editor->slope));
    // The slope list has the second popup of this test, and its entry at index 2 follows the title
    // and the separator.
    ASSERT_EQ(popups.shown().size(), 2u);
    EXPECT_EQ(popups.shown()[1][2].title, "Off");
    EXPECT_FLOAT_EQ(Unscaled(kFwSlope), 0.f);
    EXPECT_TRUE(popups.errors().empty());
}

TEST_F(FrameworkControls, AReadOutOfAStepOpensTheStepListOnAPlainClick)
{
    Open();
    popups.chooseTitles({"5"});
    // A plain left click on the mode read-out opens the step list, unlike the right click the list
    // control itself needs.
    Click(Centre(editor->GetReadOut(kFwMode)));
    ASSERT_EQ(popups.shown().size(), 1u);
    EXPECT_FLOAT_EQ(Unscaled(kFwMode), 5.f);
    EXPECT_FLOAT_EQ(editor->mode->getValue(), 1.f);  // the bound knob follows

    // Any other read-out is only dragged: 50 pixels up is a quarter of the range.
    const float before = Scaled(kFwGain);
    const CPoint at = Centre(editor->GetReadOut(kFwGain));
    // This click opens nothing, so the popup count stays at 1.
    Click(at);
    EXPECT_EQ(popups.shown().size(), 1u);
    Drag(at, CPoint(at.h, at.v - 50));
    // 50 / 200 = 0.25 of the range, and both the parameter and its knob show it.
    EXPECT_NEAR(Scaled(kFwGain), before + 0.25f, 1e-5);
    EXPECT_NEAR(editor->gain->getValue(), before + 0.25f, 1e-5);
    EXPECT_TRUE(Balanced());
}

// Both meter types map a level to 0..1 by its decibels within 0..-48. Inverted meters give 1 minus
// that.
TEST_F(FrameworkControls, DecibelMetersMapLevelsOntoTheirRange)
{
    struct Case
    {
        float level;
        bool inverted;
        float expected;  // (20 log10(level) + 48) / 48, clamped to 0..1
    };
    const float halfDb = 20.f * std::log10(0.5f);
    // A level of 2 is above 0 dB, so it clamps to 1. 1e-4 is -80 dB, below -48, so it gives 0.
    // Negative and NaN levels also give 0. Inverted 0.5 gives 6.02 / 48 ≈ 0.125.
    const Case cases[] = {
        {1.f, false, 1.f},   {0.5f, false, (halfDb + 48.f) / 48.f}, {0.f, false, 0.f},  {2.f, false, 1.f},
        {1.f, true, 0.f},    {1e-4f, false, 0.f},                   {-1.f, false, 0.f}, {NAN, false, 0.f},
        {0.5f, true, -halfDb / 48.f},
    };
    CBitmap* on = new CBitmap("test_vu_v_on.png");
    CBitmap* strip = new CBitmap("fw_peak.png");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        // Fresh meters are built for each case, so no state carries over from one level to the
        // next.
        CDecibelMeter leds(CRect(0, 0, 12, 100), on, nullptr, 100, 0.f, -48.f, c.inverted, kVertical);
        CMultiDecibelMeter peak(CRect(0, 0, 10, 100), nullptr, 10000, kPeakFrames, 100, strip, CPoint(0, 0), 0.f,
                                -48.f, c.inverted);
        leds.setValue(c.level);
        peak.setValue(c.level);
        EXPECT_NEAR(leds.getValue(), c.expected, 1e-5);
        EXPECT_NEAR(peak.getValue(), c.expected, 1e-5);
        EXPECT_TRUE(leds.isDirty());
    }
    // Here (20 log10(0.5) + 48) / 48 = (-6.0206 + 48) / 48 ≈ 0.8746.
    EXPECT_NEAR(DecibelMeterValue(0.5f, 0.f, -48.f, false), 0.8746f, 1e-4);
    on->forget();
    strip->forget();
}

TEST_F(FrameworkControls, MetersReportHoverAndTheOptionStateOfARelease)
{
    CHookLog editor;
    // The frame gets the hook log as its editor, so the hooks the meters call land in the log.
    CFrame* f = new CFrame(CRect(0, 0, 100, 100), nullptr, &editor);
    CBitmap* strip = new CBitmap("fw_peak.png");
    CMultiDecibelMeter* peak =
        new CMultiDecibelMeter(CRect(0, 0, 10, 100), &editor, 10001, kPeakFrames, 100, strip, CPoint(0, 0), 0, -48, false);
    CDecibelMeter* leds = new CDecibelMeter(CRect(20, 0, 30, 100), strip, nullptr, 100, 0, -48, false, kVertical);
    leds->setListener(&editor);
    f->addView(peak);
    f->addView(leds);
    CInputTranslator& input = f->getPlatformInput();
    // These two motions over the peak meter add a single move entry to the log.
    input.handle(Motion(5, 50));  // enters
    input.handle(Motion(5, 51));
    input.handle(Press(5, 51, 1, kXMod1Mask));
    input.handle(Release(5, 51, 1, kXMod1Mask | kXButton1Mask));
    // A press and release without kXMod1Mask log the release with no " option" suffix.
    input.handle(Press(5, 51, 1, 0, 3000));
    input.handle(Release(5, 51, 1, kXButton1Mask, 3010));
    input.handle(Motion(25, 50));  // a meter without a tag reports nothing
    input.handle(Motion(25, 51));
    // The expected log shows this tag as 10002: the tagged meter now reports hover.
    leds->setTag(TAG_PEAK_METER + 2);
    input.handle(Motion(25, 52));
    EXPECT_EQ(editor.log, (std::vector<std::string>{"move 10001", "up 10001 option", "up 10001", "move 10002"}));
    strip->forget();
    delete f;
}

TEST_F(FrameworkControls, TheMenuButtonShowsItsPressedImageWhileItsPopupIsOpen)
{
    Open();
    const CPoint at = Centre(editor->settings);
    // The normal and pressed images differ in colour at this point inside the button.
    EXPECT_EQ(Pixel(frame, at.h - 12, at.v - 8), 0xFF2B2D30u);  // normal image
    popups.chooseTitles({"Options", MENUITEM_KNOB_MODE});
    Click(at);
    // The snapshot is taken while the popup is open, so it shows the pressed image.
    ASSERT_NE(popups.lastSnapshot(), nullptr);
    EXPECT_EQ(Pixel(popups.lastSnapshot(), at.h - 12, at.v - 8), 0xFF3C5A8Cu);
    Idle();
    EXPECT_EQ(Pixel(frame, at.h - 12, at.v - 8), 0xFF2B2D30u);
    // The test effect keeps no preferences: the item starts unchecked, so this choice turns the
    // linear mode on, and the next one off.
    EXPECT_EQ(editor->getKnobMode(), kLinearMode);
    popups.chooseTitles({"Options", MENUITEM_KNOB_MODE});
    Click(at);
    EXPECT_EQ(editor->getKnobMode(), kCircularMode);
    EXPECT_TRUE(popups.errors().empty());
}
