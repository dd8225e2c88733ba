// VX-Gate as a host drives it: the control mapping, steady levels against the gate's and the
// expander's static curves, the side-chain filters heard through "SC Listen", the power fade
// sample by sample, bit-exact pass-through, and side-chain cutoffs held below half the rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Individual/Gate/Parameters.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/RackGate.h"
#include "tests/support/BlockEquivalence.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

using namespace Gate;

// Scaled values of VX-Gate's controls, from their declared ranges and curves.
float DbScaled(double dB) { return (float)((dB + 20.0) / 40.0); }             // Input, Output
float ThresholdScaled(double dB) { return (float)((dB + 30.0) / 40.0); }
float RangeScaled(double dB) { return (float)(dB / 40.0); }
float HoldScaled(double ms) { return (float)(std::log(ms + 1.0) / std::log(4001.0)); }
float ReleaseScaled(double ms) { return (float)(std::log(ms - 100.0 + 1.0) / std::log(3901.0)); }
float FrequencyScaled(double hz) { return (float)(std::log2(hz / 20.0) / std::log2(22000.0 / 20.0)); }
float SlopeScaled(int step) { return (float)step / 4.f; }  // 1..4: 6, 12, 24, 48 dB per octave

// The gate-expander's threshold and range as the module maps the controls.
double MappedThreshold(double control) { return control * 1.7 - 25.0; }
double MappedRange(double control, bool expander, double threshold)
{
    double r = control * 1.186;
    if (expander)
        r = std::min(r, 75.0 + threshold);
    return std::max(r, 0.0);
}

// The static curve in double: unchanged at or above the threshold; below it the gate cuts by the
// range and the expander by half the distance, at most the range.
double ModelGainDb(double level, double threshold, double range, bool expander)
{
    if (level >= threshold)
        return 0.0;
    return expander ? std::max((level - threshold) * 0.5, -range) : -range;
}

// A Butterworth response designed on tan(pi f / fs): |H|^2 = 1 / (1 + (Kf / Kc)^2n) for a
// low-pass and 1 / (1 + (Kc / Kf)^2n) for a high-pass.
double ButterworthDb(double f, double cutoff, int order, bool highPass, double rate)
{
    const double kf = std::tan(M_PI * f / rate), kc = std::tan(M_PI * cutoff / rate);
    const double ratio = highPass ? kc / kf : kf / kc;
    return -10.0 * std::log10(1.0 + std::pow(ratio, 2.0 * order));
}

double SlopeDb(double f, double cutoff, int step, bool highPass, double rate)
{
    if (step == 1)
        return 20.0 * std::log10(std::abs(reference::OnePole(f, cutoff, highPass, rate)));
    return ButterworthDb(f, cutoff, 1 << (step - 1), highPass, rate);
}

// Amplitude of the component at frequency f over x[from, from + count), by projection; whole
// periods give no leakage.
double AmplitudeAt(const std::vector<float>& x, size_t from, size_t count, double f, double rate)
{
    double s = 0.0, c = 0.0;
    for (size_t i = from; i < from + count; ++i)
    {
        const double phase = 2.0 * M_PI * f * (double)i / rate;
        s += x[i] * std::sin(phase);
        c += x[i] * std::cos(phase);
    }
    return 2.0 * std::hypot(s, c) / (double)count;
}

double RmsDb(const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double)x[i] * x[i];
    return 10.0 * std::log10(sum / (double)(x.size() - from));
}

std::vector<float> Sines(const std::vector<std::pair<double, double>>& components, int samples, double rate)
{
    std::vector<float> x((size_t)samples, 0.f);
    for (int i = 0; i < samples; ++i)
    {
        double v = 0.0;
        for (const auto& [frequency, amplitude] : components)
            v += amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        x[(size_t)i] = (float)v;
    }
    return x;
}

class GateHost
{
public:
    void Load(float rate, int block = BLOCK)
    {
        ASSERT_TRUE(LoadAndStart(host, "VX-Gate", rate, block));
    }

    CVstHost host;
};

class GateTest : public ::testing::Test, public GateHost
{
protected:
    void SetUp() override { Load(RATE); }

    void Render(const std::vector<float>& in, std::vector<float>& outL, std::vector<float>& outR)
    {
        ASSERT_TRUE(host.RenderStereo(in, in, outL, outR, BLOCK, {}));
    }
};

