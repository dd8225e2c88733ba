// VX-PreAmp as a host drives it, and its preamp stage in process: pass-through, levels with the
// drive off, the phase crossfade and the drive fade sample by sample, mono, the VU levels, and the
// tube drive's harmonic pattern against a double-precision model of the whole chain.
#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Individual/PreAmp/Parameters.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/PreAmp.h"
#include "TesselDSP/Core/DenormalKiller.h"
#include "tests/support/DspTestSupport.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr int BLOCK = 512;

using namespace PreAmp;

float DbScaled(double dB) { return static_cast<float>((dB + 20.0) / 40.0); }
double DbGain(double dB) { return std::pow(10.0, dB / 20.0); }

struct CSettings
{
    double pad = 0.0, output = 0.0, drive = 0.0;  // dB, dB, percent
    bool mono = false, phase = false, clipper = false, bias = false, fat = false;
};

// ---------------------------------------------------------------------------------------------
// The chain in double, written from its definition.

double FastAtanModel(double x)
{
    const double a = std::fabs(x);
    const double z = std::min(a, 1.0 / a);
    const double v = 0.7853981852531433 * z - (z * 0.06629999727010727 + 0.24469999969005585) * ((z - 1.0) * z);
    const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    return a < 1.0 ? s * v : s * (1.5707963705062866 - v);
}

class CTubeModel
{
public:
    CTubeModel(double fs, double gainDb, double bias)
        : r(1.0 - 126.0 / fs), p(std::exp(-2.0 * PI * 17000.0 / fs)), attack(std::exp(-1.0 / (0.037 * fs))),
          release(std::exp(-1.0 / (0.010 * fs))), pre(DbGain(gainDb)), bias(bias)
    {
    }

    double Process(double x, int c)
    {
        x *= pre;
        const double a = std::fabs(x);
        envelope[c] = (envelope[c] - a) * (a > envelope[c] ? attack : release) + a;
        const double b = bias - 0.67 * envelope[c];
        const double u = x + b;
        const double shaped = u < 0 ? FastAtanModel(u) : FastAtanModel(3.0 * u) / 3.0;
        const double s = shaped - FastAtanModel(b);
        const double y = s - x1[c] + r * y1[c];
        x1[c] = s;
        y1[c] = y;
        const double l = (1.0 - p) * y + lp[c];
        lp[c] = p * l;
        return l / pre;
    }

private:
    double r, p, attack, release, pre, bias;
    double envelope[2] = {}, x1[2] = {}, y1[2] = {}, lp[2] = {};
};

double MakeUp(double x)
{
    return DbGain(((3.3605 * x + 0.5186) * x + 0.0264) * x + 0.0084);
}

// Steady settings only: the fades have arrived, the ramps and smoothing have settled.
class CPreAmpModel
{
public:
    CPreAmpModel(double fs, const CSettings& s)
        : settings(s), amount(s.drive / 100.0), curved(std::pow(amount, 1.5) * 0.8),
          gainDb(std::pow(curved, 0.85) * 27.0 - 12.0), main(fs, gainDb, s.bias ? -1.0 / 3.0 : 0.0),
          fat(fs, gainDb, s.bias ? -1.0 / 3.0 : 0.0)
    {
    }

    void Process(double& left, double& right)
    {
        double x[2] = {left * DbGain(settings.pad), right * DbGain(settings.pad)};
        if (settings.mono)
            x[0] = x[1] = (x[0] + x[1]) * 0.5;
        for (int c = 0; c < 2; ++c)
        {
            const double dry = settings.phase ? -x[c] : x[c];
            double y = main.Process(dry, c) * MakeUp(amount);
            if (settings.fat)
                y = -(fat.Process(-y, c) * MakeUp(curved));
            x[c] = (settings.drive > 0 ? y : dry) * DbGain(settings.output);
        }
        left = x[0];
        right = x[1];
    }

private:
    CSettings settings;
    double amount, curved, gainDb;
    CTubeModel main, fat;
};

// ---------------------------------------------------------------------------------------------

class PreAmpTest : public ::testing::Test
{
protected:
    void Load(float rate)
    {
        ASSERT_TRUE(LoadAndStart(host, "VX-PreAmp", rate, BLOCK));
    }

