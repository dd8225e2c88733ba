// VX-Comp as a host drives it: steady-state levels against the compressor's static curve, attack
// and release against a model of its detector and followers, the power fade sample by sample.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Individual/Comp/Parameters.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/ProcessingModule.h"
#include "tests/support/BlockEquivalence.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

using namespace Comp;

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

// Scaled values of VX-Comp's parameters, from their declared ranges and curves.
float ThresholdScaled(float dB) { return (dB - 10.f) / (-20.f - 10.f); }
float RatioScaled(float ratio) { return std::log(ratio) / std::log(10.f); }  // log curve from 1
float ReleaseScaled(float ms) { return std::log(ms - 100.f + 1.f) / std::log(4000.f - 100.f + 1.f); }
float DbScaled(float dB) { return (dB + 20.f) / 40.f; }

struct CCompSettings
{
    float threshold = 0.f;  // dB on the control
    float ratio = 4.f;
    bool softKnee = true;
    float input = 0.f;
    float direct = 0.f;  // percent
    bool fastAttack = true;
};

// The compressor's static curve in double: threshold and knee as the module maps the control.
struct CCurveModel
{
    explicit CCurveModel(const CCompSettings& s)
        : threshold(s.threshold - (s.softKnee ? 12.0 : 20.0)), knee(s.softKnee ? 12.0 : 6.0),
          slope(1.0 - 1.0 / s.ratio)
    {
    }
    double Reduction(double x) const
    {
        if (x > threshold + knee)
            return slope * (threshold - x);
        if (x > threshold - knee)
            return (threshold - knee - x) * (threshold - knee - x) * (-0.25 / knee) * slope;
        return 0.0;
    }
    double MakeUp() const { return -0.32 * Reduction(0.0); }
    double threshold, knee, slope;
};

class CompTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadAndStart(host, "VX-Comp", RATE, BLOCK));
    }

    void Apply(const CCompSettings& s)
    {
        host.SetParameter(host.FindParameter("Threshold"), ThresholdScaled(s.threshold));
        host.SetParameter(host.FindParameter("Ratio"), RatioScaled(s.ratio));
        host.SetParameter(host.FindParameter("Knee"), s.softKnee ? 1.f : 0.f);
        host.SetParameter(host.FindParameter("Input"), DbScaled(s.input));
        host.SetParameter(host.FindParameter("Direct"), s.direct / 100.f);
        host.SetParameter(host.FindParameter("Fast Attack"), s.fastAttack ? 1.f : 0.f);
    }

    void Render(const std::vector<float>& in, std::vector<float>& outL, std::vector<float>& outR)
    {
        ASSERT_TRUE(host.RenderStereo(in, in, outL, outR, BLOCK, {}));
    }

    CVstHost host;
};

double RmsDb(const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double)x[i] * x[i];
    return 10.0 * std::log10(sum / (double)(x.size() - from));
}

enum class ESignal
{
    kDc,
    kSquare,
    kSine
};

std::vector<float> MakeSignal(ESignal kind, float amplitude, int samples)
{
    std::vector<float> x(samples);
    for (int i = 0; i < samples; ++i)
    {
        switch (kind)
        {
        case ESignal::kDc:
            x[i] = amplitude;
            break;
        case ESignal::kSquare:
            x[i] = (i / 24) % 2 ? -amplitude : amplitude;  // 1 kHz
            break;
        case ESignal::kSine:
            x[i] = amplitude * (float)std::sin(2.0 * M_PI * 997.0 * i / RATE);
            break;
        }
    }
    return x;
}

