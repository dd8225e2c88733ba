// Curves, clamping, smoothing and the MIDI map of the parameter model, with single-precision
// expectations worked out from the curve formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "PlexSDK/BaseEffect.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/TestProduct.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each test gets a new CBaseEffect. product is declared first, so the Comp product with 16
// parameters is in place when the effect is built.
class ParameterModelTest : public ::testing::Test
{
protected:
    CScopedTestProduct product{kProductComp};  // N = 16
    CBaseEffect effect{nullptr};
};

TEST_F(ParameterModelTest, CurvesMapBothWays)
{
    effect.SetParameterInfo(0, kCurveLinear, "Lin", -20, 20, 0, nullptr, 50, 1);
    effect.SetParameterInfo(1, kCurveOctave, "Oct", 20, 800, 20, nullptr, 50, 1);
    effect.SetParameterInfo(2, kCurveStepped, "Step", 0, 4, 0, nullptr, 50, 1);
    effect.SetParameterInfo(3, kCurveLinear, "Rev", 10, -20, 0, nullptr, 50, 1);
    effect.SetParameterInfo(4, kCurveLog, "Log", 0, 4000, 0, nullptr, 50, 1);
    effect.SetParameterInfo(5, kCurvePower, "Pow", 0, 100, 0, nullptr, 50, 2);

    struct Case
    {
        int index;
        float x;
        float v;
        float tolerance;
    };
    // Each case gives a scaled position x, the unscaled value v it must map to, and the allowed
    // error. Octave: 20 × (800/20)^0.5 = 20 × √40 ≈ 126.49. Reversed linear: 10 − 30 × 1/3 = 0.
    // Power, with 2 as its last argument: 100 × 0.5² = 25.
    const Case cases[] = {
        {0, 0.5f, 0.f, 0.f},
        {0, 0.f, -20.f, 0.f},
        {1, 0.5f, 20.f * std::sqrt(40.f), 1e-3f},  // about 126.5 Hz
        {1, 1.f, 800.f, 1e-2f},
        {2, 0.f, 0.f, 0.f},
        {2, 0.2f, 0.f, 0.f},
        {2, 0.2004f, 0.f, 0.f},   // the first step begins at 1 / 4.99 = 0.2004008
        {2, 0.20041f, 1.f, 0.f},
        {2, 0.5f, 2.f, 0.f},
        {2, 1.f, 4.f, 0.f},
        {3, 0.f, 10.f, 0.f},
        {3, 1.f, -20.f, 0.f},
        {3, 1.f / 3.f, 0.f, 1e-5f},
        {4, 0.f, 0.f, 0.f},  // a log curve from 0 starts at exactly 0
        {4, 1.f, 4000.f, 0.05f},
        {5, 0.5f, 25.f, 1e-4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " x " << c.x);
        EXPECT_NEAR(effect.ScaledValueToUnscaled(c.index, c.x), c.v, c.tolerance);
        // The stepped curve is skipped in reverse because many positions land on one step, so
        // mapping back cannot recover x.
        if (c.index != 2)
        {
            EXPECT_NEAR(effect.UnscaledValueToScaled(c.index, c.v), c.x, 1e-4f);
        }
    }
    // Step 3 of the range 0 to 4 maps back to 3/4 = 0.75.
    EXPECT_FLOAT_EQ(effect.UnscaledValueToScaled(2, 3.f), 0.75f);
    EXPECT_FLOAT_EQ(effect.UnscaledValueToScaled(2, 9.f), 1.f);  // stepped values clamp first
}

TEST_F(ParameterModelTest, ScaledReadsClampAndTreatNaNAsZero)
{
    effect.SetParameterInfo(2, kCurveLinear, "Input", -20, 20, 0, nullptr, 50, 1);
    // 25 lies above the maximum of 20, so reads clamp it to scaled 1 and unscaled 20.
    effect.SetParameterUnscaled(2, 25.f);
    EXPECT_EQ(effect.GetParameterScaled(2, false, false), 1.f);
    EXPECT_EQ(effect.GetParameterUnscaled(2, false, false), 20.f);
    effect.SetParameterUnscaled(2, -40.f);
    EXPECT_EQ(effect.GetParameterScaled(2, false, false), 0.f);
    // A NaN value reads as scaled 0, which maps back to the minimum of −20.
    effect.SetParameterUnscaled(2, kNaN);
    EXPECT_EQ(effect.GetParameterScaled(2, false, false), 0.f);
    EXPECT_EQ(effect.GetParameterUnscaled(2, false, false), -20.f);

    // With 16 parameters the valid indices are 0 to 15. Reads outside that range give 0, and info
    // lookups give nullptr.
    EXPECT_EQ(effect.GetParameterScaled(16, false, false), 0.f);
    EXPECT_EQ(effect.GetParameterScaled(-1, false, false), 0.f);
    EXPECT_EQ(effect.GetParameterInfo(16), nullptr);
}

