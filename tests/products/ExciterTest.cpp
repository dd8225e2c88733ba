// VX-Exciter end to end: the bundle through its AEffect record (band gains, the widener on mono
// and side signals, the In/Out crossfades sample by sample, untouched audio where nothing runs),
// and the module in process for its rings, meters and the curve the EQ view draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "Individual/Exciter/Parameters.h"
#include "PlexSDK/BaseEffect.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/RackExciter.h"
#include "TesselDSP/Core/DenormalKiller.h"
#include "tests/support/DspTestSupport.h"
#include "tests/support/ExciterModel.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

using namespace Exciter;

using dsptest::PI;
using Complex = std::complex<double>;

constexpr int BLOCK = 512;
constexpr int FADE_SAMPLES = 256;

using namespace excitermodel;
using reference::BilinearHighPass;
using reference::BilinearLowPass;

double ToDb(double gain)
{
    return 20.0 * std::log10(gain);
}

// The widener's soft clip: u = 0.65 x clamped to -1..1, then 1.5 u - 0.5 u^3.
double SoftClip(double x)
{
    const double u = std::max(-1.0, std::min(1.0, 0.65 * x));
    return 1.5 * u - 0.5 * u * u * u;
}


std::vector<float> Sine(size_t n, double frequency, double amplitude, double rate)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2.0 * PI * frequency * static_cast<double>(i) / rate));
    return x;
}

std::vector<float> Noise(size_t n, unsigned seed, float scale)
{
    return dsptest::SymmetricNoise(n, seed, scale);
}

std::vector<float> Scaled(const std::vector<float>& x, float factor)
{
    std::vector<float> y(x);
    for (float& v : y)
        v *= factor;
    return y;
}

// The first sub-block (counted from a switch's change) whose smoothed switch value has crossed
// 0.5: the smoother moves a = 1 - b of the way per sub-block, b = exp(-2 pi / (50 ms in sub-blocks)).
int SubBlocksToCross(double rate)
{
    const double b = reference::SmootherRetention(50.0, rate);
    int s = 0;
    while (std::pow(b, s + 1) >= 0.5)
        ++s;
    EXPECT_GT(std::fabs(std::pow(b, s + 1) - 0.5), 1e-3) << "too close to the threshold to predict";
    return s;
}

// The bundle as a host sees it, at 48 kHz in 512-sample blocks.
class CExciterBundle
{
public:
    explicit CExciterBundle(float rate = 48000.f)
    {
        const ::testing::AssertionResult started = LoadAndStart(host, "VX-Exciter", rate, BLOCK);
        EXPECT_TRUE(started);
        loaded = started;
    }

    // Scaled 0..1 value by parameter name.
    void Set(const char* name, float value)
    {
        const int index = host.FindParameter(name);
        ASSERT_GE(index, 0) << name;
        host.SetParameter(index, value);
    }

    void Render(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                std::vector<float>& outR)
    {
        ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, BLOCK, {}));
    }

    bool loaded = false;

private:
    dsptest::CScopedMxcsr mxcsr;
    CVstHost host;
};

// Scaled values of the dB knobs (-20..20 dB) and of Stereo Width (0..200 %).
float DbKnob(double dB)
{
    return static_cast<float>((dB + 20.0) / 40.0);
}

float WidthKnob(double percent)
{
    return static_cast<float>(percent / 200.0);
}

TEST(ExciterProduct, AudioPassesUntouchedWhereNothingRuns)
{
    struct Case
    {
        const char* label;
        float rate, power, widthIn, exciterIn;
    };
    const Case cases[] = {
        {"new instance, both switches Out", 48000, 1, 0, 0},
        {"effect Power off", 48000, 0, 1, 1},
        {"below 40 kHz", 32000, 1, 1, 1},
    };
    const std::vector<float> inL = Noise(24000, 3, 1.5f), inR = Noise(24000, 4, 1.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CExciterBundle fx(c.rate);
        ASSERT_TRUE(fx.loaded);
        fx.Set("Power", c.power);
        fx.Set("Stereo Width In/Out", c.widthIn);
        fx.Set("Exciter In/Out", c.exciterIn);
        fx.Set("Input", DbKnob(12));
        fx.Set("Output", DbKnob(-12));
        fx.Set("Stereo Width", 1.f);
        fx.Set("Exciter Clarity", 1.f);
        fx.Set("Exciter Clipper", 1.f);
        std::vector<float> outL, outR;
        fx.Render(inL, inR, outL, outR);
        EXPECT_EQ(outL, inL);
        EXPECT_EQ(outR, inR);
    }
}

