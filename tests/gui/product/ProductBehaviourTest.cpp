// What each product's editor adds to the shared one: the gate's 40 dB VU and its two slope
// lists, the pulse EQ's curve, the bus compressor's stepped texts, the exciter's display
// switches and goniometer, the preamp's needles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Individual/Exciter/Parameters.h"
#include "Individual/Gate/Parameters.h"
#include "Individual/PreAmp/Editor.h"
#include "Individual/PreAmp/Parameters.h"
#include "ProductFixture.h"
#include "Sources/GUI/View/EqView.h"
#include "Sources/GUI/View/GoniometerView.h"
#include "Sources/Processing/PreAmp.h"

using namespace VSTGUI;

namespace guitest {

namespace {

template <EProduct P>
class CProductTest : public CProductEditorFixture
{
protected:
    CProductTest() : CProductEditorFixture(P) {}
    void SetUnscaled(int index, float value) { host.SetParameter(index, plugin->UnscaledValueToScaled(index, value)); }
    CControl* TaggedChild(long tag) const
    {
        for (long i = 0; i < frame->getNbViews(); ++i)
            if (auto* control = dynamic_cast<CControl*>(frame->getView(i)); control && control->getTag() == tag)
                return control;
        return nullptr;
    }
};

using GateEditorTest = CProductTest<kProductGate>;
using PulseEqEditorTest = CProductTest<kProductPulseEq>;
using BusCompEditorTest = CProductTest<kProductBusComp>;
using ExciterEditorTest = CProductTest<kProductExciter>;
using PreAmpEditorTest = CProductTest<kProductPreAmp>;

}  // namespace

// The gate's strip spans 40 dB of gain change: a closed gate's range of 20 dB sits half way,
// 40 dB at the end.
TEST_F(GateEditorTest, VuStripSpansFortyDecibels)
{
    Open();
    SetUnscaled(4, 0.f);  // threshold 0 dB: the quiet sine keeps the gate closed
    for (float range : {20.f, 40.f})
    {
        SetUnscaled(7, range);
        Play(0.01f, 1.f);
        Idle();
        const float change = editor->GetModule()->GetVuMeter();
        EXPECT_NEAR(change, range, 2.5f);
        EXPECT_FLOAT_EQ(editor->GetMovie(0)->getValue(), std::min(change * 0.025f, 1.f));
        EXPECT_NEAR(editor->GetMovie(0)->getValue(), range / 40.f, 0.065f);
    }
}

// Both side-chain slope lists offer the same slopes through one delegate and store the step.
TEST_F(GateEditorTest, BothSlopeListsShowTheSlopes)
{
    Open();
    popups.chooseTitles({"12 dB"});
    Click(Centre(ControlOf(11)));
    popups.chooseTitles({"48 dB"});
    Click(Centre(ControlOf(13)));
    EXPECT_EQ(plugin->GetParameterUnscaled(Gate::kScHpfSlope, false, false), 2.f);
    EXPECT_EQ(plugin->GetParameterUnscaled(Gate::kScLpfSlope, false, false), 4.f);
    ASSERT_EQ(popups.shown().size(), 2u);
    for (const auto& menu : popups.shown())
    {
        std::vector<std::string> titles;
        for (const auto& item : menu)
            if (item.title != "-" && !item.title.empty())
                titles.push_back(item.title);
        EXPECT_EQ(std::vector<std::string>(titles.end() - 5, titles.end()),
                  std::vector<std::string>({"Off", "6 dB", "12 dB", "24 dB", "48 dB"}));
    }
}

// With every amount at 0 and the high-pass off, the EQ curve lies on the 0 dB line; the
// 20 Hz high-pass pulls its low end down, and "Off" takes it away again.
TEST_F(PulseEqEditorTest, CurveIsFlatUntilTheHighPassAddsItsSlope)
{
    for (int amount : {4, 6, 9, 11})
        SetUnscaled(amount, 0.f);
    SetUnscaled(13, 0.f);
    SetUnscaled(15, 1.f);
    Open();
    auto* view = dynamic_cast<CEqView*>(editor->GetDisplayView(1));
    ASSERT_TRUE(view && frame->isChild(view));
    EXPECT_EQ(editor->GetMovie(0), nullptr);  // no VU
    Play(0.3f, 0.1f);
    Idle();
    const std::vector<CPointF> flat = view->GetCurve();
    ASSERT_FALSE(flat.empty());
    for (const CPointF& point : flat)
        EXPECT_NEAR(point.y, flat.front().y, 0.01) << point.x;

    SetUnscaled(13, 1.f);  // "20 Hz"
    Play(0.3f, 0.1f);
    Idle();
    const std::vector<CPointF> highPassed = view->GetCurve();
    // The curve opens on the 0 dB line; its first plotted frequency lies below the corner.
    EXPECT_GT(highPassed[1].y, flat[1].y + 3.0);  // lower on the screen
    EXPECT_NEAR(highPassed.back().y, flat.back().y, 0.01);

    SetUnscaled(13, 0.f);
    Play(0.3f, 0.1f);
    Idle();
    EXPECT_NEAR(view->GetCurve()[1].y, flat[1].y, 0.01);
}

// The stepped knobs name their steps in the status line with the bus formats.
TEST_F(BusCompEditorTest, SteppedKnobsShowTheBusTextsInTheStatusLine)
{
    struct CCase
    {
        int index;
        float step;
        const char* text;
    } cases[] = {
        {5, 0, "Attack = 0.1 ms"}, {5, 3, "Attack = 2.5 ms"}, {6, 6, "Release = Auto"},
        {6, 4, "Release = 1.6 s"}, {7, 0, "Ratio = 1.5:1"},   {7, 6, "Ratio = 10:1"},
    };
    Open();
    for (const CCase& c : cases)
    {
        ASSERT_TRUE(ControlOf(c.index)->isTypeOf("CStepAnimKnob"));
        SetUnscaled(c.index, c.step);
        Idle();
        Hover(ControlOf(c.index));
        EXPECT_EQ(Status(), c.text);
        MoveTo(CPoint(5, 400));
    }
}

// The exciter's display needs the effect's Power and either In/Out switch; the switches in the
// editor refresh it at once, the host's do not.
TEST_F(ExciterEditorTest, DisplayNeedsPowerAndEitherSwitch)
{
    struct CCase
    {
        float power, width, exciter;
        int shown;  // with "Display Type" 2
    } cases[] = {
        {1, 0, 0, 0}, {1, 1, 0, 2}, {1, 0, 1, 2}, {1, 1, 1, 2}, {0, 1, 1, 0},
    };
    SetUnscaled(11, 2.f);
    for (const CCase& c : cases)
    {
        host.SetParameter(Exciter::kPower, c.power);
        host.SetParameter(Exciter::kStereoWidthInOut, c.width);
        host.SetParameter(Exciter::kExciterInOut, c.exciter);
        Open();
        EXPECT_EQ(ShownMode(), c.shown) << c.power << " " << c.width << " " << c.exciter;
        Close();
    }

    host.SetParameter(Exciter::kPower, 1.f);
    host.SetParameter(Exciter::kStereoWidthInOut, 0.f);
    host.SetParameter(Exciter::kExciterInOut, 0.f);
    Open();
    EXPECT_EQ(ShownMode(), 0);  // a new instance: both Out
    Click(Centre(ControlOf(6)));
    EXPECT_EQ(ShownMode(), 2);
    Click(Centre(ControlOf(5)));
    Click(Centre(ControlOf(6)));
    EXPECT_EQ(ShownMode(), 2);
    Click(Centre(ControlOf(5)));  // the last one Out
    EXPECT_EQ(ShownMode(), 0);
    host.SetParameter(Exciter::kExciterInOut, 1.f);  // the host's switch waits for "Display Type"
    Idle();
    EXPECT_EQ(ShownMode(), 0);
    SetUnscaled(11, 2.f);
    Idle();
    EXPECT_EQ(ShownMode(), 2);
}

// A mono signal through the running module draws the goniometer's trace on its vertical axis.
TEST_F(ExciterEditorTest, GoniometerDrawsMonoAsAVerticalLine)
{
    host.SetParameter(Exciter::kStereoWidthInOut, 1.f);
    host.SetParameter(Exciter::kExciterInOut, 1.f);
    SetUnscaled(11, 3.f);
    Open();
    auto* view = dynamic_cast<CGoniometerView*>(editor->GetDisplayView(3));
    ASSERT_TRUE(view && frame->isChild(view));
    Play(0.5f, 0.5f, 220.f);
    Idle();
    ASSERT_GT(view->GetTrailCount(), 100);
    const CRect& plot = view->GetPlotRect();
    const double centre = (plot.left + plot.right) / 2.0;
    double top = plot.bottom, bottom = plot.top;
    for (int i = 0; i < view->GetTrailCount(); ++i)
    {
        const CPoint& p = view->GetTrail()[i];
        EXPECT_NEAR(p.h, centre, 1.0) << i;
        top = std::min(top, (double)p.v);
        bottom = std::max(bottom, (double)p.v);
    }
    EXPECT_GT(bottom - top, 10.0);  // a line, not a dot
}

// The needle's VU scale and its calibration, as the Part gives them.
TEST(PreAmpNeedle, CalibratedScale)
{
    struct CCase
    {
        float hold, calibration, value;
    } cases[] = {
        {0.1f, -18.f, 0.4994f}, {0.f, -18.f, 0.f}, {0.5f, -18.f, 1.f}, {0.3183f, -6.f, 0.3696f},
        {0.01f, -18.f, 0.f},  // below the rest
    };
    for (const CCase& c : cases)
        EXPECT_NEAR(PreAmp::NeedleValue(c.hold, PreAmp::CalibrationGain(c.calibration)), c.value, 1e-4)
            << c.hold << " at " << c.calibration << " dB";
    EXPECT_NEAR(PreAmp::CalibrationGain(-18.f), 7.943f, 1e-3);
    EXPECT_EQ(PreAmp::CalibrationGain(144.5f), 0.f);
}

// The needles follow the stage's input or output levels; after a pause of more than a second
// between idles the first idle keeps the old holds and the next one shows the present levels.
class PreAmpIdleTest : public CProductEditorFixture
{
protected:
    PreAmpIdleTest() : CProductEditorFixture(kProductPreAmp)
    {
        clock.timebase = {1, 1};  // nanoseconds
        clock.ticks = 1000000000ull;
    }
    void IdleAfter(uint64_t ms)
    {
        clock.ticks += ms * 1000000ull;
        Idle();
    }
    CPreAmp* Stage() const { return plugin->GetPreAmp(); }
    float Expected(int channel) const
    {
        const float calibration = plugin->GetParameterUnscaled(PreAmp::kVuCalibration, true, true);
        return PreAmp::NeedleValue(Stage()->GetVuHold(channel), PreAmp::CalibrationGain(calibration));
    }
    CMovieBitmap* Needle(int side) const { return editor->GetMovie(side); }

