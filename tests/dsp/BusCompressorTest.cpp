// The bus compressor's level, static curve, range floor and followers, against a double-precision
// model written from their definitions.
#include <cmath>
#include <limits>
#include <vector>

#include "Sources/Processing/dsp/BusCompressor.h"
#include "tests/support/DspTestSupport.h"

namespace {

using dsptest::CDspTest;

constexpr double RATE = 48000.0;
// FastLog2 and FastPow2 stay within 0.001 dB of the exact conversions.
constexpr double DB_TOLERANCE = 0.003;

struct CSettings
{
    double threshold, ratio, knee;
};

// 0 below the knee, a parabola through it, the ratio's slope above it.
double Reduction(const CSettings& s, double level)
{
    const double slope = 1.0 - 1.0 / s.ratio;
    if (level > s.threshold + s.knee)
        return (s.threshold - level) * slope;
    if (level > s.threshold - s.knee)
    {
        const double d = s.threshold - s.knee - level;
        return d * d * slope * (-0.25 / s.knee);
    }
    return 0.0;
}

double Level(double left, double right)
{
    const double sum = std::fabs(left) + std::fabs(right);
    return sum > 0.0 ? 20.0 * std::log10(sum) - 6.0 : -546.0;
}

// The followers keep their coefficients in single precision; near 1 that rounding alone shifts a
// long time constant by a fraction of a percent, so the model uses the rounded value.
double Coefficient(double ms)
{
    return ms > 0.0 ? static_cast<float>(std::exp(-1.0 / (ms * 0.001 * RATE))) : 0.0;
}

// One-pole follower on the reduction (positive dB): attack while rising, release while falling.
struct CFollower
{
    double attack, release, state = 0.0;
    double Step(double target)
    {
        const double c = target > state ? attack : release;
        state = (state - target) * c + target;
        return state;
    }
};

void Configure(dsp::CBusCompressor& comp, const CSettings& s, double attackMs, double releaseMs)
{
    comp.SetThreshold(static_cast<float>(s.threshold));
    comp.SetRatio(static_cast<float>(s.ratio));
    comp.SetKnee(static_cast<float>(s.knee));
    comp.SetRange(-1000.f);
    comp.SetAttack(static_cast<float>(attackMs));
    comp.SetRelease(static_cast<float>(releaseMs));
}

class BusCompressorTest : public CDspTest
{
};

TEST_F(BusCompressorTest, StaticCurveThroughTheKnee)
{
    const CSettings cases[] = {{-10, 4, 0}, {-14.81, 4, 2}, {-20, 1.5, 15}, {-1.55, 10, 0.5}, {-24.77, 3, 4}};
    const double levels[] = {-60, -36, -25, -21, -16.81, -14.81, -12.81, -10, -5, -3, -2, 0, 6};
    for (const CSettings& s : cases)
    {
        dsp::CBusCompressor comp(44100.f);
        comp.SetThreshold(static_cast<float>(s.threshold));
        comp.SetRatio(static_cast<float>(s.ratio));
        comp.SetKnee(static_cast<float>(s.knee));
        comp.SetRange(-6.f);  // the curve ignores the floor
        for (double x : levels)
        {
            SCOPED_TRACE(testing::Message() << "threshold " << s.threshold << " knee " << s.knee << " level " << x);
            EXPECT_NEAR(comp.ComputeGainReduction(static_cast<float>(x)), Reduction(s, x), 1e-4);
            EXPECT_NEAR(comp.GetTransferFunction(static_cast<float>(x)), x + Reduction(s, x), 1e-4);
        }
    }
    dsp::CBusCompressor comp(44100.f);
    comp.SetThreshold(-10.f);
    comp.SetRatio(4.f);
    comp.SetKnee(0.f);
    EXPECT_FLOAT_EQ(comp.ComputeGainReduction(0.f), -7.5f);
    EXPECT_EQ(comp.ComputeGainReduction(-10.f), 0.f);
}

// With a knee of 0, ratio 2 and an instant follower, the reduction is half the distance from the
// threshold, which shows the detected level: 20 log10(|L| + |R|) - 6 dB, no smoothing.
TEST_F(BusCompressorTest, LevelIsThePeakSumLessSixDecibels)
{
    const CSettings s{-200, 2, 0};
    dsp::CBusCompressor comp(static_cast<float>(RATE));
    Configure(comp, s, 0, 0);
    const float pairs[][2] = {{0.5f, 0.5f}, {1.f, 1.f}, {0.25f, -0.75f}, {-0.1f, 0.f}, {1e-3f, 1e-3f}, {4.f, 4.f}};
    for (const auto& p : pairs)
    {
        float left = 0.3f, right = -0.2f;
        const double reduction = comp.ProcessStereo(left, right, p[0], p[1]);
        const double level = Level(p[0], p[1]);
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << " level " << level);
        EXPECT_NEAR(reduction, (s.threshold - level) * 0.5, DB_TOLERANCE);
        EXPECT_NEAR(20.0 * std::log10(left / 0.3), reduction, DB_TOLERANCE);
        EXPECT_NEAR(right / left, -0.2 / 0.3, 1e-6);  // one gain for both channels
    }
    EXPECT_NEAR(Level(0.5, 0.5), -6.0, 1e-12);
    EXPECT_NEAR(Level(1, 1), 0.0206, 1e-4);

