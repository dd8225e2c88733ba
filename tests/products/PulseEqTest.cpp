// VX-PulseEq through its AEffect record: steady-state levels of sines, DC and a square wave
// against a double-precision model of the whole module, the drawn curve against a measured sine
// sweep, the band tables, the clipper and Power switches sample by sample, and bit-exact
// pass-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "Individual/PulseEq/Parameters.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/Modules.h"
#include "Sources/Processing/RackPulseEq.h"
#include "tests/support/BlockEquivalence.h"
#include "tests/support/DspTestSupport.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

using Complex = std::complex<double>;
using dsptest::PI;

constexpr double RATE = 48000.0;
constexpr int BLOCK = 512;
constexpr size_t HALF_SECOND = 24000;
constexpr size_t QUARTER_SECOND = 12000;

using namespace PulseEq;

const double HIGH_BOOST_HZ[] = {3000, 4000, 5000, 8000, 10000, 12000, 16000};
const double HIGH_CUT_HZ[] = {3000, 4000, 5000, 10000, 20000};
const double LOW_HZ[] = {20, 30, 60, 100, 200, 400, 800};
const double HPF_HZ[] = {20, 20, 30, 40, 60, 80, 120};

// The knobs as the user sees them: dB, amounts 0..10, band steps.
struct CKnobs
{
    double input = 0, output = 0;
    double hfCut = 0;
    int hfCutFreq = 4;
    double hfBoost = 0;
    int hfFreq = 3;
    double bandwidth = 0.5;
    double lfCut = 0;
    int lfFreq = 3;
    double lfBoost = 0;
    bool clipper = false;
    int hpf = 0;
};

void PrintTo(const CKnobs& k, std::ostream* os)
{
    *os << "in " << k.input << " out " << k.output << ", HF cut " << k.hfCut << "@" << k.hfCutFreq << ", HF boost "
        << k.hfBoost << "@" << k.hfFreq << " bw " << k.bandwidth << ", LF " << k.lfBoost << "/" << k.lfCut << "@"
        << k.lfFreq << ", HPF " << k.hpf;
}

// ---- The model, written from the published shelf, bell and Butterworth designs ----

Complex Z1(double f)
{
    return std::polar(1.0, -2.0 * PI * f / RATE);
}

Complex Biquad(double b0, double b1, double b2, double a0, double a1, double a2, double f)
{
    const Complex z = Z1(f);
    return (b0 + b1 * z + b2 * z * z) / (a0 + a1 * z + a2 * z * z);
}

// Cookbook shelf with slope 0.55.
Complex Shelf(bool low, double corner, double gain, double f)
{
    const double A = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * PI * corner / RATE;
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / 0.55 - 1.0) + 2.0);
    const double beta = 2.0 * std::sqrt(A) * alpha;
    const double c = std::cos(w0);
    const double s = low ? 1.0 : -1.0;
    return Biquad(A * ((A + 1.0) - s * (A - 1.0) * c + beta), s * 2.0 * A * ((A - 1.0) - s * (A + 1.0) * c),
                  A * ((A + 1.0) - s * (A - 1.0) * c - beta), (A + 1.0) + s * (A - 1.0) * c + beta,
                  -s * 2.0 * ((A - 1.0) + s * (A + 1.0) * c), (A + 1.0) + s * (A - 1.0) * c - beta, f);
}

// Bilinear bell, boost form.
Complex Bell(double centre, double q, double gain, double f)
{
    const double V = std::pow(10.0, gain / 20.0);
    const double K = std::tan(PI * centre / RATE);
    const double k = K / q;
    return Biquad(1.0 + V * k + K * K, 2.0 * (K * K - 1.0), 1.0 - V * k + K * K, 1.0 + k + K * K, 2.0 * (K * K - 1.0),
                  1.0 - k + K * K, f);
}