struct CGateSettings
{
    double threshold = 0.0;  // dB on the control
    double range = 40.0;     // dB on the control
    bool expander = false;
    double input = 0.0;
    double output = 0.0;
};

enum class ESignal
{
    kDc,
    kSquare,
    kSine
};

std::vector<float> MakeSignal(ESignal kind, double amplitude, int samples)
{
    std::vector<float> x((size_t)samples);
    for (int i = 0; i < samples; ++i)
    {
        double v = amplitude;
        if (kind == ESignal::kSquare)
            v = (i / 24) % 2 ? -amplitude : amplitude;  // 1 kHz
        else if (kind == ESignal::kSine)
            v = amplitude * std::sin(2.0 * M_PI * 4000.0 * i / RATE);  // 12 samples a period
        x[(size_t)i] = (float)v;
    }
    return x;
}

TEST_F(GateTest, SteadyLevelsFollowTheStaticCurves)
{
    struct Case
    {
        ESignal signal;
        double amplitudeDb;
        CGateSettings settings;
    };
    CGateSettings expander;
    expander.expander = true;
    CGateSettings lowestExpander = expander;
    lowestExpander.threshold = -30.0;  // range capped to 0: nothing is attenuated
    CGateSettings driven;
    driven.input = 10.0;
    driven.output = -6.0;
    CGateSettings halfRange;
    halfRange.range = 20.0;
    CGateSettings topThreshold;
    topThreshold.threshold = 10.0;
    topThreshold.expander = true;
    const Case cases[] = {
        {ESignal::kSine, -6, CGateSettings()},  {ESignal::kDc, -40, CGateSettings()},
        {ESignal::kSquare, -34, CGateSettings()}, {ESignal::kDc, -40, expander},
        {ESignal::kSine, -40, expander},        {ESignal::kSquare, -50, expander},
        {ESignal::kSine, -90, lowestExpander},  {ESignal::kSine, -34, driven},
        {ESignal::kDc, -46, halfRange},         {ESignal::kDc, -20, topThreshold},
        {ESignal::kSine, -80, expander},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "signal " << (int)c.signal << " at " << c.amplitudeDb << " dB, threshold "
                                        << c.settings.threshold << (c.settings.expander ? " expander" : " gate"));
        SetUp();
        const CGateSettings& s = c.settings;
        host.SetParameter(kThreshold, ThresholdScaled(s.threshold));
        host.SetParameter(kRange, RangeScaled(s.range));
        host.SetParameter(kMode, s.expander ? 1.f : 0.f);
        host.SetParameter(kInput, DbScaled(s.input));
        host.SetParameter(kOutput, DbScaled(s.output));
        // The shortest release settles closest: a single-precision one-pole stops within half a
        // unit in the last place per step of its target (0.01 dB at 100 ms, 0.06 dB at 624 ms).
        host.SetParameter(kRelease, ReleaseScaled(100.0));
        const std::vector<float> in = MakeSignal(c.signal, std::pow(10.0, c.amplitudeDb / 20.0), (int)(1.5 * RATE));
        std::vector<float> outL, outR;
        Render(in, outL, outR);

        // The detector reads the mean square of the gained input 3 dB up: a DC or square wave
        // 3 dB above its amplitude, a sine at its amplitude.
        const double gained = c.amplitudeDb + s.input;
        const double level = gained + 3.0 - (c.signal == ESignal::kSine ? 10.0 * std::log10(2.0) : 0.0);
        const double t = MappedThreshold(s.threshold);
        const double gain = s.input + ModelGainDb(level, t, MappedRange(s.range, s.expander, t), s.expander) + s.output;
        const size_t from = in.size() - (size_t)(0.25 * RATE);
        EXPECT_NEAR(RmsDb(outL, from) - RmsDb(in, from), gain, c.signal == ESignal::kSine ? 0.03 : 0.015);
        EXPECT_EQ(outL, outR);
    }
}