TEST_F(ParameterModelTest, SteppedCurveIsDefinedForAnyInput)
{
    effect.SetParameterInfo(2, kCurveStepped, "Slope", 0, 4, 0, nullptr, 50, 1);
    // NaN picks the first step. Any value past either end, infinity included, picks the step at
    // that end.
    EXPECT_EQ(effect.ScaledValueToUnscaled(2, kNaN), 0.f);
    EXPECT_EQ(effect.ScaledValueToUnscaled(2, 1e30f), 4.f);
    EXPECT_EQ(effect.ScaledValueToUnscaled(2, -1e30f), 0.f);
    EXPECT_EQ(effect.ScaledValueToUnscaled(2, std::numeric_limits<float>::infinity()), 4.f);
}

TEST_F(ParameterModelTest, UndeclaredRowsKeepTheConstructionRecord)
{
    // Row 1 is never declared with SetParameterInfo, so it still holds the record made at
    // construction.
    const CParameterInfo* p = effect.GetParameterInfo(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->curve, 0);
    EXPECT_STREQ(p->name, "");
    EXPECT_EQ(p->minimum, 0.f);
    EXPECT_EQ(p->maximum, 1.f);
    EXPECT_EQ(p->smoothingMs, 50.f);
    EXPECT_FALSE(p->locked);
    char text[64];
    effect.GetParameterTextValue(1, text);
    // The unset value of 0 prints with two decimals.
    EXPECT_STREQ(text, "0.00");
}

TEST_F(ParameterModelTest, NamesAndTextsAreCutTo23Characters)
{
    effect.SetParameterInfo(3, kCurveLinear, "A name that is far too long for the field", 0, 1, 0.5f, nullptr, 50, 1);
    char text[64];
    // Filling the buffer with 'x' shows how many bytes the call writes.
    std::memset(text, 'x', sizeof(text));
    effect.GetParameterName(3, text);
    // 23 characters plus a terminator make up the 24 bytes.
    EXPECT_EQ(std::string(text), std::string("A name that is far too ", 23));
    for (int i = 23; i < 24; ++i)
        EXPECT_EQ(text[i], 0);
    EXPECT_EQ(text[24], 'x');  // exactly 24 bytes written

    effect.SetParameterInfo(4, kCurveLinear, "Big", 0, 1e30f, 1e29f, nullptr, 50, 1);
    effect.GetParameterTextValue(4, text);
    // Even a value near 1e29 prints as exactly 23 characters.
    EXPECT_EQ(std::strlen(text), 23u);
}

TEST_F(ParameterModelTest, SmoothingFollowsTheSubBlockTimeConstantAndSnaps)
{
    effect.SetParameterInfo(2, kCurveLinear, "Input", 0, 1, 0, nullptr, 50, 1);
    effect.SetSampleRate(44100.f);
    // b is the fraction of the remaining distance kept after one sub-block at 50 ms and 44100 Hz.
    const double b = reference::SmootherRetention(50.0, 44100.0);
    EXPECT_NEAR(b, 0.9554, 1e-4);

    effect.PreProcess(16);
    // The target and the smoothed value both start at 0.
    EXPECT_EQ(effect.GetParameterScaled(2, true, false), 0.f);
    effect.SetParameterScaled(2, 1.f);
    effect.PreProcess(16);
    // One sub-block covers 1 − b of the step from 0 to 1.
    EXPECT_NEAR(effect.GetParameterScaled(2, true, false), 1.0 - b, 1e-5);

    // The distance to the target shrinks by b per sub-block until it is below 1e-5.
    const int expected = (int)std::ceil(std::log(1e-5) / std::log(b));
    // expected = ceil(ln 1e-5 / ln 0.9554) = ceil(−11.513 / −0.04562) = 253. The loop counts
    // blocks until the read is exactly 1, with 1000 as a guard.
    int blocks = 1;
    while (effect.GetParameterScaled(2, true, false) != 1.f && blocks < 1000)
    {
        effect.PreProcess(16);
        ++blocks;
    }
    EXPECT_NEAR(blocks, expected, 2);
    EXPECT_GE(blocks, 250);
}