// Bilinear second-order Butterworth high-pass.
Complex HighPass(double corner, double f)
{
    const double K = std::tan(PI * corner / RATE);
    const double k = K * std::sqrt(2.0);
    return Biquad(1.0, -2.0, 1.0, 1.0 + k + K * K, 2.0 * (K * K - 1.0), 1.0 - k + K * K, f);
}

struct CModel
{
    explicit CModel(const CKnobs& k) : knobs(k)
    {
        const double f = LOW_HZ[k.lfFreq];
        const double boost = k.lfBoost / 10.0, cut = k.lfCut / 10.0;
        lfBoostGain = 16.8 * boost;
        lfBoostCorner = std::min(f * 24.0 * std::pow(std::max(boost * 10.0, 0.5), -0.9), 16000.0);
        lfCutGain = -20.0 * cut;
        lfCutCorner = std::min(f * 93.0 * std::pow(std::max(cut * 10.0, 0.5) + 1.0, -1.19), 16000.0);
        const double b = k.bandwidth, amount = k.hfBoost / 10.0;
        bellQ = b * b * 0.2188 - 0.6354 * b + 0.925;
        bellGain = (-2.06 * bellQ * bellQ + 4.0 * bellQ) * amount + amount * amount * (18.0 * bellQ + 1.1);
        hfCutGain = -14.0 * k.hfCut / 10.0;
    }

    Complex LowBoost(double f) const { return lfBoostGain != 0.0 ? Shelf(true, lfBoostCorner, lfBoostGain, f) : 1.0; }
    Complex LowCut(double f) const { return lfCutGain != 0.0 ? Shelf(true, lfCutCorner, lfCutGain, f) : 1.0; }

    Complex Rest(double f) const
    {
        Complex h = 1.0;
        if (bellGain != 0.0)
            h *= Bell(HIGH_BOOST_HZ[knobs.hfFreq], bellQ, bellGain, f);
        if (hfCutGain != 0.0)
            h *= Shelf(false, 0.4 * HIGH_CUT_HZ[knobs.hfCutFreq], hfCutGain, f);
        if (knobs.hpf != 0)
            h *= HighPass(HPF_HZ[knobs.hpf], f);
        return h;
    }

    bool Parallel() const { return lfBoostGain != 0.0 && lfCutGain != 0.0; }

    // Input to output without the clipper.
    Complex Heard(double f) const
    {
        const Complex low = LowBoost(f) + LowCut(f) - 1.0;
        return std::pow(10.0, (knobs.input + knobs.output) / 20.0) * low * Rest(f);
    }

    // The EQ view's curve: the low pair as a sum of magnitudes, no gain stages.
    double Drawn(double f) const { return (std::abs(LowBoost(f)) + std::abs(LowCut(f)) - 1.0) * std::abs(Rest(f)); }

    CKnobs knobs;
    double lfBoostGain, lfBoostCorner, lfCutGain, lfCutCorner, bellQ, bellGain, hfCutGain;
};

// The gain stages go through the fast power of two (within 7e-5) and so do the section gains; a
// whole chain meets the exact model within this.
constexpr double MODEL_TOLERANCE = 6e-4;

// ---- Hosting ----

// The effect loaded either from the built bundle, as a host runs it, or from this program's own
// copy of the code, where the module can also be reached.
class CRig
{
public:
    explicit CRig(bool inProcess, float rate = static_cast<float>(RATE)) : product(kProductPulseEq)
    {
        std::string error;
        const bool loaded = inProcess ? host.Attach(TesselPluginMain, &error)
                                      : host.Load(BundlePath("VX-PulseEq"), &error);
        EXPECT_TRUE(loaded) << error;
        if (!loaded)
            return;
        StartEffect(host, rate, BLOCK);
        if (inProcess)
        {
            auto* wrapper = static_cast<CVstWrapper*>(static_cast<AudioEffect*>(host.Effect()->object));
            plugin = dynamic_cast<CPlugin*>(wrapper->GetBaseEffect());
            module = plugin ? dynamic_cast<CRackPulseEq*>(plugin->GetModule(MODULE_PULSE_EQ)) : nullptr;
            EXPECT_NE(module, nullptr);
        }
    }

