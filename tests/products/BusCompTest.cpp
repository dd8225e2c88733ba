// VX-BusComp as a host drives it: steady-state levels against the bus compressor's static curve
// and range floor, sines against a sample-by-sample model of its detector and followers, the
// stepped tables, the power fade and the clipper switch sample by sample, and bit-exact
// pass-through wherever the module or the effect is out of the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Individual/BusComp/Parameters.h"
#include "PlexSDK/BaseEffect.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/RackBusCompressor.h"
#include "tests/support/BlockEquivalence.h"
#include "tests/support/DspTestSupport.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

constexpr double RATE = 48000.0;
constexpr int BLOCK = 64;

using namespace BusComp;

// Scaled values from the declared ranges and curves.
float DbScaled(double dB) { return static_cast<float>((dB + 20.0) / 40.0); }    // Input, Output, Threshold
float EntryScaled(int entry, int last) { return static_cast<float>(entry) / static_cast<float>(last); }
float FrequencyScaled(double hz) { return static_cast<float>(std::log2(hz / 20.0) / std::log2(40.0)); }

struct CBusSettings
{
    double threshold = 10.0;  // dB on the control
    int ratio = 3;            // entries of the stepped tables
    int attack = 6;
    int release = 0;
    double input = 0.0;
    double output = 0.0;
    int scSlope = 0;
    double scFreq = 20.0;
    bool clipper = false;

    // set(index, scaled value) for each parameter, through the host or the effect itself.
    template <typename Set>
    void ApplyWith(Set&& set) const
    {
        set(kThreshold, DbScaled(threshold));
        set(kRatio, EntryScaled(ratio, 6));
        set(kAttack, EntryScaled(attack, 6));
        set(kRelease, EntryScaled(release, 6));
        set(kInput, DbScaled(input));
        set(kOutput, DbScaled(output));
        set(kScSlope, EntryScaled(scSlope, 4));
        set(kScFreq, FrequencyScaled(scFreq));
        set(kClipper, clipper ? 1.f : 0.f);
    }
};

// The module's mapping and its compressor, in double, from the tables and formulas.
struct CBusModel
{
    explicit CBusModel(const CBusSettings& s)
    {
        static const double KNEE[] = {15, 10, 4, 2, 1.4, 0.75, 0.5};
        static const double RATIO[] = {1.5, 2, 3, 4, 5, 8, 10};
        static const double ATTACK[] = {0.2, 0.6, 2, 5, 10, 30, 60};
        static const double RELEASE[] = {100, 200, 400, 800, 1600, 2000, -1};
        ratio = RATIO[s.ratio];
        knee = KNEE[s.ratio];
        slope = 1.0 - 1.0 / ratio;
        threshold = s.threshold * 0.93 + (ratio < 2.67 ? 5.96 * ratio - 41.0 : 0.66 * ratio - 26.75);
        range = std::max(Reduction(-3.0), -28.0);
        attackMs = ATTACK[s.attack] / ratio;
        releaseMs = RELEASE[s.release];
        inputGain = std::pow(10.0, s.input / 20.0);
        outputGain = std::pow(10.0, s.output / 20.0);
        manual = {Coefficient(attackMs), Coefficient(releaseMs)};
        fast = {Coefficient(attackMs), Coefficient(15)};
        slow = {Coefficient(15 * attackMs), Coefficient(5000)};
    }

    double Reduction(double level) const
    {
        if (level > threshold + knee)
            return (threshold - level) * slope;
        if (level > threshold - knee)
        {
            const double d = threshold - knee - level;
            return d * d * slope * (-0.25 / knee);
        }
        return 0.0;
    }
    double Floored(double level) const { return std::max(Reduction(level), range); }

    static double Level(double left, double right)
    {
        const double sum = std::fabs(left) + std::fabs(right);
        return sum > 0.0 ? 20.0 * std::log10(sum) - 6.0 : -546.0;
    }