TEST_F(GateTest, ListenSendsTheFilteredSideChainPastOutputGainAndClipper)
{
    struct Case
    {
        int highSlope;
        int lowSlope;
    };
    // High-pass at 1 kHz, low-pass at 2 kHz; components on both slopes and in the pass band.
    const Case cases[] = {{4, 0}, {0, 3}, {2, 1}, {3, 4}};
    const std::vector<double> frequencies = {300.0, 700.0, 1000.0, 1500.0, 3000.0};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "high-pass step " << c.highSlope << ", low-pass step " << c.lowSlope);
        SetUp();
        host.SetParameter(kScListen, 1.f);
        host.SetParameter(kScHpf, FrequencyScaled(1000.0));
        host.SetParameter(kScHpfSlope, SlopeScaled(c.highSlope));
        host.SetParameter(kScLpf, FrequencyScaled(2000.0));
        host.SetParameter(kScLpfSlope, SlopeScaled(c.lowSlope));
        // Neither the output gain nor the clipper reaches the listened side chain.
        host.SetParameter(kInput, DbScaled(6.0));
        host.SetParameter(kOutput, DbScaled(-20.0));
        host.SetParameter(kClipper, 1.f);
        std::vector<std::pair<double, double>> components;
        for (double f : frequencies)
            components.push_back({f, 0.2});
        const std::vector<float> in = Sines(components, (int)(2 * RATE), RATE);
        std::vector<float> outL, outR;
        Render(in, outL, outR);

        const double inputGain = std::pow(10.0, 6.0 / 20.0);
        for (double f : frequencies)
        {
            double expected = 20.0 * std::log10(0.2 * inputGain);
            if (c.highSlope > 0)
                expected += SlopeDb(f, 1000.0, c.highSlope, true, RATE);
            if (c.lowSlope > 0)
                expected += SlopeDb(f, 2000.0, c.lowSlope, false, RATE);
            const double measured = 20.0 * std::log10(AmplitudeAt(outL, (size_t)RATE, (size_t)RATE, f, RATE));
            EXPECT_NEAR(measured, expected, 0.05) << f << " Hz";
        }
    }
}

TEST(GateModuleTest, ListenLeavesTheMetersOnTheGatedSignal)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductGate);
    CPlugin plugin(nullptr);
    plugin.SetSampleRate(RATE);
    plugin.Reset();
    plugin.SetParameterScaled(kScListen, 1.f);
    plugin.SetParameterScaled(kOutput, DbScaled(-20.0));
    CProcessingModule* module = plugin.GetModule(MODULE_GATE);
    float peak = 0.f;
    for (int sub = 0; sub < 6000; ++sub)
    {
        float l[16], r[16];
        for (int k = 0; k < 16; ++k)
            l[k] = r[k] = 0.5f * (float)std::sin(2.0 * M_PI * 1000.0 * (sub * 16 + k) / RATE);
        plugin.PreProcess(16);
        plugin.Process(l, r, 16);
        if (sub == 5000)
            module->ResetMeters();  // forget what the settling left
        for (int k = 0; k < 16; ++k)
            peak = std::max(peak, std::fabs(l[k]));
    }
    module->MeterDecay(10.f);
    EXPECT_NEAR(peak, 0.5f, 1e-3);  // the side chain, unfiltered, at the input gain of 0 dB
    EXPECT_NEAR(module->GetOutMeterL(), 0.05f, 1e-3);  // the gated signal after -20 dB
    EXPECT_NEAR(module->GetInMeterL(), 0.5f, 1e-3);
    EXPECT_NEAR(module->GetSidechainMeter(), 0.5f, 1e-3);
    EXPECT_NEAR(module->GetVuMeter(), 0.f, 1e-6);  // open: no gain change
}