    bool Ready() const { return host.Effect() != nullptr; }

    void Set(int index, float scaled) { host.SetParameter(index, scaled); }

    void Set(const CKnobs& k)
    {
        Set(kInput, static_cast<float>((k.input + 20.0) / 40.0));
        Set(kOutput, static_cast<float>((k.output + 20.0) / 40.0));
        Set(kHfCut, static_cast<float>(k.hfCut / 10.0));
        Set(kHfCutFreq, k.hfCutFreq / 4.f);
        Set(kHfBoost, static_cast<float>(k.hfBoost / 10.0));
        Set(kHfFreq, k.hfFreq / 6.f);
        Set(kHfBandwidth, static_cast<float>(k.bandwidth));
        Set(kLfCut, static_cast<float>(k.lfCut / 10.0));
        Set(kLfCutFreq, k.lfFreq / 6.f);
        Set(kLfBoost, static_cast<float>(k.lfBoost / 10.0));
        Set(kClipper, k.clipper ? 1.f : 0.f);
        Set(kHpf, k.hpf / 6.f);
    }

    // Renders silence until the parameter smoothing has arrived, then clears the filters and
    // settles the gain ramps (the host's resume).
    void Settle()
    {
        Render(std::vector<float>(QUARTER_SECOND));
        host.Resume();
    }

    // In host blocks of 512; lengths that are multiples of 16 keep the sub-blocks aligned with
    // the signal from one call to the next.
    void Render(const std::vector<float>& left, const std::vector<float>& right)
    {
        outL.clear();
        outR.clear();
        host.RenderStereo(left, right, outL, outR, BLOCK, {});
    }
    void Render(const std::vector<float>& mono) { Render(mono, mono); }

    dsptest::CScopedMxcsr mxcsr;
    CScopedSupportRoot root;
    CScopedTestProduct product;
    CVstHost host;
    CPlugin* plugin = nullptr;
    CRackPulseEq* module = nullptr;
    std::vector<float> outL, outR;
};

std::vector<float> Sine(double f, double amplitude, size_t n)
{
    std::vector<float> x(n);
    for (size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2.0 * PI * f * static_cast<double>(i) / RATE));
    return x;
}

// Complex gain at f of the stretch [from, from + RATE) of out against the sine that produced it
// (whole periods for integer frequencies, so no leakage).
Complex Projection(const std::vector<float>& out, size_t from, double f, double amplitude)
{
    Complex sum = 0.0;
    for (size_t i = from; i < from + static_cast<size_t>(RATE); ++i)
        sum += static_cast<double>(out[i]) * std::polar(1.0, -2.0 * PI * f * static_cast<double>(i) / RATE);
    // x = A sin(wn) = A/(2j) (e^jwn - e^-jwn): its e^jwn component is A/(2j).
    return sum / RATE / (amplitude / Complex(0.0, 2.0));
}

std::vector<float> Noise(size_t n, unsigned seed, float amplitude)
{
    std::vector<float> x(n);
    for (float& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float>(seed >> 8) / static_cast<float>(1 << 24) * 2.f - 1.f);
    }
    return x;
}

// The parameter smoother per 16-sample sub-block at 48 kHz: next = a target + b current.
const double SMOOTH_B = reference::SmootherRetention(50.0, RATE);