    // The steady gain of a constant side-chain magnitude on both channels (DC, square).
    double SteadyGain(double amplitude) const
    {
        const double gained = amplitude * inputGain;
        return inputGain * std::pow(10.0, Floored(Level(gained, gained)) / 20.0) * outputGain;
    }

    // One stereo sample through input gain, compressor and output gain (no side-chain filter).
    void Process(double& left, double& right)
    {
        left *= inputGain;
        right *= inputGain;
        const double p = -Floored(Level(left, right));
        const double h = releaseMs < 0 ? (fast.Step(p) + slow.Step(p)) * 0.5 : manual.Step(p);
        const double g = std::pow(10.0, -h / 20.0) * outputGain;
        left *= g;
        right *= g;
    }

    // Single-precision coefficients, as the followers keep them.
    static double Coefficient(double ms)
    {
        return static_cast<float>(std::exp(-1.0 / (ms * 0.001 * RATE)));
    }

    struct CFollower
    {
        double attack = 0, release = 0, state = 0;
        double Step(double target)
        {
            state = (state - target) * (target > state ? attack : release) + target;
            return state;
        }
    };

    double ratio, knee, slope, threshold, range, attackMs, releaseMs, inputGain, outputGain;
    CFollower manual, fast, slow;
};

// The clipper every module shares, from its knees and ceiling.
double Clip(double x)
{
    const double ceiling = 0.994265258312225341796875;
    const double a = std::fabs(x) * 1.005767822265625;
    if (a <= 0.9)
        return x;
    const double s = x > 0 ? 1.0 : -1.0;
    if (a > 1.1)
        return s * ceiling;
    return ((a - 1.1) * (a - 1.1) * -0.25 + 0.1) * 10.0 * s * ceiling;
}

double RmsDb(const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return 10.0 * std::log10(sum / static_cast<double>(x.size() - from));
}

enum class ESignal
{
    kDc,
    kSquare,
    kSine
};

std::vector<float> MakeSignal(ESignal kind, double amplitude, double frequency, int samples)
{
    std::vector<float> x(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i)
    {
        const double phase = 2.0 * M_PI * frequency * i / RATE;
        switch (kind)
        {
        case ESignal::kDc:
            x[i] = static_cast<float>(amplitude);
            break;
        case ESignal::kSquare:
            x[i] = static_cast<float>(std::sin(phase) >= 0.0 ? amplitude : -amplitude);
            break;
        case ESignal::kSine:
            x[i] = static_cast<float>(amplitude * std::sin(phase));
            break;
        }
    }
    return x;
}

class BusCompTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadAndStart(host, "VX-BusComp", static_cast<float>(RATE), BLOCK));
    }

    void Apply(const CBusSettings& s)
    {
        s.ApplyWith([&](int index, float value) { host.SetParameter(index, value); });
    }

    // Settles smoothing and the power fade on silence (which leaves the followers at rest), then
    // renders the signal on both channels.
    void Render(const std::vector<float>& in, std::vector<float>& out)
    {
        std::vector<float> silence(12000, 0.f), ignoredL, ignoredR, outR;
        ASSERT_TRUE(host.RenderStereo(silence, silence, ignoredL, ignoredR, BLOCK, {}));
        ASSERT_TRUE(host.RenderStereo(in, in, out, outR, BLOCK, {}));
        ASSERT_EQ(out, outR);
    }

    void RenderSegment(const std::vector<float>& in, std::vector<float>& out)
    {
        std::vector<float> outR;
        ASSERT_TRUE(host.RenderStereo(in, in, out, outR, BLOCK, {}));
    }

    CVstHost host;
};