TEST(GateModuleTest, ControlsMapOntoTheGateExpanderAndItsCurve)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductGate);
    struct Case
    {
        double threshold, range;
        bool expander;
        double holdMs;
        double mappedThreshold, mappedRange;
        int holdSamples;
    };
    const Case cases[] = {
        {0, 40, false, 0, -25, 47.44, 0},     {-30, 40, false, 10, -76, 47.44, 480},
        {10, 40, false, 100, -8, 47.44, 4800}, {-30, 40, true, 0, -76, 0, 0},
        {0, 40, true, 0, -25, 47.44, 0},      {-10, 40, true, 0, -42, 33, 0},
        {0, 20, false, 4000, -25, 23.72, 192000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " range " << c.range
                                        << (c.expander ? " expander" : " gate"));
        CPlugin plugin(nullptr);
        plugin.SetSampleRate(RATE);
        plugin.Reset();
        plugin.SetParameterScaled(kThreshold, ThresholdScaled(c.threshold));
        plugin.SetParameterScaled(kRange, RangeScaled(c.range));
        plugin.SetParameterScaled(kMode, c.expander ? 1.f : 0.f);
        plugin.SetParameterScaled(kHold, HoldScaled(c.holdMs));
        for (int sub = 0; sub < 600; ++sub)  // smoothing settles on its target
        {
            float l[16] = {}, r[16] = {};
            plugin.PreProcess(16);
            plugin.Process(l, r, 16);
        }
        auto* gate = dynamic_cast<CRackGate*>(plugin.GetModule(MODULE_GATE));
        ASSERT_NE(gate, nullptr);
        const dsp::CGateExpander& g = gate->GetGateExpander();
        EXPECT_NEAR(g.GetThreshold(), c.mappedThreshold, 1e-4);
        EXPECT_NEAR(g.GetCloseThreshold(), c.mappedThreshold - 2.0, 1e-4);
        EXPECT_NEAR(g.GetRange(), c.mappedRange, 1e-4);
        EXPECT_EQ(g.IsGate(), !c.expander);
        EXPECT_NEAR(g.GetHoldLength(), c.holdSamples, 1.0);  // the control's curve is single precision

        float levels[] = {-120, -90, -60, -45, -30, -25, -10, 0, 6};
        float curve[9];
        gate->ComputeDynamicResponse(levels, curve, 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(curve[i], levels[i] + ModelGainDb(levels[i], c.mappedThreshold, c.mappedRange, c.expander),
                        1e-3)
                << levels[i];
        float untouched = 123.f;
        gate->ComputeDynamicResponse(levels, &untouched, 0);
        EXPECT_EQ(untouched, 123.f);
    }
}

// Renders a DC of 0.5 (the gate open) with the output at -20 dB through 16-sample host blocks,
// setting the module's Power before chosen blocks.
std::vector<float> RenderFade(GateHost& host, int blocks, const std::vector<std::pair<int, float>>& powerAt)
{
    host.Load(RATE, 16);
    host.host.SetParameter(kOutput, DbScaled(-20.0));
    std::vector<float> in(16, 0.5f), out((size_t)blocks * 16), outR(16);
    for (int b = 0; b < blocks; ++b)
    {
        for (const auto& [block, value] : powerAt)
            if (block == b)
                host.host.SetParameter(kModulePower, value);
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {&out[(size_t)b * 16], outR.data()};
        host.host.Process(ins, outs, 16);
    }
    return out;
}

TEST_F(GateTest, ANewModuleFadesInOnceItsSmoothedPowerPassesHalf)
{
    const int k = reference::SubBlocksToCrossHalf(50.0, RATE);
    const std::vector<float> out = RenderFade(*this, 3000, {});
    // Until then the module leaves the input untouched; then it fades in.
    for (int i = 0; i < (k - 1) * 16; ++i)
        ASSERT_EQ(out[(size_t)i], 0.5f) << i;
    EXPECT_NE(out[(size_t)(k - 1) * 16], 0.5f);
    EXPECT_NEAR(out.back(), 0.05f, 1e-4);
}

TEST_F(GateTest, PassesEveryBitWhenSwitchedOffOrBelow40kHz)
{
    std::vector<float> in = Sines({{440.0, 0.4}, {3000.0, 0.3}}, 9600, RATE);
    in[100] = 1e-38f;  // a denormal-range sample passes untouched too
    struct Case
    {
        const char* what;
        float rate;
        int index;
        float value;
    };
    const Case cases[] = {
        {"effect Power off", RATE, kPower, 0.f},
        {"module Power off from the start", RATE, kModulePower, 0.f},
        {"32 kHz", 32000.f, kThreshold, 1.f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Load(c.rate);
        host.SetParameter(c.index, c.value);
        host.SetParameter(kOutput, DbScaled(-20.0));
        host.SetParameter(kScHpfSlope, 1.f);
        std::vector<float> outL, outR;
        Render(in, outL, outR);
        EXPECT_EQ(outL, in);
        EXPECT_EQ(outR, in);
    }
}

TEST(GateModuleTest, ModulePowerOffTouchesNoMeter)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductGate);
    CPlugin plugin(nullptr);
    plugin.SetSampleRate(RATE);
    plugin.Reset();
    plugin.SetParameterScaled(kModulePower, 0.f);
    CProcessingModule* module = plugin.GetModule(MODULE_GATE);
    for (int sub = 0; sub < 1000; ++sub)
    {
        float l[16], r[16];
        for (int k = 0; k < 16; ++k)
            l[k] = r[k] = 0.9f * (float)std::sin(0.05 * (sub * 16 + k));
        plugin.PreProcess(16);
        plugin.Process(l, r, 16);
        for (int k = 0; k < 16; ++k)
            ASSERT_EQ(l[k], 0.9f * (float)std::sin(0.05 * (sub * 16 + k)));
    }
    module->MeterDecay(10.f);
    EXPECT_EQ(module->GetInMeterL(), 0.f);
    EXPECT_EQ(module->GetOutPeakR(), 0.f);
    EXPECT_EQ(module->GetInRmsL(), 0.f);
    EXPECT_EQ(module->GetSidechainMeter(), 0.f);
    EXPECT_EQ(module->GetVuMeter(), 0.f);
    for (int i = 0; i < ANALYSIS_RING_SIZE; i += 97)
        ASSERT_EQ(module->GetAnalysisRing().GetSample(i), 0.f);
}