    // Silence reads -546 dB: seen only through a threshold further down.
    const CSettings deep{-700, 1.25, 0};
    Configure(comp, deep, 0, 0);
    float left = 0.f, right = 0.f;
    EXPECT_NEAR(comp.ProcessStereo(left, right, 0.f, -0.f), (-700.0 + 546.0) * 0.2, 1e-3);
}

TEST_F(BusCompressorTest, RangeFloorsTheAppliedReduction)
{
    struct Case
    {
        float range;
        double applied;
    };
    const CSettings s{-10, 4, 0};
    // Side chain (1, 1): level 0.0206 dB, static reduction -7.515 dB.
    const double curve = Reduction(s, Level(1, 1));
    const Case cases[] = {{-6.f, -6.0}, {-28.f, curve}, {0.f, 0.0}, {-7.5f, -7.5}};
    for (const Case& c : cases)
    {
        dsp::CBusCompressor comp(static_cast<float>(RATE));
    Configure(comp, s, 0, 0);
        comp.SetRange(c.range);
        EXPECT_FLOAT_EQ(comp.GetRange(), c.range);
        float left = 0.5f, right = 0.25f;
        const float reduction = comp.ProcessStereo(left, right, 1.f, 1.f);
        EXPECT_NEAR(reduction, c.applied, DB_TOLERANCE) << "range " << c.range;
        EXPECT_NEAR(20.0 * std::log10(left / 0.5), c.applied, DB_TOLERANCE);
        EXPECT_NEAR(comp.GetTransferFunction(0.f), -7.5f, 1e-5);
    }
}

TEST_F(BusCompressorTest, ReductionsFrom120DecibelsSilence)
{
    const CSettings s{-200, 10, 0};
    dsp::CBusCompressor comp(static_cast<float>(RATE));
    Configure(comp, s, 0, 0);
    comp.SetRange(-300.f);
    float left = 0.5f, right = -0.5f;
    const float reduction = comp.ProcessStereo(left, right, 1.f, 1.f);
    EXPECT_NEAR(reduction, Reduction(s, Level(1, 1)), 1e-3);
    EXPECT_EQ(left, 0.f);
    EXPECT_EQ(right, 0.f);
}