// DC and square waves hold the peak-sum detector still, so the output is the input times the
// static curve's gain, floored at the range: inside and above the knee, on the floor, below it.
TEST_F(BusCompTest, SteadyLevelsFollowTheCurveAndTheRange)
{
    struct Case
    {
        const char* what;
        ESignal signal;
        double amplitude;
        CBusSettings settings;
    };
    CBusSettings defaults;
    CBusSettings deep;  // threshold -38.75 dB, knee 0.5, range -28 dB
    deep.threshold = -20;
    deep.ratio = 6;
    CBusSettings wideKnee;  // 1.5:1: threshold -32.06 dB, knee 15 dB
    wideKnee.threshold = 0;
    wideKnee.ratio = 0;
    CBusSettings gains;  // 10:1 at threshold 20 dB: no reduction at all (range 0)
    gains.threshold = 20;
    gains.ratio = 6;
    gains.input = 6;
    gains.output = -3;
    CBusSettings driven = defaults;
    driven.input = 12;
    driven.output = -12;
    driven.release = 6;
    driven.attack = 3;  // the slow follower's attack is 15 times 5 ms / 4
    const Case cases[] = {
        {"above the knee", ESignal::kDc, 0.5, defaults},
        {"on the floor", ESignal::kSquare, 0.9, defaults},
        {"deep", ESignal::kSquare, 0.25, deep},
        {"deep, floored", ESignal::kDc, 0.5, deep},
        {"in the wide knee", ESignal::kDc, 0.05, wideKnee},
        {"below the knee", ESignal::kSquare, 0.003, wideKnee},
        {"gains only", ESignal::kDc, 0.3, gains},
        {"driven, auto release", ESignal::kSquare, 0.2, driven},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Apply(c.settings);
        std::vector<float> out;
        Render(MakeSignal(c.signal, c.amplitude, 1000.0, 96000), out);
        const CBusModel model(c.settings);
        const double expected = 20.0 * std::log10(model.SteadyGain(c.amplitude));
        EXPECT_NEAR(RmsDb(out, 72000) - RmsDb(MakeSignal(c.signal, c.amplitude, 1000.0, 96000), 72000), expected, 0.01);
        if (c.signal == ESignal::kSquare)
        {
            EXPECT_NEAR(out.back() / -c.amplitude, model.SteadyGain(c.amplitude), 2e-3);
        }
        host.Resume();  // followers back to rest for the next case
    }
    // The numbers the tables promise, read off the model itself.
    EXPECT_NEAR(CBusModel(defaults).threshold, -14.81, 1e-9);
    EXPECT_NEAR(CBusModel(defaults).range, -8.8575, 1e-4);
    EXPECT_EQ(CBusModel(deep).range, -28.0);
}

// A sine moves the peak-sum detector every sample; the followers smooth the reduction. The
// model runs the same sample-by-sample chain in double.
TEST_F(BusCompTest, SinesMatchTheDetectorAndFollowerModel)
{
    struct Case
    {
        const char* what;
        double amplitude, frequency;
        CBusSettings settings;
    };
    CBusSettings defaults;
    CBusSettings fastAuto;
    fastAuto.threshold = -10;
    fastAuto.ratio = 6;
    fastAuto.attack = 0;
    fastAuto.release = 6;
    CBusSettings gentle;
    gentle.threshold = 0;
    gentle.ratio = 1;
    gentle.attack = 3;
    gentle.release = 1;
    gentle.input = 4;
    gentle.output = 2;
    const Case cases[] = {
        {"defaults", 0.5, 997.0, defaults},
        {"fast attack, auto release, 10:1", 0.7, 180.0, fastAuto},
        {"2:1, 400 Hz", 0.3, 400.0, gentle},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Apply(c.settings);
        const std::vector<float> in = MakeSignal(ESignal::kSine, c.amplitude, c.frequency, 96000);
        std::vector<float> out;
        Render(in, out);
        CBusModel model(c.settings);
        std::vector<float> expected(in.size());
        double worst = 0.0;
        for (size_t i = 0; i < in.size(); ++i)
        {
            double l = in[i], r = in[i];
            model.Process(l, r);
            expected[i] = static_cast<float>(l);
            worst = std::max(worst, std::fabs(l - out[i]));
        }
        EXPECT_NEAR(RmsDb(out, 48000), RmsDb(expected, 48000), 0.01);
        EXPECT_LT(worst, 2e-3 * c.amplitude);
        EXPECT_LT(RmsDb(out, 48000), RmsDb(in, 48000) + c.settings.input + c.settings.output - 1.0);  // it compresses
        host.Resume();
    }
}