// Mono and side sines through the widener at 0, 100 and 200 %, with the input gain ahead of the
// soft clip and the output gain after it.
TEST(ExciterProduct, WidthOnMonoAndSideSignals)
{
    const double rate = 48000.0, amplitude = 0.15;
    struct Case
    {
        double percent, inputDb, outputDb;
    };
    const Case cases[] = {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {100, 6, -10}};
    const double frequencies[] = {100, 1000, 7000};
    for (const Case& c : cases)
    {
        const double side = 2.0 * c.percent / 200.0, middle = 0.5 * c.percent / 200.0;
        for (bool mono : {true, false})
        {
            for (double f : frequencies)
            {
                SCOPED_TRACE(testing::Message() << c.percent << " %, input " << c.inputDb << " dB, output "
                                                << c.outputDb << " dB, " << (mono ? "mono " : "side ") << f << " Hz");
                CExciterBundle fx;
                ASSERT_TRUE(fx.loaded);
                fx.Set("Stereo Width In/Out", 1.f);
                fx.Set("Stereo Width", WidthKnob(c.percent));
                fx.Set("Input", DbKnob(c.inputDb));
                fx.Set("Output", DbKnob(c.outputDb));
                const std::vector<float> x = Sine(72000, f, amplitude, rate);
                std::vector<float> outL, outR;
                fx.Render(x, mono ? x : Scaled(x, -1.f), outL, outR);

                // From 0.5 s on the channels stay exactly equal (mono) or exactly opposite (side).
                bool exactPair = true;
                for (size_t n = 24000; n < outL.size(); ++n)
                    exactPair = exactPair && (mono ? outL[n] == outR[n] : outL[n] == -outR[n]);
                EXPECT_TRUE(exactPair);

                // Mono: 0.35 (L + R) = 0.7 x through the 200 Hz high-pass and 8 kHz low-pass.
                // Side: L - R = 2 x through the 5 kHz low-pass.
                const Complex band = BilinearHighPass(200, f, rate) * BilinearLowPass(8000, f, rate);
                const Complex added = mono ? middle * 0.7 * band : side * 2.0 * BilinearLowPass(5000, f, rate);
                const double a = amplitude * DbToLinear(c.inputDb);
                const double expected = DbToLinear(c.outputDb) * ClippedFundamental(a * std::abs(1.0 + added)) / amplitude;
                EXPECT_NEAR(ToDb(Fundamental(outL, f, rate, 24000) / amplitude), ToDb(expected), 0.003);
            }
        }
    }
}

// Steady plateaus of slow squares: the middle band's high-pass has forgotten the step, the side
// low-pass passes it whole.
TEST(ExciterProduct, WidthOnSquarePlateaus)
{
    const double amplitude = 0.3;
    std::vector<float> square(48000);
    for (size_t n = 0; n < square.size(); ++n)
        square[n] = (n / 480) % 2 ? -static_cast<float>(amplitude) : static_cast<float>(amplitude);
    for (bool mono : {true, false})
    {
        CExciterBundle fx;
        ASSERT_TRUE(fx.loaded);
        fx.Set("Stereo Width In/Out", 1.f);
        fx.Set("Stereo Width", 1.f);  // 200 %: side gain 2
        std::vector<float> outL, outR;
        fx.Render(square, mono ? square : Scaled(square, -1.f), outL, outR);
        const double plateau = mono ? SoftClip(amplitude) : SoftClip(amplitude * (1.0 + 2.0 * 2.0));
        for (size_t n = 24000 + 479; n < square.size(); n += 480)
        {
            const double sign = square[n] > 0 ? 1.0 : -1.0;
            ASSERT_NEAR(outL[n], sign * plateau, 1e-4) << (mono ? "mono " : "side ") << n;
        }
    }
}