    void Set(const char* name, float scaled)
    {
        const int index = host.FindParameter(name);
        ASSERT_GE(index, 0) << name;
        host.SetParameter(index, scaled);
    }

    void Apply(const CSettings& s)
    {
        Set("Input Pad", DbScaled(s.pad));
        Set("Output", DbScaled(s.output));
        Set("Tube Drive", static_cast<float>(s.drive / 100.0));
        Set("Mono", s.mono);
        Set("Phase", s.phase);
        Set("Clipper", s.clipper);
        Set("Tube Bias", s.bias);
        Set("Fat Mode", s.fat);
    }

    void Render(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                std::vector<float>& outR)
    {
        ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, BLOCK, {}));
    }

    // One host call of n samples on a constant input.
    void ProcessConstant(float value, int n, std::vector<float>& out)
    {
        std::vector<float> inL(n, value), inR(n, value), outL(n), outR(n);
        float* in[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        ASSERT_TRUE(host.Process(in, outs, n));
        out.insert(out.end(), outL.begin(), outL.end());
    }

    CVstHost host;
};

enum class ESignal
{
    kDc,
    kSquare,
    kSine
};

std::vector<float> MakeSignal(ESignal kind, double amplitude, int samples, double rate)
{
    std::vector<float> x(samples);
    for (int i = 0; i < samples; ++i)
    {
        double v = amplitude;
        if (kind == ESignal::kSquare)
            v = std::fmod(i * 1000.0 / rate, 1.0) < 0.5 ? amplitude : -amplitude;
        else if (kind == ESignal::kSine)
            v = amplitude * std::sin(2.0 * PI * 1000.0 * i / rate);
        x[i] = static_cast<float>(v);
    }
    return x;
}

std::vector<float> Noise(int samples, uint32_t seed)
{
    std::vector<float> x(samples);
    for (float& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int32_t>(seed) / 2147483648.0 * 0.8);
    }
    return x;
}

// The output clipper's curve in double.
double Clip(double x)
{
    const double ceiling = 0.994265258312225341796875;
    const double a = std::fabs(x * 1.005767822265625);
    const double s = x > 0 ? 1.0 : -1.0;
    if (a <= 0.9)
        return x;
    if (a > 1.1)
        return s * ceiling;
    return ((a - 1.1) * (a - 1.1) * -0.25 + 0.1) * 10.0 * s * ceiling;
}

// Effect Power off, or a rate below 40 kHz: the output is the input, bit for bit, whatever the
// stage's settings.
TEST_F(PreAmpTest, BitExactPassThrough)
{
    struct Case
    {
        float rate;
        float power;
    };
    const Case cases[] = {{48000.f, 0.f}, {32000.f, 1.f}};
    const std::vector<float> inL = Noise(4 * BLOCK + 100, 1), inR = Noise(4 * BLOCK + 100, 2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " power " << c.power);
        host.Close();
        Load(c.rate);
        Apply({6.0, -3.0, 100.0, true, true, true, true, true});
        Set("Power", c.power);
        std::vector<float> outL, outR;
        Render(inL, inR, outL, outR);
        ASSERT_EQ(outL.size(), inL.size());
        EXPECT_EQ(std::memcmp(outL.data(), inL.data(), inL.size() * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(outR.data(), inR.data(), inR.size() * sizeof(float)), 0);
    }
}