TEST_F(CompTest, SteadyStateLevelsFollowTheStaticCurveAndMakeUpGain)
{
    struct Case
    {
        ESignal signal;
        float amplitude;
        CCompSettings settings;
        double tolerance;  // dB; a sine's detector ripples
    };
    CCompSettings hard;
    hard.threshold = -20.f;
    hard.softKnee = false;
    CCompSettings steep;
    steep.threshold = -10.f;
    steep.ratio = 10.f;
    CCompSettings unity;
    unity.ratio = 1.f;
    CCompSettings driven;
    driven.input = 6.f;
    const Case cases[] = {
        {ESignal::kDc, 0.5f, CCompSettings(), 0.02},  // inside the soft knee
        {ESignal::kSquare, 0.25f, hard, 0.02},
        {ESignal::kDc, 0.05f, hard, 0.02},
        {ESignal::kSine, 0.5f, steep, 0.15},
        {ESignal::kSine, 0.1f, CCompSettings(), 0.15},  // below the knee: make-up only
        {ESignal::kSquare, 0.5f, unity, 0.01},
        {ESignal::kDc, 0.25f, driven, 0.02},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "signal " << (int)c.signal << " amplitude " << c.amplitude
                                        << " threshold " << c.settings.threshold << " ratio " << c.settings.ratio);
        SetUp();
        Apply(c.settings);
        const std::vector<float> in = MakeSignal(c.signal, c.amplitude, (int)RATE);
        std::vector<float> outL, outR;
        Render(in, outL, outR);

        // Detector: mean square in dB plus 3 dB, so a sine reads its peak and DC or a square 3 dB above.
        const double gained = 20.0 * std::log10(c.amplitude) + c.settings.input;
        const double level = c.signal == ESignal::kSine ? gained : gained + 3.0;
        const CCurveModel model(c.settings);
        const double gain = c.settings.input + model.Reduction(level) + model.MakeUp();
        const size_t from = outL.size() * 3 / 4;
        EXPECT_NEAR(RmsDb(outL, from) - RmsDb(in, from), gain, c.tolerance);
        EXPECT_EQ(outL, outR);
    }
}

TEST_F(CompTest, DirectAddsTheInputAheadOfCompression)
{
    CCompSettings s;
    s.threshold = -20.f;
    s.softKnee = false;
    s.direct = 100.f;
    Apply(s);
    const std::vector<float> in = MakeSignal(ESignal::kDc, 0.25f, (int)RATE);
    std::vector<float> outL, outR;
    Render(in, outL, outR);
    const CCurveModel model(s);
    const double compressed = 0.25 * std::pow(10.0, (model.Reduction(20.0 * std::log10(0.25) + 3.0) + model.MakeUp()) / 20.0);
    EXPECT_NEAR(outL.back(), compressed + 0.25, 1e-3);
}

// The detector, attack and release followers and the static curve, run in double.
std::vector<double> ModelGainDb(const std::vector<float>& in, const CCompSettings& s, double releaseMs)
{
    const CCurveModel curve(s);
    const double detector = std::exp(-1.0 / (2.0 * RATE * 0.001));
    const double attack = std::exp(-1.0 / ((s.fastAttack ? 3.0 : 30.0) * RATE * 0.001));
    const double release = std::exp(-1.0 / (releaseMs * RATE * 0.001));
    double meanSquare = 0.0, attacked = -120.0, released = -120.0;
    std::vector<double> gains(in.size());
    for (size_t i = 0; i < in.size(); ++i)
    {
        const double p = (double)in[i] * in[i];
        meanSquare = (meanSquare - p) * detector + p;
        const double d = meanSquare > 0.0 ? 10.0 * std::log10(meanSquare) + 3.0 : -267.0;
        attacked = d > attacked ? (attacked - d) * attack + d : d;
        released = attacked > released ? attacked : (released - attacked) * release + attacked;
        gains[i] = curve.Reduction(released) + curve.MakeUp();
    }
    return gains;
}