const CKnobs SWEEP_CASES[] = {
    {0, 0, 0, 4, 6, 3, 0.3, 0, 3, 7, false, 0},      // low boost at 100 Hz, bell at 8 kHz
    {0, 0, 8, 3, 0, 3, 0.5, 5, 2, 0, false, 6},      // low cut at 60 Hz, cut shelf at 10 kHz, 120 Hz high-pass
    {-6, 4, 5, 1, 8, 2, 0.9, 6, 4, 4, false, 1},     // everything, gains and the 20 Hz high-pass
    {0, 0, 0, 4, 0, 3, 0.5, 10, 3, 10, false, 0},    // low boost and cut together at 100 Hz
    {3, -3, 10, 0, 10, 6, 0.0, 2, 0, 1, false, 3},   // the table ends
};

// A stepped sine sweep through the bundle against the model of what is heard, and against the
// module's own curve (drawn by a second instance with the same settings) where the two should
// agree: everywhere but for the parallel low pair, whose curve adds magnitudes.
TEST(PulseEqProduct, SineSweepMatchesTheModelAndTheDrawnCurve)
{
    const std::vector<double> probes = {20, 31, 50, 80, 125, 200, 315, 500, 800, 1250, 2000, 3150, 5000, 8000, 12500, 20000};
    for (const CKnobs& k : SWEEP_CASES)
    {
        SCOPED_TRACE(testing::PrintToString(k));
        const CModel model(k);
        CRig bundle(false);
        CRig drawing(true);
        ASSERT_TRUE(bundle.Ready() && drawing.module);
        bundle.Set(k);
        drawing.Set(k);
        bundle.Settle();
        drawing.Settle();
        TesselDSP::CFilterResponseSpec responseGrid(RATE, probes.data(), static_cast<int>(probes.size()));
        std::vector<double> drawn(probes.size(), 1.0);
        drawing.module->ComputeFilterResponse(responseGrid, drawn.data());
        const double gains = std::pow(10.0, (k.input + k.output) / 20.0);

        const size_t settle = static_cast<size_t>(0.3 * RATE);
        for (size_t i = 0; i < probes.size(); ++i)
        {
            const double f = probes[i];
            SCOPED_TRACE(testing::Message() << f << " Hz");
            const std::vector<float> x = Sine(f, 0.25, settle + static_cast<size_t>(RATE));
            std::vector<float> half(x.size());
            std::transform(x.begin(), x.end(), half.begin(), [](float v) { return 0.5f * v; });
            bundle.Render(x, half);
            const Complex left = Projection(bundle.outL, settle, f, 0.25);
            const Complex right = Projection(bundle.outR, settle, f, 0.125);
            const Complex heard = model.Heard(f);
            EXPECT_NEAR(std::abs(left), std::abs(heard), MODEL_TOLERANCE * std::abs(heard) + 1e-5);
            EXPECT_NEAR(std::abs(right), std::abs(heard), MODEL_TOLERANCE * std::abs(heard) + 1e-5);
            // The phase too, which the parallel low pair depends on. Single-precision coefficients
            // put the 20 Hz high-pass's corner a little off, hence the looser bound.
            EXPECT_NEAR(std::abs(left - heard), 0.0, 2e-3 * std::abs(heard) + 1e-5);
            EXPECT_NEAR(drawn[i], model.Drawn(f), MODEL_TOLERANCE * model.Drawn(f));
            if (!model.Parallel())
            {
                EXPECT_NEAR(std::abs(left) / gains, drawn[i], 2e-4 * drawn[i] + 1e-5);
            }
        }
    }
}