TEST(ExciterProduct, ExciterBandGains)
{
    const double rate = 48000.0;
    struct Case
    {
        double clarity, fullness, diffuse;  // knob values 0..10
    };
    const Case cases[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 7, 0}};
    const double frequencies[] = {30, 500, 2000, 6000, 15000};
    for (const Case& c : cases)
    {
        for (double f : frequencies)
        {
            SCOPED_TRACE(testing::Message() << "clarity " << c.clarity << ", fullness " << c.fullness << ", " << f
                                            << " Hz");
            CExciterBundle fx;
            ASSERT_TRUE(fx.loaded);
            fx.Set("Exciter In/Out", 1.f);
            fx.Set("Exciter Clarity", static_cast<float>(c.clarity / 10.0));
            fx.Set("Exciter Fullness", static_cast<float>(c.fullness / 10.0));
            const std::vector<float> x = Sine(72000, f, 0.1, rate);
            std::vector<float> outL, outR;
            fx.Render(x, Scaled(x, 0.5f), outL, outR);
            const double expected = ToDb(excitermodel::ExciterGain(f, rate, c.clarity / 10.0, c.fullness / 10.0));
            EXPECT_NEAR(ToDb(Fundamental(outL, f, rate, 24000) / 0.1), expected, 0.003);
            EXPECT_NEAR(ToDb(Fundamental(outR, f, rate, 24000) / 0.05), expected, 0.003);
        }
    }
}

// A steady level lives in the low band only: Fullness sets it, Clarity and Diffuse cannot. A slow
// square settles on the same plateaus.
TEST(ExciterProduct, DirectCurrentAndSquarePlateausTakeTheFullnessGain)
{
    for (double fullness : {0.0, 4.0, 10.0})
    {
        SCOPED_TRACE(testing::Message() << "fullness " << fullness);
        const double gain = DbToLinear(1.52 * fullness);
        CExciterBundle fx;
        ASSERT_TRUE(fx.loaded);
        fx.Set("Exciter In/Out", 1.f);
        fx.Set("Exciter Clarity", 1.f);
        fx.Set("Exciter Diffuse", 1.f);
        fx.Set("Exciter Fullness", static_cast<float>(fullness / 10.0));
        std::vector<float> dcL(48000, 0.2f), dcR(48000, -0.05f), outL, outR;
        fx.Render(dcL, dcR, outL, outR);
        EXPECT_NEAR(outL.back(), 0.2 * gain, 2e-4);
        EXPECT_NEAR(outR.back(), -0.05 * gain, 1e-4);

        std::vector<float> square(48000);
        for (size_t n = 0; n < square.size(); ++n)
            square[n] = (n / 960) % 2 ? -0.1f : 0.1f;  // 25 Hz
        fx.Render(square, square, outL, outR);
        for (size_t n = 24000 + 959; n < square.size(); n += 960)
            ASSERT_NEAR(outL[n], (square[n] > 0 ? 0.1 : -0.1) * gain, 2e-4) << n;
    }
}

// Diffuse 10 gives a ducking depth of 3: a full-scale square at half the rate pulls the envelope
// of the high band to 1 - 3 = -2, half scale to 1 - 1.5.
TEST(ExciterProduct, DiffuseDucksTheHighBandOfLoudSamples)
{
    const double rate = 48000.0;
    const double high = ExciterBands(rate / 2.0, rate).high.real();
    for (double diffuse : {0.0, 5.0, 10.0})
    {
        CExciterBundle fx;
        ASSERT_TRUE(fx.loaded);
        fx.Set("Exciter In/Out", 1.f);
        fx.Set("Exciter Diffuse", static_cast<float>(diffuse / 10.0));
        std::vector<float> inL(24000), inR(24000), outL, outR;
        for (size_t n = 0; n < inL.size(); ++n)
        {
            inL[n] = n % 2 ? -1.f : 1.f;
            inR[n] = 0.5f * inL[n];
        }
        fx.Render(inL, inR, outL, outR);
        const double depth = 0.3 * diffuse;
        for (size_t n = inL.size() - 4; n < inL.size(); ++n)
        {
            EXPECT_NEAR(outL[n], inL[n] * (1.0 - depth * high), 2e-4) << diffuse;
            EXPECT_NEAR(outR[n], inR[n] * (1.0 - 0.5 * depth * high), 2e-4) << diffuse;
        }
    }
}