TEST_F(ParameterModelTest, SmoothingStartsFromZeroAndIgnoresSubBlockLength)
{
    // A smoothing time of 0 makes the read jump to the target on the first sub-block.
    effect.SetParameterInfo(2, kCurveLinear, "Input", 0, 1, 1, nullptr, 0, 1);  // no smoothing
    effect.SetParameterInfo(3, kCurveLinear, "Mix", 0, 1, 1, nullptr, -1, 1);  // negative: always 0
    effect.SetParameterInfo(4, kCurveLinear, "Drive", 0, 1, 1, nullptr, 50, 1);
    // Before any sample rate is set, the smoothed value is still its starting 0, not the default
    // of 1.
    EXPECT_EQ(effect.GetParameterScaled(4, true, false), 0.f);  // before any sample rate
    effect.SetSampleRate(48000.f);
    effect.PreProcess(3);
    EXPECT_EQ(effect.GetParameterScaled(2, true, false), 1.f);
    EXPECT_EQ(effect.GetParameterScaled(3, true, false), 0.f);
    const float once = effect.GetParameterScaled(4, true, false);
    CBaseEffect twin(nullptr);
    twin.SetParameterInfo(4, kCurveLinear, "Drive", 0, 1, 1, nullptr, 50, 1);
    twin.SetSampleRate(48000.f);
    twin.PreProcess(16);
    // One step after a 3-sample sub-block and one after a 16-sample sub-block give identical
    // values, so the step does not depend on block length.
    EXPECT_EQ(twin.GetParameterScaled(4, true, false), once);
}

TEST_F(ParameterModelTest, ANaNTargetDoesNotPoisonTheSmoother)
{
    effect.SetParameterInfo(2, kCurveLinear, "Input", -20, 20, 0, nullptr, 50, 1);
    effect.SetSampleRate(44100.f);
    effect.SetParameterUnscaled(2, kNaN);
    for (int i = 0; i < 10; ++i)
        effect.PreProcess(16);
    // Ten sub-blocks toward a NaN target leave the smoothed state a number.
    EXPECT_FALSE(std::isnan(effect.GetParameterInfo(2)->smoothed));
    effect.SetParameterUnscaled(2, 20.f);
    // 400 sub-blocks are more than the roughly 253 needed to settle, so the read reaches exactly
    // 1.
    for (int i = 0; i < 400; ++i)
        effect.PreProcess(16);
    EXPECT_EQ(effect.GetParameterScaled(2, true, false), 1.f);
}

TEST_F(ParameterModelTest, MidiLearnMapsControllersOneToOne)
{
    for (int i = 0; i < 16; ++i)
        effect.SetParameterInfo(i, kCurveLinear, "P", 0, 1, 0, nullptr, 50, 1);
    // Learning waits for the next controller, which is then bound to parameter 3.
    effect.ActivateMidiLearn(3, true);
    effect.OnMidiCC(7, 0.5f);
    EXPECT_EQ(effect.GetAssignedMidiCC(3), 7);

    // Learning 5 from controller 7 takes 7 away from 3 and leaves 3 with no controller.
    effect.ActivateMidiLearn(3, true);
    effect.OnMidiCC(9, 0.5f);
    EXPECT_EQ(effect.GetAssignedMidiCC(3), 7);  // the lowest of 7 and 9
    effect.ActivateMidiLearn(5, true);
    EXPECT_EQ(effect.IsMidiLearnActive(), 5);
    // The learn ends after this controller, so IsMidiLearnActive returns to −1.
    effect.OnMidiCC(7, 0.25f);
    EXPECT_EQ(effect.GetAssignedMidiCC(5), 7);
    EXPECT_EQ(effect.GetAssignedMidiCC(3), -1);
    EXPECT_EQ(effect.GetMidiMapEntry(9), -1);
    EXPECT_EQ(effect.IsMidiLearnActive(), -1);

    // Controller numbers outside 0 to 127 are ignored, so controller 7 keeps 0.25.
    effect.OnMidiCC(128, 1.f);
    effect.OnMidiCC(-1, 1.f);
    EXPECT_FLOAT_EQ(effect.GetMidiControllerValue(7), 0.25f);
    effect.RemoveAssignedMidiCC(5);
    EXPECT_EQ(effect.GetAssignedMidiCC(5), -1);
}

}  // namespace