// DC through the low shelves: their gains at 0 Hz are 10^(gain/20), summed in parallel; the bell
// and the cut shelf pass DC. A 1 kHz square wave (48 samples a period) comes out as the sum of
// its harmonics, each through the model.
TEST(PulseEqProduct, DcAndSquareWaveSteadyState)
{
    const CKnobs cases[] = {
        {0, 0, 0, 4, 0, 3, 0.5, 0, 3, 6, false, 0},     // low boost: DC up 10 dB
        {0, 0, 7, 2, 9, 1, 0.2, 10, 1, 0, false, 0},    // full low cut: DC down 20 dB; bell and cut shelf
        {-4, 2, 5, 1, 8, 2, 0.9, 6, 4, 4, false, 0},    // boost and cut in parallel, with the gain stages
        {0, 0, 5, 1, 8, 2, 0.9, 6, 4, 4, false, 5},     // the high-pass removes DC
    };
    for (const CKnobs& k : cases)
    {
        SCOPED_TRACE(testing::PrintToString(k));
        const CModel model(k);
        CRig rig(false);
        ASSERT_TRUE(rig.Ready());
        rig.Set(k);
        rig.Settle();

        const size_t n = static_cast<size_t>(RATE);
        rig.Render(std::vector<float>(n, 0.25f), std::vector<float>(n, -0.125f));
        const double dc = model.Heard(0.0).real();
        // A shelf's DC gain rests on 1 + a1 + a2, small for a corner far below the rate, so its
        // single-precision coefficients leave it within about 0.01 dB.
        EXPECT_NEAR(rig.outL.back(), 0.25 * dc, 2e-3 * std::abs(0.25 * dc) + 1e-6);
        EXPECT_NEAR(rig.outR.back(), -0.125 * dc, 2e-3 * std::abs(0.125 * dc) + 1e-6);

        constexpr int PERIOD = 48;
        std::vector<float> square(n);
        for (size_t i = 0; i < n; ++i)
            square[i] = (i % PERIOD) < PERIOD / 2 ? 0.2f : -0.2f;
        rig.host.Resume();
        rig.Render(square);
        // Expected steady state of one period: the input's DFT times H at each harmonic.
        std::vector<Complex> spectrum(PERIOD);
        for (int h = 0; h < PERIOD; ++h)
        {
            for (int m = 0; m < PERIOD; ++m)
                spectrum[h] += static_cast<double>(square[m]) * std::polar(1.0, -2.0 * PI * h * m / PERIOD);
            spectrum[h] *= model.Heard(RATE * h / PERIOD);
        }
        double peak = 0.0;
        std::vector<double> expected(PERIOD);
        for (int m = 0; m < PERIOD; ++m)
        {
            Complex y = 0.0;
            for (int h = 0; h < PERIOD; ++h)
                y += spectrum[h] * std::polar(1.0, 2.0 * PI * h * m / PERIOD);
            expected[m] = y.real() / PERIOD;
            peak = std::max(peak, std::abs(expected[m]));
        }
        const size_t last = n - PERIOD;  // a whole period at the end, starting on a period boundary
        for (int m = 0; m < PERIOD; ++m)
        {
            ASSERT_NEAR(rig.outL[last + m], expected[m], MODEL_TOLERANCE * peak + 1e-5) << "sample " << m;
        }
    }
}