// With the drive off the output is the input times pad and output gain, inverted when Phase says
// so, through the clipper when it is on.
TEST_F(PreAmpTest, DriveOffGivesPadTimesOutputGain)
{
    struct Case
    {
        ESignal signal;
        double amplitude, pad, output;
        bool phase, clipper;
    };
    const Case cases[] = {
        {ESignal::kDc, 0.5, 6.0, -3.0, false, false},   {ESignal::kSquare, 0.25, -10.0, 12.0, true, true},
        {ESignal::kSine, 0.5, 6.0, 6.0, false, true},   {ESignal::kSine, 0.5, 6.0, 6.0, true, false},
        {ESignal::kDc, -0.3, 20.0, 0.0, false, true},   {ESignal::kSquare, 0.1, -20.0, -20.0, false, false},
    };
    Load(48000.f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "signal " << static_cast<int>(c.signal) << " pad " << c.pad << " output "
                                        << c.output << " phase " << c.phase << " clipper " << c.clipper);
        CSettings s;
        s.pad = c.pad;
        s.output = c.output;
        s.phase = c.phase;
        s.clipper = c.clipper;
        Apply(s);
        const std::vector<float> in = MakeSignal(c.signal, c.amplitude, 48000, 48000.0);
        std::vector<float> outL, outR;
        Render(in, in, outL, outR);
        const double gain = DbGain(c.pad + c.output) * (c.phase ? -1.0 : 1.0);
        double worst = 0.0;
        for (size_t i = 43200; i < in.size(); ++i)  // the last 100 ms
        {
            const double expected = c.clipper ? Clip(in[i] * gain) : in[i] * gain;
            worst = std::max(worst, std::fabs(outL[i] - expected) / std::max(1e-3, std::fabs(expected)));
            ASSERT_EQ(outL[i], outR[i]);
        }
        EXPECT_LT(worst, 1e-4);
        if (c.clipper)
        {
            const float peak = std::fabs(*std::max_element(outL.begin(), outL.end(),
                                                           [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
            EXPECT_LE(peak, 0.99426526f);
        }
    }
}

// Phase switches polarity over exactly 512 samples from the first sub-block that sees it; half
// way a steady input is exactly 0. Switching back in mid-fade turns round from the present mix
// and again takes 512 samples. (The unity gains settle within a few ulps of 1, not on it.)
TEST_F(PreAmpTest, PhaseCrossfadesOver512Samples)
{
    Load(48000.f);
    CSettings s;
    Apply(s);
    std::vector<float> out;
    for (int i = 0; i < 600; ++i)  // the gains' smoothing settles
        ProcessConstant(0.5f, 16, out);
    ASSERT_NEAR(out.back(), 0.5f, 1e-6);

    out.clear();
    Set("Phase", 1.f);
    for (int i = 0; i < 40; ++i)
        ProcessConstant(0.5f, 16, out);
    for (int k = 0; k < 640; ++k)
    {
        const double f = std::min(k + 1, 512) / 512.0;
        ASSERT_NEAR(out[k], 0.5 - f, 1e-6) << "sample " << k;
    }
    EXPECT_EQ(out[255], 0.f);
    EXPECT_NEAR(out[511], -0.5f, 1e-6);

    // Back to normal after 128 samples of the next inversion (the mix at 1/4).
    Set("Phase", 0.f);
    for (int i = 0; i < 40; ++i)
        ProcessConstant(0.5f, 16, out);
    out.clear();
    Set("Phase", 1.f);
    for (int i = 0; i < 8; ++i)
        ProcessConstant(0.5f, 16, out);
    Set("Phase", 0.f);
    for (int i = 0; i < 40; ++i)
        ProcessConstant(0.5f, 16, out);
    for (int k = 0; k < 128 + 640; ++k)
    {
        const double f = k < 128 ? (k + 1) / 512.0 : std::max(0.0, 0.25 - 0.25 * (k - 127) / 512.0);
        ASSERT_NEAR(out[k], 0.5 - 2.0 * 0.5 * f, 1e-6) << "sample " << k;
    }
}

// Mono sends (L + R) / 2 to both channels ahead of every stage.
TEST_F(PreAmpTest, MonoSumsBeforeEveryStage)
{
    Load(48000.f);
    const std::vector<float> inL = MakeSignal(ESignal::kSine, 0.6, 24000, 48000.0);
    const std::vector<float> inR = MakeSignal(ESignal::kDc, 0.2, 24000, 48000.0);
    for (double drive : {0.0, 60.0})
    {
        CSettings s;
        s.mono = true;
        s.drive = drive;
        s.fat = drive > 0;
        s.bias = drive > 0;
        Apply(s);
        std::vector<float> outL, outR;
        Render(inL, inR, outL, outR);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            ASSERT_EQ(outL[i], outR[i]) << "drive " << drive << " sample " << i;
            if (drive == 0 && i >= 12000)  // the gains' smoothing has settled
            {
                ASSERT_NEAR(outL[i], (inL[i] + inR[i]) * 0.5, 1e-6) << "sample " << i;
            }
        }
    }
}

// Harmonic levels of a 1 kHz sine, from an FFT of whole periods: the fundamental in dB re the
// input amplitude, the others in dB re the fundamental.
std::vector<double> Harmonics(const std::vector<double>& x, int fundamentalBin, double amplitude)
{
    const std::vector<double> a = reference::HarmonicAmplitudes(x, fundamentalBin, 5);
    std::vector<double> levels = {20.0 * std::log10(a[0] / amplitude)};
    for (int h = 2; h <= 5; ++h)
        levels.push_back(20.0 * std::log10(a[h - 1] / a[0]));
    return levels;
}

TEST_F(PreAmpTest, TubeDriveHarmonicPatternMatchesTheModel)
{
    struct Case
    {
        float rate;
        CSettings settings;
    };
    const Case cases[] = {
        {48000.f, {0.0, 0.0, 50.0, false, false, false, false, false}},
        {48000.f, {-6.0, 3.0, 100.0, false, false, false, true, false}},
        {48000.f, {0.0, 0.0, 100.0, false, false, false, true, true}},
        {96000.f, {6.0, -6.0, 30.0, false, true, false, false, true}},
        {44100.f, {0.0, 0.0, 75.0, false, false, false, false, false}},
    };
    constexpr double AMPLITUDE = 0.5;
    for (const Case& c : cases)
    {
        const CSettings& s = c.settings;
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " drive " << s.drive << " bias " << s.bias << " fat "
                                        << s.fat << " phase " << s.phase);
        host.Close();
        Load(c.rate);
        Apply(s);
        // Whole periods in a window of 0.1 s (44.1 kHz: 441 samples per 100 Hz bin).
        const int length = static_cast<int>(c.rate / 10.f);
        const int total = static_cast<int>(c.rate) + length;
        const std::vector<float> in = MakeSignal(ESignal::kSine, AMPLITUDE, total, c.rate);
        std::vector<float> outL, outR;
        Render(in, in, outL, outR);

        CPreAmpModel model(c.rate, s);
        std::vector<double> measured, expected;
        for (int n = 0; n < total; ++n)
        {
            double l = in[n], r = in[n];
            model.Process(l, r);
            if (n >= total - length)
            {
                measured.push_back(outL[n]);
                expected.push_back(l);
            }
        }
        const std::vector<double> h = Harmonics(measured, 100, AMPLITUDE);
        const std::vector<double> m = Harmonics(expected, 100, AMPLITUDE);
        EXPECT_NEAR(h[0], m[0], 0.01);
        for (int k = 1; k < 5; ++k)
        {
            EXPECT_NEAR(h[k], m[k], 0.05) << "harmonic " << k + 1;
        }
        EXPECT_GT(h[1], -60.0);  // the asymmetric stage makes even harmonics
    }
}

