// The tube stage against a double-precision model written from its definition: sample by sample
// for DC, square and sine inputs, its harmonic pattern measured with an FFT, the arctangent
// approximation, and where a steady input settles ahead of the DC blocker.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "TesselDSP/Distortion/TubeDrive.h"
#include "tests/support/ReferenceModels.h"

namespace
{

using dsptest::CDspTest;
using dsptest::PI;
using TesselDSP::CTubeDrive;

using TubeDrive = CDspTest;

// The stage in double: the arctangent polynomial, the envelope-driven bias, the shaper, bias
// removal, DC blocker, one-pole low-pass at 17 kHz, and exact dB gains.
class CTubeModel
{
public:
    CTubeModel(double fs, double gainDb)
        : r(1.0 - 126.0 / fs), p(std::exp(-2.0 * PI * 17000.0 / fs)), attack(std::exp(-1.0 / (0.037 * fs))),
          release(std::exp(-1.0 / (0.010 * fs))), pre(std::pow(10.0, gainDb / 20.0)), post(1.0 / pre)
    {
    }

    static double Atan(double x)
    {
        const double a = std::fabs(x);
        const double z = std::min(a, 1.0 / a);
        const double v = 0.7853981852531433 * z - (z * 0.06629999727010727 + 0.24469999969005585) * ((z - 1.0) * z);
        const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
        return a < 1.0 ? s * v : s * (1.5707963705062866 - v);
    }
    static double Shape(double x) { return x < 0 ? Atan(x) : Atan(3.0 * x) / 3.0; }

    void AimBias(double target)
    {
        step = (target - bias) / 1024.0;
        settled = step == 0.0;
        lower = target - std::fabs(step);
        upper = target + std::fabs(step);
    }

    // Ahead of the DC blocker, as the note concerns.
    double Saturated(double x, int c)
    {
        x *= pre;
        const double a = std::fabs(x);
        envelope[c] = (envelope[c] - a) * (a > envelope[c] ? attack : release) + a;
        const double b = bias - 0.67 * envelope[c];
        return Shape(x + b) - Atan(b);
    }