// Stereo Width In at 0 % after a settled idle: each sample mixes dry and soft-clipped input with
// a fade that starts in the first sub-block whose smoothed switch crosses 0.5 and moves 1/256 per
// sample; switching Out fades back the same way and ends on the untouched input.
TEST(ExciterProduct, WidthSwitchFadesSampleBySample)
{
    const double rate = 48000.0;
    const int start = SUB_BLOCK_SIZE * SubBlocksToCross(rate);
    CExciterBundle fx;
    ASSERT_TRUE(fx.loaded);
    std::vector<float> outL, outR;
    const std::vector<float> idle = Sine(12288, 440, 0.5, rate);
    fx.Render(idle, idle, outL, outR);  // lets every knob's smoothing settle

    const std::vector<float> x = Sine(24576, 440, 0.5, rate), y = Scaled(x, -0.5f);
    for (bool in : {true, false})
    {
        SCOPED_TRACE(in ? "switching In" : "switching Out");
        fx.Set("Stereo Width In/Out", in ? 1.f : 0.f);
        fx.Render(x, y, outL, outR);
        for (size_t n = 0; n < x.size(); ++n)
        {
            const double ramp = std::min(1.0, std::max(0.0, (static_cast<double>(n) - start + 1) / FADE_SAMPLES));
            const double fade = in ? ramp : 1.0 - ramp;
            if (fade == 0.0)
            {
                ASSERT_EQ(outL[n], x[n]) << n;
                ASSERT_EQ(outR[n], y[n]) << n;
                continue;
            }
            ASSERT_NEAR(outL[n], x[n] + (SoftClip(x[n]) - x[n]) * fade, 1e-6) << n;
            ASSERT_NEAR(outR[n], y[n] + (SoftClip(y[n]) - y[n]) * fade, 1e-6) << n;
        }
    }
}

// Two instances see the same audio with the widener in; one also runs the exciter and switches it
// Out. Once its fade has reached 0 the two agree bit for bit, and one sample earlier they do not.
TEST(ExciterProduct, ExciterOutFadesOnlyTheExciter)
{
    const double rate = 48000.0;
    const int end = SUB_BLOCK_SIZE * SubBlocksToCross(rate) + FADE_SAMPLES - 1;
    CExciterBundle both, widthOnly;
    ASSERT_TRUE(both.loaded && widthOnly.loaded);
    for (CExciterBundle* fx : {&both, &widthOnly})
    {
        fx->Set("Stereo Width In/Out", 1.f);
        fx->Set("Stereo Width", WidthKnob(150));
        fx->Set("Input", DbKnob(3));
        fx->Set("Output", DbKnob(-2));
        fx->Set("Exciter Clipper", 1.f);
    }
    both.Set("Exciter In/Out", 1.f);
    both.Set("Exciter Clarity", 0.8f);
    both.Set("Exciter Fullness", 0.6f);
    both.Set("Exciter Diffuse", 0.5f);

    const std::vector<float> inL = Noise(24576, 5, 0.5f), inR = Noise(24576, 6, 0.5f);
    std::vector<float> aL, aR, bL, bR;
    both.Render(inL, inR, aL, aR);
    widthOnly.Render(inL, inR, bL, bR);
    EXPECT_NE(aL, bL);

    both.Set("Exciter In/Out", 0.f);
    both.Render(inL, inR, aL, aR);
    widthOnly.Render(inL, inR, bL, bR);
    EXPECT_TRUE(aL[end - 1] != bL[end - 1] || aR[end - 1] != bR[end - 1]);
    EXPECT_EQ(std::vector<float>(aL.begin() + end, aL.end()), std::vector<float>(bL.begin() + end, bL.end()));
    EXPECT_EQ(std::vector<float>(aR.begin() + end, aR.end()), std::vector<float>(bR.begin() + end, bR.end()));
}