// The stepped knobs pick their bands from the tables; "LF Cut Freq" moves boost and cut together;
// "HPF" step 0 designs the 20 Hz high-pass like step 1 but leaves it out of the signal and the curve.
TEST(PulseEqProduct, SteppedKnobsFollowTheBandTables)
{
    CRig rig(true);
    ASSERT_TRUE(rig.module);
    for (int step = 0; step <= 6; ++step)
    {
        SCOPED_TRACE(testing::Message() << "step " << step);
        CKnobs k;
        k.hfBoost = 5;
        k.hfFreq = step;
        k.hfCut = 5;
        k.hfCutFreq = std::min(step, 4);
        k.lfBoost = 3;
        k.lfCut = 7;
        k.lfFreq = step;
        k.hpf = step;
        rig.Set(k);
        rig.Settle();
        const CModel model(k);
        const dsp::CPulseEq& eq = rig.module->GetEqualiser();
        EXPECT_EQ(eq.GetHfBoostFilter().GetFrequency(), static_cast<float>(HIGH_BOOST_HZ[step]));
        EXPECT_EQ(eq.GetHfAttenFilter().GetFrequency(), static_cast<float>(HIGH_CUT_HZ[k.hfCutFreq]) * 0.4f);
        EXPECT_NEAR(eq.GetLfBoostFilter().GetFrequency(), model.lfBoostCorner, model.lfBoostCorner * 1e-6);
        EXPECT_NEAR(eq.GetLfAttenFilter().GetFrequency(), model.lfCutCorner, model.lfCutCorner * 1e-6);

        EXPECT_EQ(rig.module->IsHighPassOn(), step != 0);
        EXPECT_EQ(rig.module->GetHighPass().GetOrder(), 2);
        const double corner[] = {HPF_HZ[step]};
        TesselDSP::CFilterResponseSpec responseGrid(RATE, corner, 1);
        double filterAlone = 1.0;
        rig.module->GetHighPass().GetMagnitudeResponse(responseGrid, &filterAlone);
        EXPECT_NEAR(filterAlone, std::sqrt(0.5), 1e-3);  // a Butterworth pair is 3 dB down at its corner
        double curve = 1.0;
        rig.module->ComputeFilterResponse(responseGrid, &curve);
        const double withoutHighPass = model.Drawn(corner[0]) / (step != 0 ? std::abs(HighPass(corner[0], corner[0])) : 1.0);
        EXPECT_NEAR(curve, withoutHighPass * (step != 0 ? std::sqrt(0.5) : 1.0), MODEL_TOLERANCE * curve);
    }
}

// "Clipper" acts only once its smoothed value has arrived at exactly 1 (within 1e-5 it snaps),
// at a sub-block start; switched off, it stops with the next sub-block.
TEST(PulseEqProduct, ClipperSwitchesOnArrivalAndOffAtOnce)
{
    CRig rig(false);
    ASSERT_TRUE(rig.Ready());
    rig.Settle();
    const size_t n = 16 * BLOCK;
    const std::vector<float> hot(n, 2.f), knee(n, 0.95f);
    rig.Set(kClipper, 1.f);
    rig.Render(hot, knee);

    // Sub-block j reads the smoothed value after j + 1 steps: 1 - b^(j+1), or exactly 1 once the
    // distance left before a step, b^j, is below 1e-5.
    const int expected = static_cast<int>(std::ceil(std::log(1e-5) / std::log(SMOOTH_B)));
    const size_t first = static_cast<size_t>(std::find_if(rig.outL.begin(), rig.outL.end(), [](float v) { return v != 2.f; }) -
                                             rig.outL.begin());
    ASSERT_LT(first, n);
    EXPECT_EQ(first % SUB_BLOCK_SIZE, 0u);
    EXPECT_NEAR(static_cast<double>(first / SUB_BLOCK_SIZE), expected, 1.0);  // the last step is within float rounding
    const double ceiling = 0.994265258312225341796875;
    const double a = 0.95f * 1.005767822265625;  // the input scale g = 1 / ceiling
    const double kneeOut = ((a - 1.1) * (a - 1.1) * -0.25 + 0.1) * 10.0 * ceiling;
    for (size_t i = 0; i < n; ++i)
    {
        if (i < first)
        {
            ASSERT_EQ(rig.outL[i], 2.f) << i;
            ASSERT_EQ(rig.outR[i], 0.95f) << i;
        }
        else
        {
            ASSERT_NEAR(rig.outL[i], ceiling, 1.2e-7) << i;  // through the fade mix at 1
            ASSERT_NEAR(rig.outR[i], kneeOut, 1e-6) << i;
        }
    }

    rig.Set(kClipper, 0.f);
    rig.Render(std::vector<float>(BLOCK, 2.f), std::vector<float>(BLOCK, 0.95f));
    EXPECT_EQ(rig.outL.front(), 2.f);
    EXPECT_EQ(rig.outR.front(), 0.95f);
}

