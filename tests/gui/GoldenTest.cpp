// Pictures compared with committed goldens (tests/gui/golden/*.png). The goldens were made by
// this library and checked by eye once; to make them again on purpose:
//   VX_REGENERATE_GOLDENS=1 <build>/tests/tests_gui --gtest_filter='Golden*'
// which also writes docs/test-editor.png, the picture the README shows. Look at the new
// pictures before committing them.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "tests/gui/kit/TestArt.h"
#include "tests/gui/kit/TestEditor.h"
#include "tools/vsthost/VstHost.h"

using namespace VSTGUI;
using namespace guitest;

namespace {
// Only inherits CGuiTest's setup and teardown.
class Golden : public CGuiTest
{
};
}  // namespace

TEST_F(Golden, ControlsAreExact)
{
    // Bitmap-only: every pixel must match.
    CFrame* frame = new CFrame(CRect(0, 0, 320, 180), nullptr, nullptr);
    frame->setBackgroundColor(MakeCColor(30, 32, 35));
    CBitmap* knob = new CBitmap("test_knob.png");
    CBitmap* onOff = new CBitmap("test_onoff.png");
    CBitmap* kick = new CBitmap("test_kick.png");
    CBitmap* vswitch = new CBitmap("test_vswitch.png");
    CBitmap* vuOn = new CBitmap("test_vu_v_on.png");
    CBitmap* vuOff = new CBitmap("test_vu_v_off.png");
    CBitmap* lamp = new CBitmap("test_lamp.png");
    CBitmap* slider = new CBitmap("test_slider_v.png");
    CBitmap* handle = new CBitmap("test_handle_v.png");
    const float knobValues[] = {0.f, 0.5f, 1.f};
    for (int i = 0; i < 3; ++i)
    {
        // Three knobs, 55 pixels apart and 48 x 48 each, with tags 0..2. Values 0, 0.5 and 1 show
        // three different frames of the strip.
        CAnimKnob* k = new CAnimKnob(CRect(10 + 55 * i, 10, 58 + 55 * i, 58), nullptr, i, kKnobFrames, kKnobSize, knob);
        k->setValue(knobValues[i]);
        frame->addView(k);
    }
    COnOffButton* on = new COnOffButton(CRect(180, 10, 220, 30), nullptr, 0, onOff);
    // Both on and off states are drawn, one at value 1 and one left unset.
    on->setValue(1.f);
    frame->addView(on);
    frame->addView(new COnOffButton(CRect(180, 40, 220, 60), nullptr, 0, onOff));
    frame->addView(new CKickButton(CRect(230, 10, 270, 30), nullptr, 0, kick));
    CVerticalSwitch* sw = new CVerticalSwitch(CRect(280, 10, 300, 70), nullptr, 0, 3, 60, 3, vswitch);
    sw->setValue(0.5f);
    frame->addView(sw);
    CVuMeter* meter = new CVuMeter(CRect(306, 10, 318, 110), vuOn, vuOff, 10);
    frame->addView(meter);
    CMovieBitmap* movie = new CMovieBitmap(CRect(10, 80, 34, 104), nullptr, 0, 5, 24, lamp);
    movie->setValue(0.75f);
    frame->addView(movie);
    CVerticalSlider* fader = new CVerticalSlider(CRect(50, 70, 70, 170), nullptr, 0, 70, 158, handle, slider);
    fader->setValue(0.3f);
    frame->addView(fader);
    // Releases the references taken by new here. What appears in the picture depends on the views
    // still holding their bitmaps.
    for (CBitmap* b : {knob, onOff, kick, vswitch, vuOn, vuOff, lamp, slider, handle})
        b->forget();
    for (int i = 0; i < 4; ++i)
        frame->idle();  // the meter falls from full scale to 0.6
    // A tolerance of 0.0 means the picture must match the golden pixel for pixel.
    EXPECT_TRUE(MatchesGolden(frame, "controls", 0.0));
    delete frame;
}