    void Process(double& left, double& right)
    {
        if (!settled)
        {
            bias += step;
            settled = lower < bias && bias < upper;
        }
        double* x[2] = {&left, &right};
        for (int c = 0; c < 2; ++c)
        {
            const double s = Saturated(*x[c], c);
            const double y = s - x1[c] + r * y1[c];
            x1[c] = s;
            y1[c] = y;
            const double l = (1.0 - p) * y + lp[c];
            lp[c] = p * l;
            *x[c] = l * post;
        }
    }

private:
    double r, p, attack, release, pre, post;
    double envelope[2] = {}, x1[2] = {}, y1[2] = {}, lp[2] = {};
    double bias = 0.0, step = 0.0, lower = 0.0, upper = 0.0;
    bool settled = true;
};

enum class ESignal
{
    kDc,
    kNegativeDc,
    kSquare,
    kSine
};

double Signal(ESignal kind, double amplitude, int n, double fs)
{
    switch (kind)
    {
    case ESignal::kDc:
        return amplitude;
    case ESignal::kNegativeDc:
        return -amplitude;
    case ESignal::kSquare:
        return std::fmod(n * 1000.0 / fs, 1.0) < 0.5 ? amplitude : -amplitude;
    default:
        return amplitude * std::sin(2.0 * PI * 997.0 * n / fs);
    }
}

TEST_F(TubeDrive, FastAtanStaysWithinItsErrorBound)
{
    EXPECT_EQ(CTubeDrive<float>::FastAtan(1.f), 0.78539818f);
    EXPECT_EQ(CTubeDrive<float>::FastAtan(-1.f), -0.78539818f);
    EXPECT_EQ(CTubeDrive<float>::FastAtan(0.f), 0.f);
    EXPECT_NEAR(CTubeDrive<float>::FastAtan(1e6f), 1.5707964, 2e-6);
    double worst = 0.0;
    for (double x = -50.0; x <= 50.0; x += 0.001)
    {
        const float f = static_cast<float>(x);
        worst = std::max(worst, std::fabs(CTubeDrive<float>::FastAtan(f) - std::atan(static_cast<double>(f))));
        ASSERT_EQ(CTubeDrive<float>::FastAtan(-f), -CTubeDrive<float>::FastAtan(f));  // odd
    }
    EXPECT_LT(worst, 0.0016);
    EXPECT_GT(worst, 0.001);  // it is an approximation, not atan itself
}

// The curves as defined, step by step in single precision: a sign factor s times the polynomial
// (or its reflection), and the shaper's multiply, arctangent, multiply.
float LiteralFastAtan(float x)
{
    const float s = x > 0.f ? 1.f : (x < 0.f ? -1.f : 0.f);
    const float a = std::fabs(x);
    const float z = std::fmin(1.f / a, a);
    const float r = 0.78539818f * z - (z * 0.0663f + 0.2447f) * ((z - 1.f) * z);
    return a < 1.f ? s * r : s * (1.57079637f - r);
}

float LiteralShape(float x)
{
    x = x < 0.f ? x * 1.f : x * 3.f;
    x = LiteralFastAtan(x);
    return x < 0.f ? x * 1.f : x * 0.33333334f;
}

// The sign-branching forms give the same bits as the definition, zeros, infinities, denormals
// and NaN included, with and without flush-to-zero.
TEST_F(TubeDrive, CurvesMatchTheirDefinitionBitForBit)
{
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values = {0.f, -0.f, 1.f, -1.f, 1e-40f, -1e-40f, 1.2e-38f, -1.2e-38f, 0.99999994f,
                                 -0.99999994f, 1.0000001f, 0.33333334f, 1e30f, -1e30f, 3e38f, -3e38f, inf, -inf};
    for (double x = -40.0; x <= 40.0; x += 0.00731)
        values.push_back(static_cast<float>(x));
    const auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (unsigned csr : {_mm_getcsr(), _mm_getcsr() | 0x8040u})
    {
        dsptest::CScopedMxcsr restore;
        _mm_setcsr(csr);
        for (float x : values)
        {
            ASSERT_TRUE(same(CTubeDrive<float>::FastAtan(x), LiteralFastAtan(x))) << x << " csr " << csr;
            ASSERT_TRUE(same(CTubeDrive<float>::Shape(x), LiteralShape(x))) << x << " csr " << csr;
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(CTubeDrive<float>::FastAtan(nan)));
    EXPECT_TRUE(std::isnan(CTubeDrive<float>::Shape(nan)));
}

TEST_F(TubeDrive, ConstructionValuesFollowTheRate)
{
    CTubeDrive<float> drive(44100.f);
    EXPECT_FLOAT_EQ(drive.GetDcBlockerCoefficient(), 0.99714285f);
    EXPECT_EQ(drive.GetPreGain(), 0.2511863708496094f);  // -12 dB and +12 dB through the fast power
    EXPECT_EQ(drive.GetPostGain(), 3.9810791015625f);
    EXPECT_EQ(drive.GetLowPass().GetType(), 0);
    EXPECT_EQ(drive.GetLowPass().GetFrequency(), 17000.f);

    drive.SetDriveGain(6.f);
    drive.SetSampleRate(96000.f);  // keeps the gains
    EXPECT_FLOAT_EQ(drive.GetDcBlockerCoefficient(), 1.f - 126.f / 96000.f);
    EXPECT_NEAR(drive.GetPreGain() * drive.GetPostGain(), 1.0, 1e-4);
    EXPECT_NEAR(drive.GetPreGain(), std::pow(10.0, 6.0 / 20.0), 1e-4);
}

// Every sample of DC, square and sine inputs at several gains, with and without the bias, at two
// rates (the second reached through SetSampleRate), against the model.
TEST_F(TubeDrive, FollowsTheModelSampleBySample)
{
    struct Case
    {
        ESignal signal;
        double amplitude;
        float gainDb;
        bool bias;
        float rate;
    };
    const Case cases[] = {
        {ESignal::kDc, 0.8, -12.f, false, 48000.f},       {ESignal::kNegativeDc, 0.8, 0.f, true, 48000.f},
        {ESignal::kSquare, 0.7, 0.f, false, 48000.f},     {ESignal::kSquare, 0.7, 10.3352203f, true, 44100.f},
        {ESignal::kSine, 1.0, 10.3352203f, false, 48000.f}, {ESignal::kSine, 0.3, -5.f, true, 96000.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "signal " << static_cast<int>(c.signal) << " gain " << c.gainDb << " bias "
                                        << c.bias << " rate " << c.rate);
        CTubeDrive<float> drive(44100.f);
        drive.SetSampleRate(c.rate);
        drive.Reset();
        drive.SetDriveGain(c.gainDb);
        CTubeModel model(c.rate, c.gainDb);
        if (c.bias)
        {
            drive.AimBias(-0.33333334f);
            model.AimBias(-0.33333334);
        }
        double worst = 0.0;
        for (int n = 0; n < 9600; ++n)
        {
            const float x = static_cast<float>(Signal(c.signal, c.amplitude, n, c.rate));
            float l = x, r = 0.5f * x;
            double ml = x, mr = 0.5f * x;
            drive.ProcessStereo(l, r);
            model.Process(ml, mr);
            worst = std::max({worst, std::fabs(l - ml) / (1.0 + std::fabs(ml)), std::fabs(r - mr) / (1.0 + std::fabs(mr))});
        }
        EXPECT_LT(worst, 1e-4);
    }
}

// Aimed once, the bias stops within one step of its target after 1024 samples.
TEST_F(TubeDrive, BiasRampTakes1024Samples)
{
    CTubeDrive<float> drive(48000.f);
    drive.AimBias(-0.33333334f);
    float l = 0.f, r = 0.f;
    int samples = 0;
    while (!drive.IsBiasSettled() && samples < 2000)
    {
        drive.ProcessStereo(l, r);
        ++samples;
    }
    // Float steps may land inside the stopping window one sample early.
    EXPECT_GE(samples, 1023);
    EXPECT_LE(samples, 1024);
    EXPECT_NEAR(drive.GetBias(), -1.0 / 3.0, 0.33333334 / 1024);
}

// The shaper alone saturates at pi/6 and -pi/2. The stage then takes the bias's own curve back
// out, so ahead of the DC blocker a steady large input settles near pi/6 + pi/2 (positive) and
// near 0 (negative), the bias following the envelope to -0.67 of the level.
TEST_F(TubeDrive, SteadyLargeInputAheadOfTheDcBlocker)
{
    EXPECT_NEAR(CTubeDrive<float>::Shape(1e4f), PI / 6.0, 2e-4);
    EXPECT_NEAR(CTubeDrive<float>::Shape(-1e4f), -PI / 2.0, 2e-4);
    // Slope about 1 at 0 on both sides (the approximation's own slope there is 1.03).
    EXPECT_NEAR(CTubeDrive<float>::Shape(1e-3f) / 1e-3, 1.0, 0.035);
    EXPECT_NEAR(CTubeDrive<float>::Shape(-1e-3f) / -1e-3, 1.0, 0.035);

    struct Case
    {
        float input;
        double expected;  // ahead of the blocker
    };
    for (const Case& c : {Case{1e4f, PI / 6.0 + PI / 2.0}, Case{-1e4f, 0.0}})
    {
        CTubeDrive<float> drive(48000.f);
        drive.Reset();
        drive.SetDriveGain(0.f);
        // A pole of 1 makes the blocker pass DC, and the low-pass passes DC with gain 1.
        drive.SetDcBlockerCoefficient(1.f);
        float l = 0.f, r = 0.f;
        for (int n = 0; n < 48000; ++n)
        {
            l = r = c.input;
            drive.ProcessStereo(l, r);
        }
        EXPECT_NEAR(l / drive.GetPostGain(), c.expected, 1e-3) << c.input;
        EXPECT_NEAR(drive.GetEnvelope(0), std::fabs(c.input), std::fabs(c.input) * 1e-3);

        // With the real blocker the steady part goes.
        CTubeDrive<float> blocked(48000.f);
        blocked.Reset();
        for (int n = 0; n < 48000; ++n)
        {
            l = r = c.input;
            blocked.ProcessStereo(l, r);
        }
        EXPECT_NEAR(l, 0.0, 1e-3) << c.input;
    }
}

TEST_F(TubeDrive, SilenceStaysSilent)
{
    CTubeDrive<float> drive(48000.f);
    drive.Reset();
    drive.SetDriveGain(10.f);
    for (int n = 0; n < 1000; ++n)
    {
        float l = 0.f, r = 0.f;
        drive.ProcessStereo(l, r);
        ASSERT_EQ(l, 0.f);
        ASSERT_EQ(r, 0.f);
    }
}

// Harmonic levels relative to the fundamental, from an FFT of 100 whole periods.
std::vector<double> Harmonics(const std::vector<double>& x, int fundamentalBin, int count)
{
    const std::vector<double> amplitudes = reference::HarmonicAmplitudes(x, fundamentalBin, count);
    std::vector<double> levels;
    for (double a : amplitudes)
        levels.push_back(20.0 * std::log10(a / amplitudes[0] + 1e-30));
    return levels;
}

// A 1 kHz sine: the asymmetric curve gives even harmonics as well as odd ones, more drive gives
// more of both, and the bias lifts the second harmonic above the third. Levels as the model
// predicts them.
TEST_F(TubeDrive, HarmonicPatternMeasuredWithAnFft)
{
    constexpr float RATE = 48000.f;
    constexpr int SETTLE = 24000, LENGTH = 4800, BIN = 100;  // 10 Hz bins: 1 kHz is bin 100
    struct Case
    {
        float gainDb;
        bool bias;
    };
    const Case cases[] = {{-12.f, false}, {0.f, false}, {10.3352203f, false}, {10.3352203f, true}};
    std::vector<std::vector<double>> patterns;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gain " << c.gainDb << " bias " << c.bias);
        CTubeDrive<float> drive(RATE);
        drive.Reset();
        drive.SetDriveGain(c.gainDb);
        CTubeModel model(RATE, c.gainDb);
        if (c.bias)
        {
            drive.AimBias(-0.33333334f);
            model.AimBias(-0.33333334);
        }
        std::vector<double> measured, expected;
        for (int n = 0; n < SETTLE + LENGTH; ++n)
        {
            const float x = static_cast<float>(0.5 * std::sin(2.0 * PI * 1000.0 * n / RATE));
            float l = x, r = x;
            double ml = x, mr = x;
            drive.ProcessStereo(l, r);
            model.Process(ml, mr);
            if (n >= SETTLE)
            {
                measured.push_back(l);
                expected.push_back(ml);
            }
        }
        const std::vector<double> h = Harmonics(measured, BIN, 5);
        const std::vector<double> m = Harmonics(expected, BIN, 5);
        for (int k = 1; k < 5; ++k)
        {
            SCOPED_TRACE(testing::Message() << "harmonic " << k + 1);
            EXPECT_NEAR(h[k], m[k], 0.05);
        }
        EXPECT_GT(h[1], -70.0);  // even harmonics: the curve is asymmetric
        EXPECT_GT(h[3], -70.0);
        patterns.push_back(h);
    }
    for (int k = 1; k < 4; ++k)  // odd and even grow with the drive
    {
        EXPECT_LT(patterns[0][k], patterns[1][k]) << "harmonic " << k + 1;
        EXPECT_LT(patterns[1][k], patterns[2][k]) << "harmonic " << k + 1;
    }
    EXPECT_LT(patterns[2][1], patterns[2][2]);       // without bias the third leads
    EXPECT_GT(patterns[3][1], patterns[3][2]);       // with it the second does
    EXPECT_GT(patterns[3][1], patterns[2][1] + 6.0);
}

}  // namespace