// The module in process: the effect with the exciter module, driven sub-block by sub-block.
class ExciterModule : public ::testing::Test
{
protected:
    ExciterModule()
    {
        plugin.SetSampleRate(48000.f);
        plugin.Reset();
    }

    CRackExciter& Module() { return *static_cast<CRackExciter*>(plugin.GetModule(MODULE_EXCITER)); }

    void Run(std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t k = 0; k < left.size(); k += SUB_BLOCK_SIZE)
        {
            const int n = static_cast<int>(std::min<size_t>(SUB_BLOCK_SIZE, left.size() - k));
            plugin.PreProcess(n);
            plugin.Process(left.data() + k, right.data() + k, n);
        }
    }

    // Enough sub-blocks for every smoothed knob to land on its value.
    void Settle()
    {
        std::vector<float> l(9600, 0.f), r(9600, 0.f);
        Run(l, r);
    }

    dsptest::CScopedMxcsr mxcsr;
    CScopedSupportRoot root;
    CScopedTestProduct product{kProductExciter};
    CPlugin plugin{nullptr};
};

// The engine runs the module a sub-block at a time; that must give what the module gives one
// sample at a time, bit for bit, with fades starting, reversing and ending inside sub-blocks.
TEST_F(ExciterModule, BlocksMatchSampleBySample)
{
    CPlugin single(nullptr);
    single.SetSampleRate(48000.f);
    single.Reset();
    CRackExciter& reference = *static_cast<CRackExciter*>(single.GetModule(MODULE_EXCITER));

    const int lengths[] = {16, 16, 16, 4, 16, 16, 16, 16, 16, 16, 7, 9, 16, 1, 15};  // host blocks of 100 and others
    const struct
    {
        int subBlock, index;
        float value;
    } changes[] = {{0, kClarity, 0.9f},          {0, kDiffuse, 0.7f},         {0, kFullness, 0.4f},
                   {0, kOutput, 0.7f},           {0, kClipper, 1.f},          {0, kExciterInOut, 1.f},
                   {40, kStereoWidthInOut, 1.f}, {70, kExciterInOut, 0.f},    {75, kExciterInOut, 1.f},
                   {80, kStereoWidth, 0.8f},     {140, kStereoWidthInOut, 0.f}, {160, kExciterInOut, 0.f},
                   {300, kStereoWidthInOut, 1.f}, {302, kInput, 0.9f}};
    const std::vector<float> inL = Noise(30000, 21, 0.9f), inR = Noise(30000, 22, 0.9f);
    size_t position = 0;
    for (int s = 0; position < inL.size(); ++s)
    {
        for (const auto& c : changes)
            if (c.subBlock == s)
            {
                plugin.SetParameterScaled(c.index, c.value);
                single.SetParameterScaled(c.index, c.value);
            }
        const int n = static_cast<int>(std::min<size_t>(lengths[s % 15], inL.size() - position));
        std::vector<float> l(inL.begin() + position, inL.begin() + position + n), r(inR.begin() + position,
                                                                                     inR.begin() + position + n);
        std::vector<float> l1 = l, r1 = r;
        plugin.PreProcess(n);
        plugin.Process(l.data(), r.data(), n);
        single.PreProcess(n);
        {
            TesselDSP::CDenormalKiller denormals;  // as the engine runs it
            for (int k = 0; k < n; ++k)
                reference.ProcessSample(l1[k], r1[k]);
        }
        ASSERT_EQ(l, l1) << "sub-block " << s;
        ASSERT_EQ(r, r1) << "sub-block " << s;
        position += static_cast<size_t>(n);
    }
    const float sampleL = Module().GetLeftRing().GetSample(5000), sampleR = reference.GetLeftRing().GetSample(5000);
    EXPECT_EQ(sampleL, sampleR);
    Module().MeterDecay(1.f);
    reference.MeterDecay(1.f);
    EXPECT_EQ(Module().GetInRmsL(), reference.GetInRmsL());
    EXPECT_EQ(Module().GetOutPeakR(), reference.GetOutPeakR());
}