TEST_F(Golden, Text)
{
    CFrame* frame = new CFrame(CRect(0, 0, 320, 200), nullptr, nullptr);
    frame->setBackgroundColor(MakeCColor(24, 25, 27));
    struct Line
    {
        const char* text;
        CFontRef font;
        long style;
        CHoriTxtAlign align;
        long displayStyle;
    };
    // Declared in the test's scope, so these descriptions outlast the frame deleted at the end.
    CFontDesc bold("Arial", 12, kBoldFace), italic("Arial", 12, kItalicFace), underline("Arial", 12, kUnderlineFace);
    const Line lines[] = {
        {"Left 9 px", kNormalFontVerySmall, 0, kLeftText, 0},
        {"Centre 12 px", kNormalFont, 0, kCenterText, 0},
        {"Right 14 px", kNormalFontBig, 0, kRightText, 0},
        {"Very big 18 px", kNormalFontVeryBig, 0, kCenterText, 0},
        {"Bold", &bold, 0, kLeftText, 0},
        {"Italic", &italic, 0, kCenterText, 0},
        {"Underlined", &underline, 0, kRightText, 0},
        {"Shadow text", kNormalFont, 0, kLeftText, kShadowText},
        {"3D in", kNormalFontSmall, 0, kCenterText, k3DIn},
        {"Framed", kNormalFontSmall, 0, kCenterText, 0},
    };
    // Each 18-pixel label is followed by a one-pixel gap. The last of the ten starts at 4 + 9 * 19
    // = 175 and ends at 193, inside the 200-pixel frame.
    int y = 4;
    for (const Line& line : lines)
    {
        CTextLabel* label = new CTextLabel(CRect(10, y, 310, y + 18), line.text, nullptr, line.displayStyle);
        label->setFont(line.font);
        label->setHoriAlign(line.align);
        label->setFontColor(MakeCColor(220, 220, 210));
        label->setBackColor(MakeCColor(40, 42, 46));
        label->setFrameColor(MakeCColor(110, 114, 120));
        label->setShadowColor(kBlackCColor);
        frame->addView(label);
        y += 19;
    }
    frame->idle();
    // Text is compared with a 0.02 tolerance rather than exactly.
    EXPECT_TRUE(MatchesGolden(frame, "text", 0.02));
    delete frame;
}

TEST_F(Golden, TestEditor)
{
    CVstHost host;
    ASSERT_TRUE(host.Attach(TestGuiPluginMain));
    CTestGuiEffect* effect = TestEffectOf(host.Effect());
    // Parameters are set before the editor opens, so the editor is built showing these values.
    host.SetParameter(kParamKnob, 0.65f);
    host.SetParameter(kParamPlainKnob, 0.3f);
    host.SetParameter(kParamOnOff, 1.f);
    host.SetParameter(kParamVSwitch, 0.5f);
    host.SetParameter(kParamHSwitch, 1.f);
    host.SetParameter(kParamVSlider, 0.7f);
    host.SetParameter(kParamHSlider, 0.4f);
    host.SetParameter(kParamSmallKnob, 0.25f);
    std::vector<float> in(64, 0.6f), out(64);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {out.data(), out.data()};
    // One 64-sample block of constant 0.6 on both inputs gives the meters a level to show.
    host.Process(inputs, outputs, 64);
    host.Dispatch(effEditOpen);
    // The menu is set directly on the control after the editor opens.
    effect->testEditor()->menu->setValue(3.f);
    // Twelve idles, as in EveryControlOfTheTestEditorIsPlacedAndDrawn, let the meters settle
    // before the picture is taken.
    for (int i = 0; i < 12; ++i)
        host.Dispatch(effEditIdle);
    CFrame* frame = effect->testEditor()->getFrame();
    EXPECT_TRUE(MatchesGolden(frame, "test-editor", 0.001));
    if (RegeneratingGoldens())
    {
        // Only while regenerating, the same picture is also written for the documentation.
        EXPECT_TRUE(frame->writePNG(VX_SOURCE_DIR "/docs/test-editor.png"));
    }
    host.Dispatch(effEditClose);
}