// The side chain's high-pass keeps what lies below it from driving the compressor: DC and a
// 100 Hz tone under a 48 dB/octave filter at 800 Hz pass at unity, while a 5 kHz tone over a
// 20 Hz filter compresses as if unfiltered.
TEST_F(BusCompTest, SideChainHighPassDecidesWhatCompresses)
{
    struct Case
    {
        ESignal signal;
        double frequency;
        int slope;
        double scFreq;
        bool compressed;
    };
    const Case cases[] = {
        {ESignal::kDc, 0, 1, 20, false},
        {ESignal::kSine, 100, 4, 800, false},
        {ESignal::kSine, 100, 0, 800, true},  // slope 0: the filter is out whatever its frequency
        {ESignal::kSine, 5000, 4, 20, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "f " << c.frequency << " slope " << c.slope);
        host.Resume();
        CBusSettings s;
        s.threshold = -10;
        s.scSlope = c.slope;
        s.scFreq = c.scFreq;
        Apply(s);
        const std::vector<float> in = MakeSignal(c.signal, 0.5, c.frequency, 96000);
        std::vector<float> out;
        Render(in, out);
        const double change = RmsDb(out, 48000) - RmsDb(in, 48000);
        if (!c.compressed)
        {
            EXPECT_NEAR(change, 0.0, 0.01);
            continue;
        }
        CBusModel model(s);
        std::vector<float> expected(in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            double l = in[i], r = in[i];
            model.Process(l, r);
            expected[i] = static_cast<float>(l);
        }
        EXPECT_NEAR(change, RmsDb(expected, 48000) - RmsDb(in, 48000), 0.05);
        EXPECT_LT(change, -5.0);
    }
}

// With no reduction (10:1 at threshold 20 dB gives a range of 0) the module is its two gain
// stages and the clipper: raised into the clipper, DC lands on its ceiling or its knee.
TEST_F(BusCompTest, ClipperShapesTheRaisedOutput)
{
    const double levels[] = {0.2, 0.45, 0.5, 0.55, 1.0};
    for (double x : levels)
    {
        CBusSettings s;
        s.threshold = 20;
        s.ratio = 6;
        s.output = 6.0206;  // twice the amplitude
        s.clipper = true;
        Apply(s);
        std::vector<float> out;
        Render(MakeSignal(ESignal::kDc, x, 0, 4800), out);
        EXPECT_NEAR(out.back(), Clip(2.0 * x), 2e-4) << x;
        EXPECT_LE(out.back(), 0.994265258312225341796875f);
        host.Resume();
    }
}

// Switches act at sub-block boundaries: the clipper comes in at the first sample of the sub-block
// whose smoothed value passes 0.5.
TEST_F(BusCompTest, ClipperSwitchesOnAtTheSubBlockItsValuePasses)
{
    CBusSettings s;
    s.threshold = 20;
    s.ratio = 6;
    s.output = 6.0206;
    Apply(s);
    std::vector<float> out;
    Render(MakeSignal(ESignal::kDc, 0.7, 0, 4800), out);
    ASSERT_NEAR(out.back(), 1.4, 1e-3);
    host.SetParameter(kClipper, 1.f);
    RenderSegment(MakeSignal(ESignal::kDc, 0.7, 0, 512), out);
    const int start = 16 * SUB_BLOCK_SIZE;  // smoothed 1 - b^k passes 0.5 at k = 17
    for (int i = 0; i < start; ++i)
        ASSERT_NEAR(out[i], 1.4, 1e-3) << i;
    for (int i = start; i < 512; ++i)
        ASSERT_EQ(out[i], 0.994265258312225341796875f) << i;
}