// A burst and the silence after it, sample by sample against one-pole followers on the reduction:
// the manual follower, and the automatic release's mean of a fast (attack, 15 ms) and a slow
// (15 times the attack, 5000 ms) follower.
TEST_F(BusCompressorTest, FollowersMatchOnePolesOnTheReduction)
{
    struct Case
    {
        double attackMs, releaseMs;  // release -1: automatic
    };
    const CSettings s{-30, 4, 2};
    const Case cases[] = {{10, 100}, {0.05, 2000}, {5, -1}, {0.02, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "attack " << c.attackMs << " release " << c.releaseMs);
        dsp::CBusCompressor comp(static_cast<float>(RATE));
    Configure(comp, s, c.attackMs, c.releaseMs);
        EXPECT_EQ(comp.IsAutoRelease(), c.releaseMs == -1);
        CFollower manual{Coefficient(c.attackMs), Coefficient(c.releaseMs)};
        CFollower fast{Coefficient(c.attackMs), Coefficient(15)};
        CFollower slow{Coefficient(15 * c.attackMs), Coefficient(5000)};
        double worst = 0.0;
        for (int n = 0; n < 48000; ++n)
        {
            // 0.3 s at two loudnesses, then silence.
            const float side = n < 7200 ? 0.5f : (n < 14400 ? 0.1f : 0.f);
            const double p = -Reduction(s, Level(side, side));
            const double h = c.releaseMs == -1 ? (fast.Step(p) + slow.Step(p)) * 0.5 : manual.Step(p);
            float left = 1.f, right = 1.f;
            const float reduction = comp.ProcessStereo(left, right, side, side);
            worst = std::fmax(worst, std::fabs(reduction + h));
            if (n == 480 || n == 7199 || n == 20000)
            {
                EXPECT_GT(h, 0.5) << n;  // the comparison is made while compressing
            }
        }
        // Single-precision steps drift by a few thousandths of a dB over a second; a time
        // constant off by 1 % would be ten times that.
        EXPECT_LT(worst, 0.01);
    }
}

TEST_F(BusCompressorTest, ReleaseSettingsKeepTheManualTime)
{
    const CSettings s{-30, 2, 1};
    dsp::CBusCompressor comp(static_cast<float>(RATE));
    Configure(comp, s, 0, 100);
    comp.SetRelease(-1.f);
    EXPECT_TRUE(comp.IsAutoRelease());
    comp.SetRelease(200.f);
    EXPECT_FALSE(comp.IsAutoRelease());
    EXPECT_FLOAT_EQ(comp.GetManualRelease(), 200.f);
    comp.SetRelease(-1.f);
    EXPECT_TRUE(comp.IsAutoRelease());
    EXPECT_FLOAT_EQ(comp.GetManualRelease(), 200.f);
    comp.SetRelease(0.f);  // manual again, with the time kept
    EXPECT_FALSE(comp.IsAutoRelease());

    // 200 ms after the side chain falls silent the reduction has fallen to 1/e.
    float left = 0.f, right = 0.f, held = 0.f, reduction = 0.f;
    for (int n = 0; n < 4800; ++n)
        held = comp.ProcessStereo(left, right, 0.5f, 0.5f);
    for (int n = 0; n < 9600; ++n)
        reduction = comp.ProcessStereo(left, right, 0.f, 0.f);
    EXPECT_NEAR(reduction, held * std::pow(Coefficient(200), 9600), 1e-4);
    EXPECT_NEAR(reduction, held * std::exp(-1.0), 0.01);
}

TEST_F(BusCompressorTest, SampleRateAndResetClearTheFollowers)
{
    const CSettings s{-30, 4, 2};
    dsp::CBusCompressor comp(static_cast<float>(RATE));
    Configure(comp, s, 10, 100);
    float left = 0.f, right = 0.f;
    for (int n = 0; n < 4800; ++n)
        comp.ProcessStereo(left, right, 0.5f, 0.5f);
    comp.Reset();
    EXPECT_EQ(comp.ProcessStereo(left, right, 0.f, 0.f), 0.f);

    for (int n = 0; n < 4800; ++n)
        comp.ProcessStereo(left, right, 0.5f, 0.5f);
    comp.SetSampleRate(96000.f);
    EXPECT_EQ(comp.ProcessStereo(left, right, 0.f, 0.f), 0.f);
    // The 10 ms attack now takes 960 samples to reach 1 - 1/e of the target.
    const double target = Reduction(s, Level(0.5, 0.5));
    float reduction = 0.f;
    for (int n = 0; n < 960; ++n)
        reduction = comp.ProcessStereo(left, right, 0.5f, 0.5f);
    EXPECT_NEAR(reduction, target * (1.0 - std::exp(-1.0)), 0.01);
}