// ---------------------------------------------------------------------------------------------
// The stage in process, where its fades and levels can be read.

class CInProcess
{
public:
    explicit CInProcess(float rate)
    {
        plugin.SetSampleRate(rate);
        plugin.Reset();
    }
    CPreAmp& Stage() { return *plugin.GetPreAmp(); }
    // One sub-block's settings, then its samples one at a time so that each can be observed.
    template <typename Observe>
    void SubBlock(float left, float right, Observe observe)
    {
        plugin.PreProcess(16);
        for (int j = 0; j < 16; ++j)
        {
            float l = left, r = right;
            plugin.Process(&l, &r, 1);
            observe(j, l, r);
        }
    }
    void SubBlocks(int count, float left, float right)
    {
        for (int k = 0; k < count; ++k)
            SubBlock(left, right, [](int, float, float) {});
    }

    dsptest::CScopedMxcsr mxcsr;
    CScopedSupportRoot root;
    CScopedTestProduct product{kProductPreAmp};
    CPlugin plugin{nullptr};
};

// The drive fade is re-aimed each sub-block at 1/256 of the remaining distance per sample, so it
// closes 1/16 of the distance per sub-block: after k sub-blocks 1 - (15/16)^k, and back again.
TEST(PreAmpStageTest, DriveFadeApproachesByFifteenSixteenthsPerSubBlock)
{
    CInProcess p(48000.f);
    p.SubBlocks(10, 0.1f, 0.1f);
    EXPECT_EQ(p.Stage().GetDriveFade(), 0.f);  // drive at 0 %: the stages are mixed out

    p.plugin.SetParameterScaled(kTubeDrive, 0.5f);
    double start = 0.0;
    for (double target : {1.0, 0.0})
    {
        if (target == 0.0)
            p.plugin.SetParameterScaled(kTubeDrive, 0.f);
        for (int k = 0; k < 48; ++k)
        {
            const double from = target + (start - target) * std::pow(15.0 / 16.0, k);
            p.SubBlock(0.1f, 0.1f, [&](int j, float, float) {
                const double expected = from + (target - from) * (j + 1) / 256.0;
                ASSERT_NEAR(p.Stage().GetDriveFade(), expected, 1e-5) << "sub-block " << k << " sample " << j;
            });
        }
        start = target + (start - target) * std::pow(15.0 / 16.0, 48);
    }
}