TEST_F(CompTest, AttackAndReleaseFollowTheDetectorAndFollowers)
{
    for (bool fast : {true, false})
    {
        SCOPED_TRACE(fast);
        SetUp();
        CCompSettings s;
        s.threshold = -20.f;
        s.softKnee = false;
        s.fastAttack = fast;
        Apply(s);
        host.SetParameter(host.FindParameter("Release"), ReleaseScaled(200.f));
        // One second of silence lets every parameter settle; then a loud burst, then a quiet tail.
        std::vector<float> in((size_t)RATE, 0.f);
        in.resize(in.size() + (size_t)(0.3 * RATE), 0.5f);
        in.resize(in.size() + (size_t)(0.7 * RATE), 0.01f);
        std::vector<float> outL, outR;
        Render(in, outL, outR);
        const std::vector<double> model = ModelGainDb(in, s, 200.0);
        double worst = 0.0;
        for (size_t i = (size_t)RATE; i < in.size(); ++i)
            worst = std::max(worst, std::fabs(20.0 * std::log10(outL[i] / in[i]) - model[i]));
        EXPECT_LT(worst, 0.05);
    }
}

TEST_F(CompTest, EffectPowerOffPassesEveryBitAndTheClipperCapsTheOutput)
{
    host.SetParameter(kPower, 0.f);
    std::vector<float> in = MakeSignal(ESignal::kSine, 0.9f, 4800), outL, outR;
    Render(in, outL, outR);
    EXPECT_EQ(outL, in);

    SetUp();
    host.SetParameter(host.FindParameter("Clipper"), 1.f);
    host.SetParameter(host.FindParameter("Output"), DbScaled(20.f));
    in = MakeSignal(ESignal::kSine, 0.9f, (int)RATE);
    Render(in, outL, outR);
    float peak = 0.f;
    for (float x : outL)
        peak = std::max(peak, std::fabs(x));
    // The clipper's ceiling; the dry/wet mix at full wet may round it up by one step.
    EXPECT_LE(peak, std::nextafter(0.994265258312225341796875f, 1.f));
    EXPECT_GT(peak, 0.99f);
}

// Before the first sub-block the curve already follows the table's defaults (threshold 0 dB with
// the soft knee gives -12 dB and a 12 dB knee, ratio 4:1). 0 dB lies inside the knee, whose
// parabola gives (-24 - 0)^2 * (-0.25 / 12) * 0.75 = -9 dB.
TEST(CompBlockTest, ANewModuleDrawsTheDefaultCurve)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    CPlugin plugin(nullptr);
    float in[3] = {-60.f, 0.f, 20.f}, out[3] = {};
    plugin.GetModule(MODULE_COMPRESSOR)->ComputeDynamicResponse(in, out, 3);
    EXPECT_FLOAT_EQ(out[0], -60.f);
    EXPECT_NEAR(out[1], -9.f, 1e-4);
    EXPECT_NEAR(out[2], 20.f + 0.75f * (-12.f - 20.f), 1e-4);
    float untouched = 7.f;
    plugin.GetModule(MODULE_COMPRESSOR)->ComputeDynamicResponse(in, &untouched, 0);
    EXPECT_EQ(untouched, 7.f);
}

// The engine runs the module a sub-block at a time; that must give exactly what the module's
// sample-by-sample path gives, through fades, switches, the side-chain filter and the clipper.
TEST(CompBlockTest, BlockProcessingEqualsSampleBySample)
{
    CScopedTestProduct product(kProductComp);
    ExpectBlockEqualsSampleBySample(MODULE_COMPRESSOR,
                                    {
                                        {100, kThreshold, 1.f},                          // -20 dB
                                        {400, kScSlope, 1.f}, {400, kScFreq, 0.5f},      // steepest side chain
                                        {700, kClipper, 1.f}, {700, kOutput, 1.f},       // output +20 dB
                                        {1000, kDirect, 0.5f},                           // Direct 50 %
                                        {1300, kModulePower, 0.f},                       // fade out
                                        {1600, kModulePower, 1.f},                       // and in again
                                        {1610, kModulePower, 0.f},                       // reversed mid-fade
                                        {2000, kLinRelease, 1.f}, {2000, kRelease, 0.5f},  // linear, slow
                                        {2000, kFastAttack, 0.f},
                                        {2300, kScSlope, 0.25f},  // first-order side chain
                                        {2600, kScSlope, 0.5f},   // one second-order section
                                    });
}

}  // namespace
