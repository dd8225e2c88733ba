// Time constants of the followers and the RMS detector, measured from step responses.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/RmsDetector.h"

namespace
{

using dsptest::CDspTest;
using namespace TesselDSP;

using Follower = CDspTest;
using RmsDetector = CDspTest;

// Samples until a one-pole step response starting at 'from' first gets within 1/e of 'to'.
template <typename Step>
int SamplesToOneTimeConstant(Step step, float from, float to)
{
    // The level one time constant into the step: from + (to - from)(1 - 1/e), written as to +
    // (from - to)/e; for a rise from 0 to 1 that is about 0.632, for a fall from 1 to 0 about
    // 0.368.
    const double threshold = to + (from - to) * std::exp(-1.0);
    // The search gives up after ten million samples and returns -1, which then fails the caller's
    // EXPECT_NEAR instead of matching.
    for (int n = 1; n < 10000000; ++n)
    {
        // The follower keeps its state across calls, so the caller must already have it settled at
        // 'from'; each call feeds the target once.
        const double v = step(to);
        // A rise must reach the threshold from below and a fall from above; n counts the crossing
        // sample itself, so a response that crosses on its first output reports 1.
        if (from < to ? v >= threshold : v <= threshold)
            return n;
    }
    return -1;
}

struct CTimes
{
    float rate;
    float attackMs;
    float releaseMs;
};

TEST_F(Follower, OnePoleAttackAndReleaseTimeConstants)
{
    // The last case has a release shorter than the attack, so each time is checked on its own
    // rather than as a pair in one order.
    for (const CTimes& c : {CTimes{48000.f, 10.f, 100.f}, CTimes{44100.f, 1.f, 50.f}, CTimes{96000.f, 30.f, 5.f}})
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, attack " << c.attackMs << " ms, release " << c.releaseMs << " ms");
        CEnvelopeFollower<float, false> follower(c.rate);
        follower.SetAttack(c.attackMs);
        follower.SetRelease(c.releaseMs);
        auto step = [&](float target) { return follower.Process(target); };
        // Expected counts are ms x rate / 1000, e.g. 10 ms at 48 kHz is 480 samples; the tolerance
        // is one sample plus 0.1 %.
        const double attack = c.attackMs * c.rate / 1000.0, release = c.releaseMs * c.rate / 1000.0;
        EXPECT_NEAR(SamplesToOneTimeConstant(step, 0.f, 1.f), attack, 1.0 + 1e-3 * attack);
        // Twenty attack time constants leave a residue of about e^-20, so the release is measured
        // from a state at 1; for 30 ms at 96 kHz this loop runs 57600 samples.
        for (int n = 0; n < 20 * c.attackMs * c.rate / 1000.f; ++n)
            follower.Process(1.f);
        EXPECT_NEAR(SamplesToOneTimeConstant(step, 1.f, 0.f), release, 1.0 + 1e-3 * release);
    }
}

TEST_F(Follower, SampleRateChangeKeepsTimesInMillisecondsAndClearsTheState)
{
    CEnvelopeFollower<float, false> follower(48000.f);
    follower.SetAttack(10.f);
    follower.SetRelease(20.f);
    follower.SetState(5.f);
    // The rate change must keep 10 ms and drop the state of 5, so the rise starts from 0 and takes
    // 10 x 96000 / 1000 = 960 samples.
    follower.SetSampleRate(96000.f);
    EXPECT_EQ(follower.GetState(), 0.f);
    EXPECT_NEAR(SamplesToOneTimeConstant([&](float t) { return follower.Process(t); }, 0.f, 1.f), 960.0, 1.0);
}

TEST_F(Follower, ZeroTimesFollowAtOnce)
{
    CEnvelopeFollower<float, false> onePole(48000.f);
    CEnvelopeFollower<float, true> linear(48000.f);
    onePole.SetAttack(0.f);
    // A negative release must act like zero, as the falling targets below show.
    onePole.SetRelease(-5.f);
    linear.SetSampleRate(48000.f);
    linear.SetAttack(0.f);
    linear.SetRelease(0.f);
    // The targets repeat a value and jump both ways; exact equality means no smoothing at all.
    for (float target : {3.f, -60.f, 12.5f, 12.5f, -0.25f})
    {
        EXPECT_EQ(onePole.Process(target), target);
        EXPECT_EQ(linear.Process(target), target);
    }
}