// "Fat Mode" off: the second stage is neither run nor set up.
TEST(PreAmpStageTest, FatModeOffLeavesTheFatStageUntouched)
{
    CInProcess p(48000.f);
    p.plugin.SetParameterScaled(kTubeDrive, 1.f);
    p.plugin.SetParameterScaled(kTubeBias, 1.f);
    p.SubBlocks(400, 0.5f, -0.5f);
    const TesselDSP::CTubeDrive<float>& fat = p.Stage().GetFatStage();
    EXPECT_EQ(fat.GetEnvelope(0), 0.f);
    EXPECT_EQ(fat.GetPreGain(), 0.2511863708496094f);  // as built
    EXPECT_EQ(fat.GetBias(), 0.f);
    const float makeUp = p.Stage().GetFatMakeUp();

    p.plugin.SetParameterScaled(kFatMode, 1.f);
    p.SubBlocks(400, 0.5f, -0.5f);
    EXPECT_GT(fat.GetEnvelope(0), 0.f);
    EXPECT_NEAR(fat.GetPreGain(), DbGain(std::pow(0.8, 0.85) * 27.0 - 12.0), 1e-3);
    EXPECT_LT(fat.GetBias(), -0.3f);
    EXPECT_NE(p.Stage().GetFatMakeUp(), makeUp);
    EXPECT_NEAR(p.Stage().GetFatMakeUp(), MakeUp(0.8), 1e-4);
    EXPECT_NEAR(p.Stage().GetMainMakeUp(), MakeUp(1.0), 1e-4);
}