TEST_F(BusCompTest, PassesAudioBitForBitWhenOutOfTheWay)
{
    std::vector<float> inL(20000), inR(20000), outL, outR;
    for (size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = 0.9f * static_cast<float>(std::sin(0.05 * i)) + 1e-30f;
        inR[i] = -0.7f * static_cast<float>(std::sin(0.013 * i * (1 + i * 1e-5)));
    }
    CBusSettings driven;
    driven.threshold = -20;
    driven.input = 12;
    driven.clipper = true;
    driven.scSlope = 3;

    // The module's Power off from the start: the fade never leaves 0.
    Apply(driven);
    host.SetParameter(kModulePower, 0.f);
    ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, BLOCK, {}));
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);

    // The effect's Power off, whatever the module's says.
    host.SetParameter(kModulePower, 1.f);
    host.SetParameter(kPower, 0.f);
    ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, BLOCK, {}));
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);

    // Below 40 kHz nothing runs.
    host.SetParameter(kPower, 1.f);
    host.SetSampleRate(32000.f);
    host.Resume();
    ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, BLOCK, {}));
    EXPECT_EQ(outL, inL);
    EXPECT_EQ(outR, inR);

    // And at 44.1 kHz it does.
    host.SetSampleRate(44100.f);
    host.Resume();
    ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, BLOCK, {}));
    EXPECT_NE(outL, inL);
}

// In-process: the module reached through the engine, for its settings, meters and curve.
class BusCompModuleTest : public ::testing::Test
{
protected:
    BusCompModuleTest() : product(kProductBusComp), plugin(nullptr)
    {
        plugin.SetSampleRate(static_cast<float>(RATE));
        plugin.Reset();
    }

    CRackBusCompressor& Module() { return *static_cast<CRackBusCompressor*>(plugin.GetModule(MODULE_BUS_COMPRESSOR)); }

    void Apply(const CBusSettings& s)
    {
        s.ApplyWith([&](int index, float value) { plugin.SetParameterScaled(index, value); });
    }

    // Sub-blocks of a constant pair.
    void Run(int subBlocks, float left, float right)
    {
        for (int b = 0; b < subBlocks; ++b)
        {
            float l[SUB_BLOCK_SIZE], r[SUB_BLOCK_SIZE];
            std::fill(l, l + SUB_BLOCK_SIZE, left);
            std::fill(r, r + SUB_BLOCK_SIZE, right);
            plugin.PreProcess(SUB_BLOCK_SIZE);
            plugin.Process(l, r, SUB_BLOCK_SIZE);
            lastLeft = l[SUB_BLOCK_SIZE - 1];
            lastRight = r[SUB_BLOCK_SIZE - 1];
        }
    }

    dsptest::CScopedMxcsr mxcsr;
    CScopedSupportRoot root;
    CScopedTestProduct product;
    CPlugin plugin;
    float lastLeft = 0.f, lastRight = 0.f;
};