    os::CFakeClock clock;
    os::CScopedClock scopedClock{&clock};
};

TEST_F(PreAmpIdleTest, NeedlesFollowTheHoldsAndWaitAfterAPause)
{
    Open();
    ASSERT_TRUE(Needle(0) && Needle(1));
    Play(0.05f, 1.f);
    IdleAfter(16);
    EXPECT_GT(Stage()->GetVuHold(kVuInLeft), 0.f);
    EXPECT_FLOAT_EQ(Needle(0)->getValue(), Expected(kVuInLeft));
    EXPECT_FLOAT_EQ(Needle(1)->getValue(), Expected(kVuInRight));

    // "VU In/Out" Out: the output levels at the next idle.
    host.SetParameter(PreAmp::kVuInOut, 1.f);
    Play(0.05f, 0.1f);
    IdleAfter(16);
    EXPECT_FLOAT_EQ(Needle(0)->getValue(), Expected(kVuOutLeft));
    const float quiet = Stage()->GetVuHold(kVuInLeft);

    // Hidden for more than a second: the first idle keeps the holds, the next takes the levels.
    host.SetParameter(PreAmp::kVuInOut, 0.f);
    Play(0.2f, 1.f);
    IdleAfter(1500);
    EXPECT_FLOAT_EQ(Stage()->GetVuHold(kVuInLeft), quiet);
    IdleAfter(16);
    EXPECT_GT(Stage()->GetVuHold(kVuInLeft), quiet * 2);
    EXPECT_FLOAT_EQ(Needle(0)->getValue(), Expected(kVuInLeft));

    // A release on a control only ends the host's edit.
    host.ClearCalls();
    Click(Centre(ControlOf(8)));
    EXPECT_EQ(host.CountCalls(audioMasterEndEdit), 1u);
}

}  // namespace guitest