// The VU levels are the rectified signal through a 2 Hz Butterworth low-pass: a step follows its
// step response, a sine reads its rectified mean 2A/pi; the output side sees the output gain.
TEST(PreAmpStageTest, VuLevelsAreTheRectifiedSignalThroughA2HzLowPass)
{
    constexpr float RATE = 48000.f;
    CInProcess p(RATE);
    p.plugin.SetParameterUnscaled(kOutput, 6.f);
    p.plugin.SetParameterUnscaled(kClipper, 0.f);
    p.SubBlocks(600, 0.f, 0.f);  // the output gain settles on silence
    ASSERT_EQ(p.Stage().GetVuLevel(kVuInLeft), 0.f);

    // Step of 0.5 (left) and -0.25 (right).
    const double w = 2.0 * PI * 2.0, zeta = std::sqrt(0.5), wd = w * std::sqrt(1.0 - zeta * zeta);
    const auto step = [&](double t) {
        return 1.0 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta / std::sqrt(1.0 - zeta * zeta) * std::sin(wd * t));
    };
    for (int k = 0; k < 300; ++k)  // 0.1 s
        p.SubBlock(0.5f, -0.25f, [](int, float, float) {});
    const double y = step(0.1);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuInLeft), 0.5 * y, 1e-3);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuInRight), 0.25 * y, 1e-3);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuOutLeft), 0.5 * DbGain(6.0) * y, 2e-3);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuOutRight), 0.25 * DbGain(6.0) * y, 2e-3);

    // A 1 kHz sine of 0.4 for 3 s.
    int n = 0;
    for (int k = 0; k < 9000; ++k)
    {
        p.plugin.PreProcess(16);
        for (int j = 0; j < 16; ++j, ++n)
        {
            float l = static_cast<float>(0.4 * std::sin(2.0 * PI * 1000.0 * n / RATE)), r = 0.5f * l;
            p.plugin.Process(&l, &r, 1);
        }
    }
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuInLeft), 0.8 / PI, 1e-3);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuInRight), 0.4 / PI, 1e-3);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuOutLeft), 0.8 / PI * DbGain(6.0), 2e-3);
    EXPECT_NEAR(p.Stage().GetVuLevel(kVuOutRight), 0.4 / PI * DbGain(6.0), 2e-3);

    // The editor's holds take the levels; Reset clears both.
    EXPECT_EQ(p.Stage().GetVuHold(kVuOutLeft), 0.f);
    p.Stage().HoldVuLevels();
    for (int c = 0; c < kVuChannels; ++c)
        EXPECT_EQ(p.Stage().GetVuHold(c), p.Stage().GetVuLevel(c));
    p.plugin.Reset();
    for (int c = 0; c < kVuChannels; ++c)
    {
        EXPECT_EQ(p.Stage().GetVuLevel(c), 0.f);
        EXPECT_EQ(p.Stage().GetVuHold(c), 0.f);
    }
}

}  // namespace

namespace {

// The engine runs the stage over a sub-block, stage by stage; that must give exactly what its
// sample-by-sample path gives, through drive, bias and "Fat Mode" changes, both fades, mono and
// the clipper, with the VU levels equal at the end of each sub-block.
TEST(PreAmpStageTest, BlockProcessingEqualsSampleBySample)
{
    CInProcess byBlock(48000.f), bySample(48000.f);
    struct CChange
    {
        int subBlock, index;
        float scaled;
    };
    const CChange changes[] = {
        {50, kTubeDrive, 0.7f},  {300, kTubeBias, 1.f},    {500, kFatMode, 1.f},    {700, kPhase, 1.f},
        {900, kClipper, 1.f},    {900, kOutput, 1.f},      {1100, kMono, 1.f},      {1300, kTubeDrive, 0.f},
        {1500, kInputPad, 0.2f}, {1500, kTubeDrive, 1.f},  {1700, kFatMode, 0.f},   {1900, kPhase, 0.f},
    };
    double phase = 0.0;
    size_t next = 0;
    for (int sub = 0; sub < 2200; ++sub)
    {
        for (; next < std::size(changes) && changes[next].subBlock == sub; ++next)
            for (CInProcess* p : {&byBlock, &bySample})
                p->plugin.SetParameterScaled(changes[next].index, changes[next].scaled);
        float l[16], r[16], l2[16], r2[16];
        for (int k = 0; k < 16; ++k)
        {
            phase += 0.043;
            l[k] = l2[k] = static_cast<float>(0.8 * std::sin(phase) * (sub % 160 < 80 ? 1.0 : 0.02));
            r[k] = r2[k] = static_cast<float>(0.5 * std::sin(2.7 * phase) + 0.1);
        }
        byBlock.plugin.PreProcess(16);
        bySample.plugin.PreProcess(16);
        TesselDSP::CDenormalKiller denormals;
        byBlock.Stage().ProcessBlock(l, r, 16);
        for (int k = 0; k < 16; ++k)
            bySample.Stage().ProcessSample(l2[k], r2[k]);
        for (int k = 0; k < 16; ++k)
        {
            ASSERT_EQ(l[k], l2[k]) << "sub-block " << sub << " sample " << k;
            ASSERT_EQ(r[k], r2[k]) << "sub-block " << sub << " sample " << k;
        }
        for (int c = 0; c < kVuChannels; ++c)
            ASSERT_EQ(byBlock.Stage().GetVuLevel(c), bySample.Stage().GetVuLevel(c)) << "sub-block " << sub;
    }
}

}  // namespace
