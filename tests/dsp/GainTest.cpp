// Gain ramps sample by sample, against the straight line from the old gain to 10^(dB/20).
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TesselDSP/Core/Gain.h"

namespace
{

using dsptest::CDspTest;
using namespace TesselDSP;

using Gain = CDspTest;

// dB to amplitude, with -120 dB and below taken as silence to match the -120 dB cases.
double Linear(double dB)
{
    return dB <= -120.0 ? 0.0 : std::pow(10.0, dB / 20.0);
}

struct CRamp
{
    double fromDb;
    double toDb;
};

TEST_F(Gain, RampsLinearlyOverSixteenSamplesThenHolds)
{
    // The cases cover a cut, a boost crossing 0 dB, a ramp to silence and no change at all.
    for (const CRamp& c : {CRamp{0.0, -6.0}, CRamp{-12.0, 6.0}, CRamp{3.0, -20.0}, CRamp{0.0, -120.0}, CRamp{-6.0, -6.0}})
    {
        SCOPED_TRACE(testing::Message() << c.fromDb << " dB to " << c.toDb << " dB");
        CGain<float, 16> gain;
        gain.SetGain(static_cast<float>(c.fromDb));
        // Reset jumps to the first gain, so the second SetGain ramps from there rather than from
        // the constructed gain.
        gain.Reset();
        gain.SetGain(static_cast<float>(c.toDb));

        const double from = Linear(c.fromDb), to = Linear(c.toDb);
        // Relative 1e-4 of the larger gain, with 1e-7 absolute for the ramp to silence where 'to'
        // is 0.
        const double tolerance = 1e-4 * std::fmax(from, to) + 1e-7;
        float left = 0.f, right = 0.f;
        for (int k = 1; k <= 16; ++k)
        {
            // ProcessStereo scales in place, so the inputs are restored before each sample.
            left = 1.f;
            right = -0.5f;
            gain.ProcessStereo(left, right);
            // The k-th sample lies k/16 along the line; for 0 to -6 dB, sample 8 is 1 + (0.501 -
            // 1) x 8/16, about 0.751.
            const double expected = from + (to - from) * k / 16.0;
            ASSERT_NEAR(left, expected, tolerance) << "sample " << k;
            ASSERT_NEAR(right, -0.5 * expected, tolerance) << "sample " << k;
        }
        // Within one step of the target, and there it stays.
        EXPECT_LE(std::fabs(left - to), std::fabs(to - from) / 16.0 + tolerance);
        // After the ramp the gain must not move at all: each later sample equals the last ramp
        // sample exactly.
        for (int k = 0; k < 100; ++k)
        {
            float l = 1.f, r = 1.f;
            gain.ProcessStereo(l, r);
            ASSERT_EQ(l, left);
        }
        EXPECT_TRUE(gain.IsSettled());
    }
}

TEST_F(Gain, MinusOneHundredTwentyRampsToSilence)
{
    CGain<float, 16> gain;
    // Without Reset the ramp starts from the constructed gain and must reach exactly 0 after 16
    // samples.
    gain.SetGain(-120.f);
    float left = 0.f, right = 0.f;
    for (int k = 0; k < 16; ++k)
    {
        left = 0.8f;
        right = -1.f;
        gain.ProcessStereo(left, right);
    }
    EXPECT_EQ(left, 0.f);
    EXPECT_EQ(right, 0.f);
}

TEST_F(Gain, SameGainAgainDoesNotRamp)
{
    CGain<float, 16> gain;
    gain.SetGain(-6.f);
    gain.Reset();
    // Setting the gain already reached must not start a ramp, so the gain is settled at once.
    gain.SetGain(-6.f);
    EXPECT_TRUE(gain.IsSettled());
    float l = 1.f, r = 1.f;
    gain.ProcessStereo(l, r);
    EXPECT_NEAR(l, Linear(-6.0), 1e-4);
}

TEST_F(Gain, ResetJumpsToTheTargetAndImmediateGainHasNoRamp)
{
    CGain<float, 16> ramped;
    ramped.SetGain(12.f);
    float l = 1.f, r = 1.f;
    ramped.ProcessStereo(l, r);
    // The first ramp sample lies well short of 12 dB (about 3.98); only Reset reaches it on the
    // next sample.
    EXPECT_LT(l, 1.5f);
    ramped.Reset();
    l = r = 1.f;
    ramped.ProcessStereo(l, r);
    EXPECT_NEAR(l, Linear(12.0), 1e-4 * Linear(12.0));

    // A ramp length of 0 applies a new gain on the very next sample.
    CGain<float, 0> immediate;
    immediate.SetGain(-12.f);
    l = 1.f;
    r = 2.f;
    immediate.ProcessStereo(l, r);
    EXPECT_NEAR(l, Linear(-12.0), 1e-4);
    // The right input is 2, so the tolerance doubles with it.
    EXPECT_NEAR(r, 2.0 * Linear(-12.0), 2e-4);
}

// Owners set the gain every sub-block. IsConstant, asked after that, must promise the very gain on
// every sample of that sub-block and the next ones with the same setting, and come true once a
// ramp has run out, also where it stops a step short of the target.
TEST_F(Gain, IsConstantPromisesTheSameGainThroughFurtherSubBlocks)
{
    // The odd pairs and tiny differences such as 3.3 to 3.31 dB give ramps whose steps may stop
    // short of the target.
    const CRamp ramps[] = {{0.0, 0.0},     {0.0, -6.0},   {-6.0, 10.0},  {0.0, 0.1},     {3.3, 3.31},
                           {-119.0, 0.0},  {7.0, -120.0}, {-6.17, 8.86}, {-8.71, 10.02}};
    for (const CRamp& ramp : ramps)
    {
        SCOPED_TRACE(testing::Message() << ramp.fromDb << " to " << ramp.toDb << " dB");
        CGain<float, 16> gain;
        gain.SetGain(static_cast<float>(ramp.fromDb));
        gain.Reset();
        bool constant = false;
        float held = 0.f;
        // Eight sub-blocks of 16 samples are 128 samples, far more than one 16-sample ramp.
        for (int sub = 0; sub < 8; ++sub)
        {
            // Setting the same gain on each sub-block, as owners do, must not restart the ramp.
            gain.SetGain(static_cast<float>(ramp.toDb));
            if (sub == 0 && ramp.fromDb != ramp.toDb)
            {
                EXPECT_FALSE(gain.IsConstant());
            }
            // The first IsConstant that comes true latches, and the gain then is what every later
            // sample must equal exactly.
            if (gain.IsConstant() && !constant)
            {
                constant = true;
                held = gain.GetCurrentGain();
            }
            for (int k = 0; k < 16; ++k)
            {
                float l = 1.f, r = -1.f;
                gain.ProcessStereo(l, r);
                if (constant)
                {
                    ASSERT_EQ(l, held) << "sub-block " << sub << " sample " << k;
                    ASSERT_EQ(r, -held);
                }
            }
        }
        // IsConstant must have come true within the eight sub-blocks.
        EXPECT_TRUE(constant);
    }
}

}  // namespace