TEST_F(BusCompModuleTest, TablesSetTheCompressor)
{
    struct Case
    {
        CBusSettings settings;
        double threshold, ratio, knee, attack, range;
        bool autoRelease;
        double release;
    };
    CBusSettings defaults, top10, top8, low4, low10, autoFast;
    top10.threshold = 20;
    top10.ratio = 6;
    top8.threshold = 20;
    top8.ratio = 5;
    low4.threshold = -20;
    low10.threshold = -20;
    low10.ratio = 6;
    low10.release = 5;
    autoFast.attack = 0;
    autoFast.ratio = 0;
    autoFast.release = 6;
    const Case cases[] = {
        {defaults, -14.81, 4, 2, 15, -8.8575, false, 100},
        {top10, -1.55, 10, 0.5, 6, 0, false, 100},
        {top8, -2.87, 8, 0.75, 7.5, -0.1121, false, 100},
        {low4, -42.71, 4, 2, 15, -28, false, 100},
        {low10, -38.75, 10, 0.5, 6, -28, false, 2000},
        {autoFast, -22.76, 1.5, 15, 0.2 / 1.5, -6.5867, true, 2000},  // the manual time is kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "threshold " << c.settings.threshold << " ratio " << c.ratio);
        Apply(c.settings);
        Run(300, 0.f, 0.f);  // smoothing settles
        const dsp::CBusCompressor& comp = Module().GetCompressor();
        EXPECT_NEAR(comp.GetThreshold(), c.threshold, 2e-4);
        EXPECT_NEAR(comp.GetSlope(), 1.0 - 1.0 / c.ratio, 1e-6);
        EXPECT_NEAR(comp.GetKnee(), c.knee, 1e-6);
        EXPECT_NEAR(comp.GetAttack(), c.attack, 1e-5);
        EXPECT_NEAR(comp.GetRange(), c.range, 2e-4);
        EXPECT_EQ(comp.IsAutoRelease(), c.autoRelease);
        EXPECT_NEAR(comp.GetManualRelease(), c.release, 1e-3);
    }

    CBusSettings sc;
    Apply(sc);
    Run(300, 0.f, 0.f);
    EXPECT_FALSE(Module().IsSidechainFilterOn());
    for (int slope = 1; slope <= 4; ++slope)
    {
        sc.scSlope = slope;
        sc.scFreq = 400;
        Apply(sc);
        Run(300, 0.f, 0.f);
        EXPECT_TRUE(Module().IsSidechainFilterOn());
        EXPECT_EQ(Module().GetSidechainFilter().GetOrder(), 1 << (slope - 1));
    }
}

