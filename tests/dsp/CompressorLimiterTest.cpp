// The compressor-limiter's static curve, make-up gain, stereo link and release shapes, against
// values worked out from the curve's definition.
#include <cmath>

#include "Sources/Processing/dsp/CompressorLimiter.h"
#include "tests/support/DspTestSupport.h"

namespace {

using dsptest::CDspTest;

// The quadratic-knee curve written out independently: 0 below the knee, a parabola inside it,
// slope s above it.
double Reduction(double x, double threshold, double knee, double s)
{
    if (x > threshold + knee)
        return s * (threshold - x);
    if (x > threshold - knee)
        return (threshold - knee - x) * (threshold - knee - x) * (-0.25 / knee) * s;
    return 0.0;
}

class CompressorLimiterTest : public CDspTest
{
};

TEST_F(CompressorLimiterTest, StaticCurveAcrossTheKnee)
{
    struct Case
    {
        float threshold, ratio, knee;
        bool limiter;
    };
    const Case cases[] = {{-20, 4, 0, false}, {-20, 4, 6, false}, {-12, 2, 12, false}, {-10, 2, 6, true}};
    const float levels[] = {-60, -26, -21, -20, -19, -14, -8, 0, 6};
    for (const Case& c : cases)
    {
        dsp::CCompressorLimiter comp(48000.f);
        comp.SetThreshold(c.threshold);
        comp.SetRatio(c.ratio);
        comp.SetKnee(c.knee);
        comp.SetLimiter(c.limiter);
        const double s = c.limiter ? 1.0 : 1.0 - 1.0 / c.ratio;
        for (float x : levels)
        {
            SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " knee " << c.knee << " level " << x);
            EXPECT_NEAR(comp.ComputeGainReduction(x), Reduction(x, c.threshold, c.knee, s), 1e-4);
            EXPECT_NEAR(comp.GetTransferFunction(x), x + Reduction(x, c.threshold, c.knee, s), 1e-4);
        }
        // A third of the reduction at 0 dB comes back as make-up (0.32 of it).
        const double makeUp = std::pow(10.0, -0.32 * Reduction(0, c.threshold, c.knee, s) / 20.0);
        EXPECT_NEAR(comp.GetMakeUpGain(), makeUp, makeUp * 1e-3);
    }
}

TEST_F(CompressorLimiterTest, KneeEdgesAndTheLimiterFlatTop)
{
    dsp::CCompressorLimiter comp(44100.f);
    comp.SetThreshold(-20.f);
    comp.SetRatio(4.f);
    comp.SetKnee(0.f);
    EXPECT_EQ(comp.ComputeGainReduction(-20.f), 0.f);
    EXPECT_NEAR(comp.ComputeGainReduction(-19.f), -0.75f, 1e-6);
    EXPECT_NEAR(comp.GetMakeUpGain(), std::pow(10.0, 4.8 / 20.0), 1e-3);  // -15 dB at 0 dB, +4.8 back
    comp.SetKnee(6.f);
    EXPECT_EQ(comp.ComputeGainReduction(-26.f), 0.f);
    EXPECT_NEAR(comp.ComputeGainReduction(-20.f), -1.5f * 0.75f, 1e-6);
    comp.SetRatio(2.f);
    comp.SetLimiter(true);
    for (float x : {-10.f, 0.f, 10.f})
        EXPECT_NEAR(comp.GetTransferFunction(x), -20.f, 1e-5);
}

TEST_F(CompressorLimiterTest, TheLouderSideChainChannelCompressesBoth)
{
    dsp::CCompressorLimiter comp(48000.f);
    comp.SetThreshold(-20.f);
    comp.SetRatio(4.f);
    comp.SetKnee(0.f);
    comp.SetAttack(0.f);
    comp.SetRelease(0.f, false);
    comp.Reset();
    float r = 0.f, left = 0.f, right = 0.f;
    for (int i = 0; i < 4800; ++i)
    {
        left = right = 0.1f;
        r = comp.ProcessStereo(left, right, 0.01f, 1.f);  // right side chain at 0 dB (+3 detector offset)
    }
    EXPECT_NEAR(r, 0.75f * (-20.f - 3.f), 0.01f);
    EXPECT_EQ(left, right);
    const double g = std::pow(10.0, r / 20.0) * comp.GetMakeUpGain();
    EXPECT_NEAR(left, 0.1 * g, 1e-4);
}

TEST_F(CompressorLimiterTest, SilenceGivesOnlyTheMakeUpGain)
{
    dsp::CCompressorLimiter comp(44100.f);
    comp.SetThreshold(-20.f);
    comp.SetRatio(4.f);
    comp.SetKnee(6.f);
    comp.Reset();
    float left = 0.f, right = 0.f;
    EXPECT_EQ(comp.ProcessStereo(left, right, 0.f, 0.f), 0.f);
    float l = 0.25f, r = -0.25f;
    comp.ProcessStereo(l, r, 0.f, 0.f);
    EXPECT_FLOAT_EQ(l, 0.25f * comp.GetMakeUpGain());
    EXPECT_FLOAT_EQ(r, -0.25f * comp.GetMakeUpGain());
}

TEST_F(CompressorLimiterTest, LinearReleaseFalls40dBInTwiceTheReleaseTime)
{
    const float rate = 44100.f;
    dsp::CCompressorLimiter comp(rate);
    comp.SetThreshold(-60.f);
    comp.SetRatio(2.f);  // slope 0.5: the reduction follows the level at half its size
    comp.SetKnee(0.f);
    comp.SetAttack(0.f);
    comp.SetRelease(50.f, true);
    comp.Reset();
    float l, r, reduction = 0.f;
    for (int i = 0; i < 2000; ++i)
    {
        l = r = 0.f;
        reduction = comp.ProcessStereo(l, r, 1.f, 1.f);
    }
    const float loud = reduction;  // level 3 dB: 0.5 * (-60 - 3)
    EXPECT_NEAR(loud, -31.5f, 0.01f);
    // Side chain falls silent; the level slides down by 40 dB per 100 ms, the reduction by half.
    const int samples = 2205;  // 50 ms
    for (int i = 0; i < samples; ++i)
    {
        l = r = 0.f;
        reduction = comp.ProcessStereo(l, r, 0.f, 0.f);
    }
    EXPECT_NEAR(reduction - loud, 0.5 * 20.0, 0.05);
    const double perSample = 40.0 / (0.1 * rate);
    EXPECT_NEAR(perSample, 0.0091, 1e-4);
}

}  // namespace