TEST_F(GateTest, SideChainCutoffsStayBelowHalfTheRate)
{
    // "SC HPF" and "SC LPF" reach 22 kHz, above half of a rate between 40 and 44.1 kHz, where
    // the steeper filters would turn unstable and send NaN to the gate and to the listen output.
    for (float rate : {40000.f, 42000.f, 44100.f})
        for (bool highPass : {true, false})
            for (bool listen : {true, false})
            {
                SCOPED_TRACE(testing::Message() << rate << " Hz, " << (highPass ? "high-pass" : "low-pass")
                                                << (listen ? ", listening" : ""));
                Load(rate);
                host.SetParameter(highPass ? kScHpf : kScLpf, 1.f);
                host.SetParameter(highPass ? kScHpfSlope : kScLpfSlope, 1.f);
                host.SetParameter(kScListen, listen ? 1.f : 0.f);
                const std::vector<float> in = Sines({{1000.0, 0.3}, {0.45 * rate, 0.3}}, (int)rate * 2, rate);
                std::vector<float> outL, outR;
                Render(in, outL, outR);
                ASSERT_TRUE(std::all_of(outL.begin(), outL.end(), [](float x) { return std::isfinite(x); }));
                if (!listen || highPass)
                    continue;
                // The low-pass now sits at 0.45 of the rate: -3 dB there, the pass band untouched.
                const size_t from = (size_t)rate, count = (size_t)rate;
                const double top = 20.0 * std::log10(AmplitudeAt(outL, from, count, 0.45 * rate, rate) / 0.3);
                const double low = 20.0 * std::log10(AmplitudeAt(outL, from, count, 1000.0, rate) / 0.3);
                EXPECT_NEAR(top, -10.0 * std::log10(2.0), 0.05);
                EXPECT_NEAR(low, 0.0, 0.01);
            }
}

// The engine runs the module a sub-block at a time, stage by stage; that must give exactly what
// the module's sample-by-sample path gives, through fades, switches, filters and both modes.
TEST(GateModuleTest, BlockProcessingEqualsSampleBySample)
{
    CScopedTestProduct product(kProductGate);
    ExpectBlockEqualsSampleBySample(MODULE_GATE,
                                    {
                                        {100, kThreshold, 0.9f}, {100, kHold, (float)HoldScaled(20.0)},
                                        {400, kScHpfSlope, 1.f}, {400, kScHpf, 0.3f},
                                        {600, kScLpfSlope, 0.75f}, {600, kScLpf, 0.7f},
                                        {800, kClipper, 1.f}, {800, kOutput, 1.f},
                                        {1000, kMode, 1.f}, {1000, kFastAttack, 1.f},
                                        {1300, kModulePower, 0.f},  // fade out
                                        {1600, kModulePower, 1.f},  // and in again
                                        {1610, kModulePower, 0.f},  // reversed mid-fade
                                        {1700, kModulePower, 1.f},
                                        {2000, kScListen, 1.f}, {2000, kInput, 0.8f},
                                        {2500, kScListen, 0.f}, {2500, kMode, 0.f}, {2500, kRelease, 0.f},
                                        {2500, kRange, 0.5f},
                                        {3000, kScLpfSlope, 0.25f},   // first order after the chain
                                        {3400, kScHpfSlope, 0.25f},  // first order on both sides
                                        {3700, kScLpfSlope, 0.5f},
                                    },
                                    4000);
}

}  // namespace