TEST_F(Follower, LinearSlewsFortyDecibelsPerSetTime)
{
    CEnvelopeFollower<float, true> follower(48000.f);
    follower.SetAttack(10.f);
    follower.SetRelease(10.f);
    // This follower works in dB: 40 dB per 10 ms is 40 dB per 480 samples at 48 kHz.
    follower.SetState(-100.f);

    // Upward: 40 dB in 480 samples, then it stops exactly at the target.
    float level = 0.f;
    // After 480 samples from -100 dB the level should be -100 + 40 = -60 dB.
    for (int n = 0; n < 480; ++n)
        level = follower.Process(0.f);
    EXPECT_NEAR(level, -60.f, 2e-3);
    // The remaining 60 dB need 720 samples; exact equality afterwards shows it stops at the target
    // without overshoot.
    for (int n = 0; n < 2000; ++n)
        level = follower.Process(0.f);
    EXPECT_EQ(level, 0.f);

    // Downward: 40/480 dB per sample.
    float previous = level;
    // 240 samples at 1/12 dB each fall 20 dB, from 0 to -20 dB.
    for (int n = 0; n < 240; ++n)
    {
        level = follower.Process(-100.f);
        ASSERT_NEAR(previous - level, 40.0 / 480.0, 1e-4) << n;
        previous = level;
    }
    EXPECT_NEAR(level, -20.f, 1e-3);
}

TEST_F(RmsDetector, StepReachesOneTimeConstantAfterTheWindow)
{
    for (const CTimes& c : {CTimes{48000.f, 2.f, 0.f}, CTimes{44100.f, 300.f, 0.f}, CTimes{96000.f, 5.f, 0.f}})
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, window " << c.attackMs << " ms");
        CRmsDetector<float> detector(c.rate);
        detector.SetWindow(c.attackMs);
        // Power 1 - 1/e of full scale, in dB.
        const double threshold = 10.0 * std::log10(1.0 - std::exp(-1.0));
        int n = 1;
        while (detector.Process(1.f) < threshold)
            ++n;
        // Long windows: a float coefficient close to 1 holds 1 - c to about 0.1 %.
        const double samples = c.attackMs * c.rate / 1000.0;
        EXPECT_NEAR(n, samples, 1.0 + 1e-3 * samples);
    }
}

TEST_F(RmsDetector, SineLevelSilenceAndNoWindow)
{
    CRmsDetector<float> detector(48000.f);
    detector.SetWindow(300.f);
    float level = 0.f;
    for (int n = 0; n < 96000; ++n)
        level = detector.Process(static_cast<float>(std::sin(2.0 * dsptest::PI * 1000.0 * n / 48000.0)));
    // 96000 samples are two seconds, more than six 300 ms windows, so the mean square has settled
    // at 1/2, about -3.01 dB.
    EXPECT_NEAR(level, 10.0 * std::log10(0.5), 0.01);  // a full-scale sine: power 1/2

    detector.Reset();
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(detector.Process(0.f), -270.f);

    // Without a window each sample is its own level.
    detector.SetWindow(0.f);
    for (float x : {0.5f, -0.25f, 1.f, 0.01f})
        EXPECT_NEAR(detector.Process(x), 20.0 * std::log10(std::fabs(x)), 2e-3) << x;

    // A rate change keeps the window in milliseconds.
    detector.SetWindow(2.f);
    detector.SetSampleRate(96000.f);
    EXPECT_EQ(detector.GetMeanSquare(), 0.f);
    int n = 1;
    while (detector.Process(1.f) < 10.0 * std::log10(1.0 - std::exp(-1.0)))
        ++n;
    // 2 ms at 96 kHz is 192 samples, and GetMeanSquare is 0 after the rate change, so the count
    // starts from silence.
    EXPECT_NEAR(n, 192, 1);
}

}  // namespace
