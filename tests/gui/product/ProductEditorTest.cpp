// The product editors with their real effects, opened through the VST opcodes with their
// bundles' art: layout, meters and their hover, the display and its menu, the web-page buttons,
// the threads' rule and the editor's lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "Individual/Comp/Parameters.h"
#include "PlexSDK/TopBar/TopBar.h"
#include "ProductFixture.h"
#include "Sources/GUI/View/DynamicsView.h"
#include "Sources/GUI/View/SpectrumView.h"

using namespace VSTGUI;

namespace guitest {

namespace {

// One control as the product's editor Part lists it: kind, tag, rectangle (right and bottom -1:
// from the bitmap, one frame high), bitmap, frames.
struct CPlaced
{
    const char* kind;
    long tag;
    int left, top, right, bottom;
    const char* bitmap;
    int frames;
};

constexpr int B = -1;  // set by the bitmap

const char* const KNOB_SMALL = "black_knob_small.png";
const char* const KNOB_NORMAL = "black_knob_normal.png";

// The sixteen meters every metered product closes its layout with.
void AddMeters(std::vector<CPlaced>& rows)
{
    for (const char* bitmap : {"LevelMeter.png", "RmsMeter.png"})
        for (int x : {49, 55, 171, 177})
            rows.push_back({"CDecibelMeter", -1, x, 157, B, B, bitmap, 1});
    const int places[] = {49, 55, 171, 177};
    for (int i = 0; i < 4; ++i)
        rows.push_back({"CMultiDecibelMeter", 10000 + i, places[i], 157, B, B, "PeakLevelMeter.png", 74});
    for (int x : {48, 54, 170, 176})
        rows.push_back({"CMovieBitmap", 50000, x, 154, x + 5, B, "LevelOverload.png", 15});
}

// The strip's head: web buttons, top bar (tag: its power), status line, display menu button.
std::vector<CPlaced> Head(long power)
{
    return {{"CKickButton", 1004, 5, 664, 66, 692, nullptr, 0},
            {"CKickButton", 1005, 119, 682, 225, 692, nullptr, 0},
            {"CTopBar", power, 1, 2, 230, 30, nullptr, 0},
            {"CStatusBar", -1, 70, 660, 224, 677, nullptr, 0},
            {"CKickButton", 1003, 169, 67, 180, 78, nullptr, 0},
            {"CBaseAnimKnob", 2, 61, 183, B, B, KNOB_SMALL, 137},
            {"CBaseAnimKnob", 3, 119, 183, B, B, KNOB_SMALL, 137}};
}

std::vector<CPlaced> CompControls()
{
    std::vector<CPlaced> rows = Head(14);
    const std::vector<CPlaced> own = {
        {"CBaseAnimKnob", 4, 51, 320, B, B, KNOB_NORMAL, 137},
        {"CBaseAnimKnob", 5, 117, 385, B, B, KNOB_NORMAL, 137},
        {"CBaseAnimKnob", 6, 51, 453, B, B, KNOB_NORMAL, 137},
        {"CBaseAnimKnob", 8, 119, 518, B, B, KNOB_NORMAL, 137},
        {"CBaseAnimKnob", 10, 56, 555, B, B, KNOB_SMALL, 137},
        {"CBaseOnOffButton", 9, 56, 403, B, B, "fast_attack.png", 2},
        {"CBaseOnOffButton", 7, 133, 471, B, B, "on_off.png", 2},
        {"CBaseOnOffButton", 12, 133, 338, B, B, "knee_switch.png", 2},
        {"CBaseOnOffButton", 13, 127, 152, B, B, "clip_switch.png", 2},
        {"CBaseListControl", 11, 62, 531, 98, 546, nullptr, 0},
        {"CMovieBitmap", -1, 58, 248, B, B, "VU_SSL_20db.png", 151},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    AddMeters(rows);
    return rows;
}

const char* const KNOB_STEP = "CStepAnimKnob";
const char* const KNOB = "CBaseAnimKnob";
const char* const SWITCH = "CBaseOnOffButton";

std::vector<CPlaced> Strip(long power, const std::vector<CPlaced>& own)
{
    std::vector<CPlaced> rows = Head(power);
    rows.insert(rows.end(), own.begin(), own.end());
    AddMeters(rows);
    return rows;
}

std::vector<CPlaced> GateControls()
{
    return Strip(16, {{KNOB, 4, 50, 321, B, B, KNOB_NORMAL, 137},
                      {KNOB, 5, 117, 357, B, B, KNOB_NORMAL, 137},
                      {KNOB, 6, 51, 429, B, B, KNOB_NORMAL, 137},
                      {KNOB, 7, 116, 465, B, B, KNOB_NORMAL, 137},
                      {KNOB, 10, 57, 555, B, B, KNOB_SMALL, 137},
                      {KNOB, 12, 121, 555, B, B, KNOB_SMALL, 137},
                      {SWITCH, 8, 56, 390, B, B, "fast_attack.png", 2},
                      {SWITCH, 9, 132, 606, B, B, "exp_switch.png", 2},
                      {SWITCH, 14, 108, 539, B, B, "listen.png", 2},
                      {SWITCH, 15, 127, 152, B, B, "clip_switch.png", 2},
                      {"CBaseListControl", 11, 63, 532, 99, 547, nullptr, 0},
                      {"CBaseListControl", 13, 128, 532, 164, 547, nullptr, 0},
                      {"CMovieBitmap", -1, 58, 248, B, B, "VU_SSL_40db.png", 151}});
}

std::vector<CPlaced> PulseEqControls()
{
    return Strip(14, {{KNOB, 4, 50, 259, B, B, KNOB_NORMAL, 137},
                      {KNOB_STEP, 5, 117, 295, B, B, "black_knob_normal_5.png", 5},
                      {KNOB, 6, 50, 346, B, B, KNOB_NORMAL, 137},
                      {KNOB_STEP, 7, 117, 382, B, B, KNOB_NORMAL, 137},
                      {KNOB, 8, 50, 430, B, B, KNOB_NORMAL, 137},
                      {KNOB, 9, 116, 469, B, B, KNOB_NORMAL, 137},
                      {KNOB_STEP, 10, 50, 517, B, B, KNOB_NORMAL, 137},
                      {KNOB, 11, 116, 555, B, B, KNOB_NORMAL, 137},
                      {SWITCH, 12, 127, 152, B, B, "clip_switch.png", 2},
                      {"CBaseListControl", 13, 69, 583, 105, 598, nullptr, 0}});
}

std::vector<CPlaced> BusCompControls()
{
    return Strip(11, {{KNOB, 4, 51, 321, B, B, KNOB_NORMAL, 137},
                      {KNOB_STEP, 5, 115, 384, B, B, KNOB_NORMAL, 137},
                      {KNOB_STEP, 6, 51, 453, B, B, KNOB_NORMAL, 137},
                      {KNOB_STEP, 7, 116, 516, B, B, KNOB_NORMAL, 137},
                      {KNOB, 8, 56, 555, B, B, KNOB_SMALL, 137},
                      {SWITCH, 10, 127, 152, B, B, "clip_switch.png", 2},
                      {"CBaseListControl", 9, 63, 531, 99, 546, nullptr, 0},
                      {"CMovieBitmap", -1, 58, 248, B, B, "VU_SSL_20db.png", 151}});
}

std::vector<CPlaced> ExciterControls()
{
    return Strip(0, {{KNOB, 4, 84, 269, B, B, KNOB_NORMAL, 137},
                     {KNOB, 7, 84, 377, B, B, KNOB_NORMAL, 137},
                     {KNOB, 8, 84, 461, B, B, KNOB_NORMAL, 137},
                     {KNOB, 9, 84, 545, B, B, KNOB_NORMAL, 137},
                     {SWITCH, 10, 127, 152, B, B, "clip_switch.png", 2},
                     {SWITCH, 5, 82, 323, B, B, "vintage_switch_3.png", 2},
                     {SWITCH, 6, 49, 449, B, B, "vintage_switch.png", 2}});
}

std::vector<CPlaced> PreAmpControls()
{
    return {{"CKickButton", 1004, 19, 246, 80, 274, nullptr, 0},
            {"CKickButton", 1005, 854, 257, 982, 268, nullptr, 0},
            {"CTopBar", 0, 3, 2, 995, 30, nullptr, 0},
            {"CStatusBar", -1, 35, 7, 255, 25, nullptr, 0},
            {KNOB, 5, 140, 107, B, B, "black_knob_big.png", 151},
            {KNOB, 6, 762, 107, B, B, "black_knob_big.png", 151},
            {KNOB, 4, 74, 82, B, B, "black_knob_tiny.png", 151},
            {KNOB_STEP, 10, 484, 205, B, B, "black_knob_tiny.png", 151},
            {SWITCH, 2, 74, 167, B, B, "on_off.png", 2},
            {SWITCH, 3, 74, 199, B, B, "phase_reverse_switch.png", 2},
            {SWITCH, 8, 265, 120, B, B, "vintage_switch_2.png", 2},
            {SWITCH, 9, 700, 120, B, B, "vintage_switch_2.png", 2},
            {SWITCH, 7, 890, 120, B, B, "vintage_switch_2.png", 2},
            {SWITCH, 1, 467, 105, B, B, "preamp_prepost_switch.png", 2},
            {"CMovieBitmap", -1, 298, 74, B, B, "vu_meter.png", 151},
            {"CMovieBitmap", -1, 535, 74, B, B, "vu_meter.png", 151}};
}

struct CProductLayout
{
    EProduct product;
    std::vector<CPlaced> (*controls)();
    const char* views[3];  // the display's views in menu order
};

const CProductLayout LAYOUTS[] = {
    {kProductComp, CompControls, {"CDynamicsView", "CSpectrumView", "COctaveBandView"}},
    {kProductGate, GateControls, {"CDynamicsView", "CSpectrumView", "COctaveBandView"}},
    {kProductPulseEq, PulseEqControls, {"CEqView", "CSpectrumView", "COctaveBandView"}},
    {kProductBusComp, BusCompControls, {"CDynamicsView", "CSpectrumView", "COctaveBandView"}},
    {kProductExciter, ExciterControls, {"CEqView", "CSpectrumView", "CGoniometerView"}},
    {kProductPreAmp, PreAmpControls, {}},
};

class CLayoutTest : public CProductEditorFixture, public ::testing::WithParamInterface<CProductLayout>
{
protected:
    CLayoutTest() : CProductEditorFixture(GetParam().product) {}
};

bool IsKind(CView* view, const char* kind)
{
    if (std::strcmp(kind, "CTopBar") == 0)
        return dynamic_cast<CTopBar*>(view) != nullptr;
    return view->isTypeOf(kind);
}

std::string Name(CBitmap* bitmap)
{
    return bitmap ? bitmap->getResourceDescription().name : "";
}

}  // namespace

// The frame holds the edit box, then every control of the Part's table in its order with its
// tag, rectangle, bitmap and frame count; the views are made but only the shown one attached.
TEST_P(CLayoutTest, FrameHoldsThePartsTableInOrder)
{
    Open();
    const std::vector<CPlaced> expected = GetParam().controls();
    ASSERT_TRUE(frame->getView(0)->isTypeOf("CInPlaceEdit"));
    const long extra = Shown() ? 1 : 0;
    ASSERT_EQ(frame->getNbViews(), (long)expected.size() + 1 + extra);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        const CPlaced& row = expected[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + row.kind + " " + std::to_string(row.tag));
        CView* view = frame->getView((long)i + 1);
        ASSERT_TRUE(IsKind(view, row.kind));
        CBitmap* bitmap = view->getBackground();
        if (auto* meter = dynamic_cast<CDecibelMeter*>(view))
        {
            bitmap = meter->getOnBitmap();
            EXPECT_EQ(meter->getOffBitmap(), nullptr);
            EXPECT_EQ(meter->getNbLed(), (long)bitmap->getHeight());  // one LED per pixel row
            EXPECT_EQ(meter->getStyle(), kVertical);
        }
        EXPECT_EQ(Name(bitmap), row.bitmap ? row.bitmap : "");
        int right = row.right, bottom = row.bottom;
        if (row.bitmap)
        {
            ASSERT_GT(bitmap->getWidth(), 0);
            ASSERT_GT(bitmap->getHeight(), 0);
            if (right == B)
                right = row.left + (int)bitmap->getWidth();
            if (bottom == B)
                bottom = row.top + (int)bitmap->getHeight() / row.frames;
        }
        EXPECT_EQ(view->getViewSize(), CRect(row.left, row.top, right, bottom));
        if (auto* top = dynamic_cast<CTopBar*>(view))
        {
            CControl* power = editor->GetControl((int)row.tag);
            ASSERT_NE(power, nullptr);
            EXPECT_EQ(power->getParentView(), top);
            continue;
        }
        if (auto* control = dynamic_cast<CControl*>(view))
        {
            if (row.tag >= 0 && !view->isTypeOf("CDecibelMeter"))
            {
                EXPECT_EQ(control->getTag(), row.tag);
            }
            if (row.tag >= 0 && row.tag < 1000)
            {
                EXPECT_EQ(editor->GetControl((int)row.tag), control);
            }
        }
        if (auto* knob = dynamic_cast<CAnimKnob*>(view))
        {
            EXPECT_EQ(knob->getNumSubPixmaps(), row.frames);
        }
        if (auto* movie = dynamic_cast<CMovieBitmap*>(view))
        {
            EXPECT_EQ(movie->getNumSubPixmaps(), row.frames);
        }
    }
    for (int mode = 1; mode <= 3; ++mode)
    {
        CView* view = editor->GetDisplayView(mode);
        if (!GetParam().views[mode - 1])
        {
            EXPECT_EQ(view, nullptr);
            continue;
        }
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->isTypeOf(GetParam().views[mode - 1]));
        EXPECT_EQ(view->getViewSize(), CRect(48, 79, 181, 146));
    }
}