// Bit-exact pass-through: the module's Power off from the start (no meter or analysis sample is
// touched either), the effect's Power off, and a rate below 40 kHz; each with every section on.
TEST(PulseEqProduct, PassThroughIsBitExact)
{
    CKnobs busy = {6, -3, 8, 2, 9, 4, 0.4, 5, 2, 7, true, 6};
    const std::vector<float> left = Noise(HALF_SECOND, 11, 1.2f), right = Noise(HALF_SECOND, 12, 0.7f);
    {
        CRig rig(true);
        ASSERT_TRUE(rig.module);
        rig.Set(kModulePower, 0.f);
        rig.Set(busy);
        rig.Render(left, right);
        EXPECT_EQ(rig.outL, left);
        EXPECT_EQ(rig.outR, right);
        rig.module->MeterDecay(10.f);
        CProcessingModule& m = *rig.module;
        const float meters[] = {m.GetInMeterL(),   m.GetInMeterR(),   m.GetOutMeterL(),    m.GetOutMeterR(),
                                m.GetInRmsL(),     m.GetInRmsR(),     m.GetOutRmsL(),      m.GetOutRmsR(),
                                m.GetInPeakL(),    m.GetInPeakR(),    m.GetOutPeakL(),     m.GetOutPeakR(),
                                m.GetInOverloadL(), m.GetInOverloadR(), m.GetOutOverloadL(), m.GetOutOverloadR()};
        for (float v : meters)
            EXPECT_EQ(v, 0.f);
        std::vector<float> ring(ANALYSIS_RING_SIZE, 1.f);
        m.GetAnalysisRing().CopyTo(ring.data(), ANALYSIS_RING_SIZE);
        EXPECT_EQ(std::count(ring.begin(), ring.end(), 0.f), ANALYSIS_RING_SIZE);
    }
    {
        CRig rig(false);
        ASSERT_TRUE(rig.Ready());
        rig.Set(kPower, 0.f);
        rig.Set(busy);
        rig.Render(left, right);
        EXPECT_EQ(rig.outL, left);
        EXPECT_EQ(rig.outR, right);
    }
    {
        CRig rig(false, 32000.f);
        ASSERT_TRUE(rig.Ready());
        rig.Set(busy);
        rig.Render(left, right);
        EXPECT_EQ(rig.outL, left);
        EXPECT_EQ(rig.outR, right);
    }
}

// The engine runs the module a sub-block at a time, or several joined while it is steady, its
// stages side by side over neighbouring samples; that must give exactly what the module's
// sample-by-sample path gives, through section switches, band changes, the high-pass, the clipper,
// gain ramps and the power fade.
TEST(PulseEqProduct, BlockProcessingEqualsSampleBySample)
{
    CScopedTestProduct product(kProductPulseEq);
    const int joined = ExpectBlockEqualsSampleBySample(MODULE_PULSE_EQ,
                                    {
                                        {100, kLfBoost, 0.8f}, {100, kHfBoost, 0.6f},
                                        {300, kLfCut, 1.f}, {300, kHfCut, 0.7f}, {300, kHfFreq, 1.f},
                                        {500, kHpf, 1.f}, {500, kInput, 0.9f},  // 120 Hz, +16 dB into...
                                        {700, kClipper, 1.f}, {700, kLfCutFreq, 0.f},  // ...the clipper
                                        {1000, kLfBoost, 0.f}, {1000, kHfCutFreq, 0.f}, {1000, kOutput, 0.2f},
                                        {1300, kModulePower, 0.f},  // fade out
                                        {1600, kModulePower, 1.f},  // and in again
                                        {1610, kModulePower, 0.f},  // reversed mid-fade
                                        {1900, kModulePower, 1.f}, {1900, kHpf, 0.f}, {1900, kHfBandwidth, 1.f},
                                        {2300, kHfBoost, 0.f}, {2300, kHfCut, 0.f}, {2300, kLfCut, 0.f},
                                    });
    EXPECT_GT(joined, 1000) << "the steady stretches run as joined sub-blocks";
}

}  // namespace