TEST_F(BusCompressorTest, TheSamplesAreTheirOwnSideChainByDefault)
{
    const CSettings s{-20, 4, 2};
    dsp::CBusCompressor a(static_cast<float>(RATE)), b(static_cast<float>(RATE));
        Configure(a, s, 1, 100);
        Configure(b, s, 1, 100);
    for (int n = 0; n < 2000; ++n)
    {
        const float x = 0.8f * static_cast<float>(std::sin(0.01 * n)), y = 0.3f * static_cast<float>(std::cos(0.02 * n));
        float l1 = x, r1 = y, l2 = x, r2 = y;
        ASSERT_EQ(a.ProcessStereo(l1, r1), b.ProcessStereo(l2, r2, x, y));
        ASSERT_EQ(l1, l2);
        ASSERT_EQ(r1, r2);
    }
}

// The four-at-a-time forms give the per-sample results bit for bit, on music-like side chains
// and on the awkward values: zeros of both signs, denormals, infinities, NaN, huge and tiny pairs.
TEST_F(BusCompressorTest, QuadFormsMatchSampleBySample)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float odd[] = {0.f, -0.f, 1e-45f, -1e-40f, 1.17549435e-38f, inf, -inf, nan, 3e38f, -3e38f, 1e-30f, 0.5f, -1.f, 8.f};
    const CSettings s{-25, 3, 4};
    for (float release : {150.f, -1.f})
    {
        dsp::CBusCompressor a(static_cast<float>(RATE)), b(static_cast<float>(RATE));
        Configure(a, s, 2, release);
        Configure(b, s, 2, release);
        a.SetRange(-12.f);
        b.SetRange(-12.f);
        std::vector<float> sideL(67), sideR(67), targets(67), gains(67);
        for (int block = 0; block < 300; ++block)
        {
            for (int k = 0; k < 67; ++k)
            {
                const double t = block * 67 + k;
                sideL[k] = static_cast<float>(0.9 * std::sin(0.003 * t) * std::sin(0.05 * t));
                sideR[k] = k == 7 ? 0.f : static_cast<float>(0.4 * std::cos(0.07 * t));
            }
            if (block < 14 * 14)
            {
                sideL[5] = odd[block % 14];
                sideR[5] = odd[block / 14];
            }
            b.ComputeTargets(sideL.data(), sideR.data(), targets.data(), 67);
            for (int k = 0; k < 67; ++k)
                targets[k] = b.Follow(targets[k]);
            dsp::CBusCompressor::GainsOf(targets.data(), gains.data(), 67);
            for (int k = 0; k < 67; ++k)
            {
                float l = 1.f, r = 1.f;
                ASSERT_EQ(a.ProcessStereo(l, r, sideL[k], sideR[k]), -targets[k]) << block << ":" << k;
                ASSERT_EQ(l, gains[k]) << block << ":" << k;
            }
        }
    }
    // Reductions outside the followers' range take the scalar form.
    const float h[] = {0.f, -0.f, 119.99f, 120.f, 500.f, -3.f, nan, 19.5f, 1e-20f};
    float quad[9];
    dsp::CBusCompressor::GainsOf(h, quad, 9);
    for (int i = 0; i < 9; ++i)
    {
        const float scalar = dsp::CBusCompressor::GainOf(h[i]);
        EXPECT_TRUE(quad[i] == scalar || (quad[i] != quad[i] && scalar != scalar)) << h[i];
    }
}

}  // namespace