INSTANTIATE_TEST_SUITE_P(Products, CLayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const ::testing::TestParamInfo<CProductLayout>& info) {
                             std::string name = GetProductSetting(info.param.product).name;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// VX-Comp's own behaviour (the shared editor's behaviour is tested on it).
class CompEditorTest : public CProductEditorFixture
{
protected:
    CProcessingModule* Module() const { return editor->GetModule(); }
    CMovieBitmap* Vu() const { return editor->GetMovie(0); }
    void SetUnscaled(int index, float value)
    {
        host.SetParameter(index, plugin->UnscaledValueToScaled(index, value));
    }
};

// The strip shows 0.05 per dB of gain reduction: 10 dB half way, 20 dB and beyond the last frame.
TEST_F(CompEditorTest, VuStripSpansTwentyDecibelsOfGainReduction)
{
    Open();
    SetUnscaled(5, 10.f);  // ratio 10
    for (float threshold : {-14.f, -24.f, -40.f})
    {
        SetUnscaled(4, threshold);
        Play(1.f, 0.5f);
        Idle();
        const float reduction = Module()->GetVuMeter();  // as the idle read it, after its decay
        EXPECT_FLOAT_EQ(Vu()->getValue(), std::min(reduction * 0.05f, 1.f)) << "threshold " << threshold;
        const long frame = (long)(std::min(reduction / 20.f, 1.f) * 150.f + 0.5f);
        if (threshold == -40.f)
        {
            EXPECT_EQ(frame, 150);  // beyond 20 dB: the last frame
        }
        EXPECT_GT(reduction, 0.f);
    }
}

TEST(PeakHoverText, DecibelsOrDashes)
{
    struct CCase
    {
        float peak, rms;
        const char* text;
    } cases[] = {
        {0.f, 0.f, "PEAK : --- | RMS : ---"},
        {0.001f, 0.0005f, "PEAK : --- | RMS : ---"},  // both below -48 dB
        {1.f, 0.5f, "PEAK : 0.00dB | RMS : -6.02dB"},
        {0.5f, 0.f, "PEAK : -6.02dB | RMS : -48.00dB"},
        {2.f, 0.001f, "PEAK : 6.02dB | RMS : -60.00dB"},  // below -48 beside one above
    };
    for (const CCase& c : cases)
        EXPECT_EQ(PeakHoverText(c.peak, c.rms), c.text) << c.peak << " " << c.rms;
}

// Hovering the input-left peak meter shows the input holds; silence clears them; a level above
// 0 dB turns the text red until the mouse moves over a control.
TEST_F(CompEditorTest, HoveredPeakMeterShowsHoldsInTheStatusLine)
{
    Open();
    CMultiDecibelMeter* inLeft = editor->GetPeakMeter(kMeterInLeft);
    Hover(inLeft);
    EXPECT_EQ(editor->GetHoveredMeter(), TAG_PEAK_METER);
    Idle();
    EXPECT_EQ(Status(), "PEAK : --- | RMS : ---");

    // The module shows what it metered at the idle's decay step, after the hover step: the
    // holds take it at the next idle.
    Play(0.5f, 0.3f);
    Idle();
    const float peak = std::max(Module()->GetInPeakL(), Module()->GetInPeakR());
    Idle();
    EXPECT_NEAR(editor->GetHold(kHoldInPeakL), 0.5f, 0.01f);
    char expected[32];
    std::snprintf(expected, sizeof(expected), "PEAK : %.2fdB", 20.f * std::log10(peak));
    EXPECT_EQ(Status().substr(0, std::strlen(expected)), expected);
    EXPECT_EQ(editor->GetStatusBar()->getFontColor(), EDITOR_TEXT_COLOUR);

    // Input gain +12 dB: the input meters read after it, so their holds pass 0 dB: red.
    host.SetParameter(Comp::kInput, plugin->UnscaledValueToScaled(Comp::kInput, 12.f));
    Play(0.9f, 0.3f);
    Idle();
    Idle();
    EXPECT_GT(std::max(editor->GetHold(kHoldInPeakL), editor->GetHold(kHoldInPeakR)), 1.f);
    EXPECT_EQ(editor->GetStatusBar()->getFontColor(), kRedCColor);
    Hover(ControlOf(4));
    EXPECT_EQ(editor->GetHoveredMeter(), -1);
    EXPECT_EQ(editor->GetStatusBar()->getFontColor(), EDITOR_TEXT_COLOUR);

    // Silence clears the holds of the hovered side on the next idle.
    Hover(inLeft);
    Play(0.f, 0.1f);
    for (int i = 0; i < 1000 && std::max(Module()->GetInPeakL(), Module()->GetInPeakR()) >= 0.004f; ++i)
        Module()->MeterDecay(100.f);  // the meters fall as time would let them
    ASSERT_LT(std::max(Module()->GetInPeakL(), Module()->GetInPeakR()), 0.004f);
    Idle();
    EXPECT_EQ(editor->GetHold(kHoldInPeakL), 0.f);
    EXPECT_EQ(Status(), "PEAK : --- | RMS : ---");
}

// A plain release on a peak meter does nothing and tells the host nothing; with Alt it clears
// the module's meters and every hold.
TEST_F(CompEditorTest, AltReleaseOnPeakMeterResetsTheMeters)
{
    Open();
    CMultiDecibelMeter* outLeft = editor->GetPeakMeter(kMeterOutLeft);
    Hover(outLeft);
    Play(0.7f, 0.3f);
    Idle();
    Idle();
    ASSERT_EQ(editor->GetHoveredMeter(), TAG_PEAK_METER + kMeterOutLeft);
    ASSERT_GT(Module()->GetOutPeakL(), 0.1f);
    ASSERT_GT(editor->GetHold(kHoldOutPeakL), 0.1f);
    host.ClearCalls();
    Click(Centre(outLeft));
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_GT(Module()->GetOutPeakL(), 0.1f);
    EXPECT_GT(editor->GetHold(kHoldOutPeakL), 0.1f);

    Click(Centre(outLeft), kXMod1Mask);
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_EQ(Module()->GetOutPeakL(), 0.f);
    EXPECT_EQ(Module()->GetInPeakR(), 0.f);
    EXPECT_EQ(Module()->GetOutRmsR(), 0.f);
    for (int hold = 0; hold < kMeterHolds; ++hold)
        EXPECT_EQ(editor->GetHold(hold), 0.f) << hold;
}

// Which view the display shows: "Display Type" when both Power parameters are on and the
// editor is open, else none. The editor's own switches refresh it; the host's changes of the
// Power parameters do not, its change of "Display Type" does.
TEST_F(CompEditorTest, DisplayFollowsDisplayTypeAndBothPowers)
{
    struct CCase
    {
        int type;
        float effectPower, modulePower;
        int shown;
    } cases[] = {
        {1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {0, 1, 1, 0}, {2, 0, 1, 0}, {2, 1, 0, 0}, {3, 0, 0, 0},
    };
    for (const CCase& c : cases)
    {
        host.SetParameter(Comp::kPower, c.effectPower);
        host.SetParameter(Comp::kModulePower, c.modulePower);
        host.SetParameter(Comp::kDisplayType, plugin->UnscaledValueToScaled(Comp::kDisplayType, (float)c.type));
        Open();
        EXPECT_EQ(ShownMode(), c.shown) << c.type << " " << c.effectPower << " " << c.modulePower;
        Close();
        Idle();
    }

    host.SetParameter(Comp::kPower, 1.f);
    host.SetParameter(Comp::kModulePower, 1.f);
    host.SetParameter(Comp::kDisplayType, plugin->UnscaledValueToScaled(Comp::kDisplayType, 2.f));
    Open();
    ASSERT_EQ(ShownMode(), 2);
    // The top bar's power switch (the module's Power) takes it away and brings it back.
    Click(Centre(ControlOf(14)));
    EXPECT_EQ(plugin->GetParameterScaled(Comp::kModulePower, false, false), 0.f);
    EXPECT_EQ(ShownMode(), 0);
    Click(Centre(ControlOf(14)));
    EXPECT_EQ(ShownMode(), 2);

    // The host switching a Power off is not followed until "Display Type" moves.
    host.SetParameter(Comp::kModulePower, 0.f);
    Idle();
    EXPECT_EQ(ShownMode(), 2);
    host.SetParameter(Comp::kDisplayType, plugin->UnscaledValueToScaled(Comp::kDisplayType, 3.f));
    Idle();
    EXPECT_EQ(ShownMode(), 0);
    host.SetParameter(Comp::kModulePower, 1.f);
    host.SetParameter(Comp::kPower, 0.f);
    Idle();
    EXPECT_EQ(ShownMode(), 0);
    host.SetParameter(Comp::kPower, 1.f);
    host.SetParameter(Comp::kDisplayType, plugin->UnscaledValueToScaled(Comp::kDisplayType, 3.f));
    Idle();
    EXPECT_EQ(ShownMode(), 3);
}

// The display menu stores its choice in "Display Type" without telling the host's automation;
// choosing the view shown empties the display; dismissing keeps it.
TEST_F(CompEditorTest, DisplayMenuStoresItsChoiceWithoutAutomation)
{
    host.SetParameter(Comp::kDisplayType, plugin->UnscaledValueToScaled(Comp::kDisplayType, 1.f));
    Open();
    CControl* button = nullptr;
    for (long i = 0; i < frame->getNbViews(); ++i)
        if (auto* control = dynamic_cast<CControl*>(frame->getView(i)); control && control->getTag() == 1003)
            button = control;
    ASSERT_NE(button, nullptr);

    popups.chooseTitles({"Show Spectrum"});
    Click(Centre(button));
    EXPECT_EQ(plugin->GetParameterUnscaled(Comp::kDisplayType, false, false), 2.f);
    EXPECT_EQ(ShownMode(), 2);
    EXPECT_EQ(Automations(15), 0u);

    popups.dismiss();
    Click(Centre(button));
    EXPECT_EQ(plugin->GetParameterUnscaled(Comp::kDisplayType, false, false), 2.f);
    EXPECT_EQ(ShownMode(), 2);

    popups.chooseTitles({"Show Spectrum"});  // checked: chosen again, it is taken away
    Click(Centre(button));
    EXPECT_EQ(plugin->GetParameterUnscaled(Comp::kDisplayType, false, false), 0.f);
    EXPECT_EQ(ShownMode(), 0);
    EXPECT_EQ(Automations(15), 0u);
    ASSERT_EQ(popups.shown().size(), 3u);
    EXPECT_EQ(popups.shown()[0].size(), 3u);
}

// The web-page buttons open their page once per click: on the kick's press report, not on its
// release report.
TEST_F(CompEditorTest, WebButtonsOpenTheirPageOncePerClick)
{
    Open();
    CControl* buttons[2] = {};
    for (long i = 0; i < frame->getNbViews(); ++i)
        if (auto* control = dynamic_cast<CControl*>(frame->getView(i)))
            if (control->getTag() == 1004 || control->getTag() == 1005)
                buttons[control->getTag() - 1004] = control;
    ASSERT_TRUE(buttons[0] && buttons[1]);
    Click(Centre(buttons[0]));
    EXPECT_EQ(launcher.opened, std::vector<std::string>({"url:https://www.tesselforge.example/vx-comp"}));
    Click(Centre(buttons[1]));
    EXPECT_EQ(launcher.opened, std::vector<std::string>({"url:https://www.tesselforge.example/vx-comp",
                                                         "url:https://www.tesselforge.example/"}));
    EXPECT_TRUE(host.Calls().empty());
}

// What every product's editor shares, run for each product.
class CEveryEditorTest : public CProductEditorFixture, public ::testing::WithParamInterface<EProduct>
{
protected:
    CEveryEditorTest() : CProductEditorFixture(GetParam()) {}
    // Switches the display on: the effect's Power and the first display switch.
    void DisplayOn()
    {
        const CProductEditorSetup& setup = editor->GetSetup();
        host.SetParameter(setup.effectPower, 1.f);
        host.SetParameter(setup.displaySwitches[0], 1.f);
    }
    void SetDisplayType(int type)
    {
        const int index = editor->GetSetup().displayType;
        host.SetParameter(index, plugin->UnscaledValueToScaled(index, (float)type));
    }
    bool HasDisplay() const { return editor->GetSetup().displayType >= 0; }
};

std::string ProductName(const ::testing::TestParamInfo<EProduct>& info)
{
    std::string name = GetProductSetting(info.param).name;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// "Display Type" set from another thread changes the view tree only at the next idle, on the
// GUI thread, to the same picture.
TEST_P(CEveryEditorTest, DisplayTypeFromAnotherThreadIsAppliedAtIdle)
{
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    DisplayOn();
    SetDisplayType(1);
    Open();
    ASSERT_EQ(ShownMode(), 1);
    const long children = frame->getNbViews();
    std::thread automation([&] { SetDisplayType(2); });
    automation.join();
    EXPECT_EQ(ShownMode(), 1);
    EXPECT_EQ(frame->getNbViews(), children);
    Idle();
    EXPECT_EQ(ShownMode(), 2);
    EXPECT_EQ(frame->getNbViews(), children);
}

// Control changes on mapped MIDI controllers (audio thread) touch no status line while the
// editor is closed or was never opened, nor leave a request for a later open.
TEST_P(CEveryEditorTest, MidiChangesWhileClosedTouchNoStatusLine)
{
    const int index = 4;
    char name[64] = {};
    plugin->GetParameterName(index, name);
    plugin->ActivateMidiLearn(index, true);
    auto sendCc = [&](int value) {
        const std::vector<VstMidiEvent> events = {CVstHost::MakeControlChange(0, 20, value, 0)};
        host.SendEvents(events);
        Play(0.f, 0.02f);
    };
    sendCc(10);  // learns controller 20
    ASSERT_EQ(plugin->GetMidiMapEntry(20), index);
    sendCc(90);  // never opened
    Idle();
    Open();
    Close();
    sendCc(40);  // closed
    Idle();
    Open();
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(editor->GetStatusBar()->getFontColor(), EDITOR_TEXT_COLOUR);
    sendCc(64);  // open: named at the next idle
    Idle();
    EXPECT_EQ(Status().rfind(std::string(name) + " = ", 0), 0u) << Status();
}

// Opening and closing again and again, with each view shown in turn and the signal running,
// leaves no view, bitmap, font or menu item behind.
TEST_P(CEveryEditorTest, RepeatedOpenAndCloseFreesEverything)
{
    Open();
    Close();
    const CLiveObjects closed = CLiveObjects::Now();
    if (HasDisplay())
        DisplayOn();
    for (int type = 0; type <= 3; ++type)
    {
        if (HasDisplay())
            SetDisplayType(type);
        Open();
        Play(0.5f, 0.1f);
        Idle();
        Idle();
        EXPECT_EQ(ShownMode(), HasDisplay() ? type : 0);
        Close();
        EXPECT_EQ(CLiveObjects::Now(), closed) << "display type " << type;
    }
}

INSTANTIATE_TEST_SUITE_P(Products, CEveryEditorTest,
                         ::testing::Values(kProductComp, kProductGate, kProductPulseEq, kProductBusComp,
                                           kProductExciter, kProductPreAmp),
                         ProductName);

}  // namespace guitest