TEST_F(BusCompModuleTest, DynamicResponseIsTheCurveWithoutTheFloor)
{
    // Before the first sub-block the curve is already the defaults' one.
    const CBusModel model{CBusSettings()};
    float in[] = {-60, -20, -15.81, -14.81, -12.81, -6, -3, 0, 6};
    float out[9];
    Module().ComputeDynamicResponse(in, out, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(out[i], in[i] + model.Reduction(in[i]), 1e-4) << in[i];
    EXPECT_LT(out[7], model.range);  // 0 dB reduces by more than the floor: the curve ignores it

    CBusSettings s;
    s.threshold = -5;
    s.ratio = 0;
    Apply(s);
    Run(300, 0.f, 0.f);
    const CBusModel wide(s);
    Module().ComputeDynamicResponse(in, out, 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(out[i], in[i] + wide.Reduction(in[i]), 1e-4) << in[i];

    float untouched[] = {123.f};
    Module().ComputeDynamicResponse(in, untouched, 0);
    EXPECT_EQ(untouched[0], 123.f);
}

TEST_F(BusCompModuleTest, MetersShowGainedInputSideChainReductionAndOutput)
{
    CBusSettings s;
    s.input = 6;
    s.output = -4;
    Apply(s);
    Run(3000, 0.4f, -0.4f);  // smoothing and followers settle
    CRackBusCompressor& m = Module();
    // Let the VU display (which a meter reset keeps) fall from the settling's deeper reduction.
    m.MeterDecay(1000.f);
    m.MeterDecay(1000.f);
    m.ResetMeters();
    Run(12000, 0.4f, -0.4f);  // four seconds: the 300 ms RMS windows settle
    m.MeterDecay(1.f);
    const CBusModel model(s);
    const double gained = 0.4 * model.inputGain;
    const double reduction = model.Floored(CBusModel::Level(gained, gained));
    const double compressed = gained * std::pow(10.0, reduction / 20.0);
    EXPECT_NEAR(m.GetInMeterL(), gained, 1e-4);
    EXPECT_NEAR(m.GetInMeterR(), gained, 1e-4);
    // A single-precision one-pole with a 300 ms window rests a few hundred millionths below its
    // target.
    EXPECT_NEAR(m.GetInRmsL(), gained, gained * 1e-3);
    EXPECT_NEAR(m.GetInPeakR(), gained, 1e-4);
    EXPECT_EQ(m.GetInOverloadL(), 0.f);
    EXPECT_NEAR(m.GetSidechainMeter(), 0.f, 1e-6);  // (L + R) / 2 of an antiphase pair
    EXPECT_NEAR(m.GetVuMeter(), -reduction, 0.01);
    EXPECT_NEAR(m.GetOutMeterL(), compressed * model.outputGain, 1e-4);
    EXPECT_NEAR(m.GetOutRmsR(), compressed * model.outputGain, compressed * 1e-3);
    EXPECT_NEAR(lastLeft, compressed * model.outputGain, 1e-4);
    EXPECT_NEAR(lastRight, -compressed * model.outputGain, 1e-4);
    // The analysis ring holds the compressed mid signal, before the output gain.
    EXPECT_NEAR(m.GetAnalysisRing().GetSample(ANALYSIS_RING_SIZE - 1), 0.f, 1e-6);

    Run(100, 0.4f, 0.4f);
    m.MeterDecay(1.f);
    EXPECT_NEAR(m.GetSidechainMeter(), gained, 1e-4);
    EXPECT_NEAR(m.GetAnalysisRing().GetSample(ANALYSIS_RING_SIZE - 1), compressed, 1e-3);
}

TEST_F(BusCompModuleTest, PowerOffTouchesNothingAndResetEndsAFade)
{
    plugin.SetParameterScaled(kModulePower, 0.f);
    Run(400, 0.5f, 0.5f);
    CRackBusCompressor& m = Module();
    EXPECT_EQ(lastLeft, 0.5f);
    m.MeterDecay(1.f);
    EXPECT_EQ(m.GetInMeterL(), 0.f);
    EXPECT_EQ(m.GetOutRmsR(), 0.f);
    EXPECT_EQ(m.GetSidechainMeter(), 0.f);
    EXPECT_EQ(m.GetVuMeter(), 0.f);
    EXPECT_EQ(m.GetAnalysisRing().GetSample(ANALYSIS_RING_SIZE - 1), 0.f);
    EXPECT_FALSE(m.IsEnabled());

    plugin.SetParameterScaled(kModulePower, 1.f);
    Run(18, 0.5f, 0.5f);  // the 17th sub-block starts the fade in
    EXPECT_TRUE(m.IsEnabled());
    EXPECT_GT(m.GetFadeValue(), 0.f);
    EXPECT_LT(m.GetFadeValue(), 1.f);
    plugin.Reset();
    EXPECT_EQ(m.GetFadeValue(), 1.f);
}

// The engine runs the module a sub-block at a time; that must give exactly what the module's
// sample-by-sample path gives, through fades, switches, the side-chain filter and the clipper.
TEST(BusCompBlockTest, BlockProcessingEqualsSampleBySample)
{
    CScopedTestProduct product(kProductBusComp);
    ExpectBlockEqualsSampleBySample(MODULE_BUS_COMPRESSOR,
                                    {
                                        {100, kThreshold, 0.f}, {100, kRatio, 1.f},
                                        {400, kScSlope, 1.f}, {400, kScFreq, 0.5f},
                                        {700, kClipper, 1.f}, {700, kOutput, 1.f},
                                        {1000, kRelease, 1.f}, {1000, kAttack, 0.f},  // automatic release
                                        {1300, kModulePower, 0.f},                          // fade out
                                        {1600, kModulePower, 1.f},                          // and in again
                                        {1610, kModulePower, 0.f},                          // reversed mid-fade
                                        {1700, kModulePower, 1.f}, {1700, kInput, 0.9f}, {1700, kScSlope, 0.f},
                                        {2000, kRatio, 0.f}, {2000, kRelease, 0.5f}, {2000, kThreshold, 0.7f},
                                    });
}

}  // namespace