TEST_F(ExciterModule, IdleModuleTouchesNeitherSamplesNorMeters)
{
    plugin.SetParameterScaled(kInput, DbKnob(10));
    std::vector<float> left = Noise(4800, 11, 2.f), right = Noise(4800, 12, 2.f);
    const std::vector<float> dryL = left, dryR = right;
    Run(left, right);
    EXPECT_EQ(left, dryL);
    EXPECT_EQ(right, dryR);
    CRackExciter& m = Module();
    EXPECT_FALSE(m.IsEnabled());
    m.MeterDecay(10.f);
    for (float v : {m.GetInMeterL(), m.GetInMeterR(), m.GetOutMeterL(), m.GetOutMeterR(), m.GetInPeakL(),
                    m.GetOutRmsR(), m.GetInOverloadL(), m.GetOutOverloadR()})
        EXPECT_EQ(v, 0.f);
    EXPECT_EQ(m.GetLeftRing().GetSample(GONIOMETER_RING_SIZE - 1), 0.f);

    plugin.SetParameterScaled(kStereoWidthInOut, 1.f);  // Stereo Width In: metering starts with the fade
    Run(left, right);
    EXPECT_TRUE(m.IsEnabled());
    m.MeterDecay(10.f);
    EXPECT_GT(m.GetInMeterL(), 2.f);  // +10 dB on a noise peaking near 2
    EXPECT_EQ(m.GetInOverloadL(), 1.f);
    m.ResetMeters();  // past the fade-in the widener's clip holds the output inside -1..1
    Run(left, right);
    m.MeterDecay(10.f);
    EXPECT_GT(m.GetOutMeterL(), 0.9f);
    EXPECT_LE(m.GetOutMeterL(), 1.f);
}

// The rings hold the last 12000 samples of each channel as they leave the exciter stage, before
// the output gain and the clipper.
TEST_F(ExciterModule, GoniometerRingsHoldTheLast12000SamplesBeforeTheOutputStage)
{
    plugin.SetParameterScaled(kStereoWidthInOut, 1.f);  // widener In at 0 %: only its soft clip acts
    plugin.SetParameterScaled(kOutput, DbKnob(12));     // Output +12 dB
    plugin.SetParameterScaled(kClipper, 1.f);           // Clipper on
    Settle();
    const size_t total = 15008;  // a whole number of sub-blocks, more than the ring holds
    std::vector<float> left(total), right(total);
    for (size_t n = 0; n < total; ++n)
    {
        left[n] = 0.8f * static_cast<float>(std::sin(0.001 * static_cast<double>(n)));
        right[n] = -0.5f * left[n];
    }
    const std::vector<float> dryL = left, dryR = right;
    Run(left, right);
    CRackExciter& m = Module();
    ASSERT_EQ(m.GetLeftRing().GetSize(), GONIOMETER_RING_SIZE);
    const size_t oldest = total - GONIOMETER_RING_SIZE;
    for (int i : {0, 1, 5000, GONIOMETER_RING_SIZE - 1})
    {
        EXPECT_NEAR(m.GetLeftRing().GetSample(i), SoftClip(dryL[oldest + i]), 1e-6) << i;
        EXPECT_NEAR(m.GetRightRing().GetSample(i), SoftClip(dryR[oldest + i]), 1e-6) << i;
    }
    for (int j : {0, 4000, ANALYSIS_RING_SIZE - 1})
    {
        const size_t n = total - ANALYSIS_RING_SIZE + j;
        EXPECT_NEAR(m.GetAnalysisRing().GetSample(j), (SoftClip(dryL[n]) + SoftClip(dryR[n])) * 0.5, 1e-6) << j;
    }
    // The output is the ring's sample 12 dB louder, then clipped: untouched below the knee, the
    // ceiling above it.
    const double gain = DbToLinear(12.0);
    int below = 0, above = 0;
    for (size_t n = oldest; n < total; ++n)
    {
        const double v = SoftClip(dryL[n]) * gain;
        if (std::fabs(v) * 1.0057678 < 0.89)
        {
            ASSERT_NEAR(left[n], v, 1e-4) << n;
            ++below;
        }
        else if (std::fabs(v) * 1.0057678 > 1.11)
        {
            ASSERT_EQ(std::fabs(left[n]), 0.994265258312225341796875f) << n;
            ++above;
        }
    }
    EXPECT_GT(below, 100);
    EXPECT_GT(above, 100);
}

// The exciter's settings (what the EQ view draws) follow the knobs while it is In, and while it is
// Out only if the view is the EQ curve (Display Type 1); with both switches Out nothing moves.
TEST_F(ExciterModule, ExciterCurveFollowsTheKnobsOnlyWhenInOrShown)
{
    const double frequencies[] = {23999.0};
    TesselDSP::CFilterResponseSpec responseGrid(48000.0, frequencies, 1);
    struct Step
    {
        float widthIn, exciterIn, displayType, clarity;
        double expectedDb;  // the curve's gain at half the rate: the clarity lift
    };
    const Step steps[] = {
        {0, 0, 1, 1, 0},     // both Out: nothing is refreshed
        {1, 0, 1, 1, 14.1},  // the EQ view follows
        {1, 0, 2, 0, 14.1},  // another view: frozen
        {1, 1, 2, 0.5, 7.05},
        {1, 0, 3, 0, 7.05},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << "width " << s.widthIn << ", exciter " << s.exciterIn << ", display "
                                        << s.displayType << ", clarity " << s.clarity);
        // Switches first, knob after, so that no sub-block sees the knob move under the old switches.
        plugin.SetParameterScaled(kStereoWidthInOut, s.widthIn);
        plugin.SetParameterScaled(kExciterInOut, s.exciterIn);
        plugin.SetParameterScaled(kDisplayType, s.displayType / 3.f);
        Settle();
        plugin.SetParameterScaled(kClarity, s.clarity);
        Settle();
        double magnitude = 1.0;
        Module().ComputeFilterResponse(responseGrid, &magnitude);
        EXPECT_NEAR(ToDb(magnitude), s.expectedDb, 0.01);
    }
}

TEST_F(ExciterModule, WidthPercentSetsSideAndMiddleGainsWhileIn)
{
    struct Step
    {
        float widthIn, percent, side, middle;
    };
    const Step steps[] = {{1, 0, 0, 0}, {1, 100, 1, 0.25f}, {1, 200, 2, 0.5f}, {0, 50, 2, 0.5f}};
    for (const Step& s : steps)
    {
        plugin.SetParameterScaled(kStereoWidthInOut, s.widthIn);
        plugin.SetParameterScaled(kExciterInOut, 1.f);  // keeps the module running while the widener is Out
        Settle();
        plugin.SetParameterScaled(kStereoWidth, WidthKnob(s.percent));
        Settle();
        EXPECT_FLOAT_EQ(Module().GetWidener().sideGain, s.side) << s.percent;
        EXPECT_FLOAT_EQ(Module().GetWidener().middleGain, s.middle) << s.percent;
    }
}

TEST_F(ExciterModule, ResetEndsBothFadesAtOnce)
{
    plugin.SetParameterScaled(kStereoWidthInOut, 1.f);
    plugin.SetParameterScaled(kExciterInOut, 1.f);
    const int start = SUB_BLOCK_SIZE * SubBlocksToCross(48000.0);
    std::vector<float> left(start + 64, 0.f), right(start + 64, 0.f);
    Run(left, right);
    EXPECT_EQ(Module().GetExciterFade(), 64.f / FADE_SAMPLES);
    EXPECT_EQ(Module().GetWidthFade(), 64.f / FADE_SAMPLES);
    plugin.Reset();
    EXPECT_EQ(Module().GetExciterFade(), 1.f);
    EXPECT_EQ(Module().GetWidthFade(), 1.f);
}

}  // namespace
