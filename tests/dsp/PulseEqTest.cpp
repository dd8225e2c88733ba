// The program equaliser against a double-precision model written from the published shelf and
// bell designs: section designs, measured sine gains, its own magnitude function, bypassed
// sections and sample-rate changes; its block form against its per-sample form on every SIMD path.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "Sources/Processing/dsp/PulseEq.h"
#include "TesselDSP/Core/BiquadFilter.h"
#include "tests/support/SimdPaths.h"

namespace {

using dsptest::CDspTest;
using dsptest::Noise;
using dsptest::PI;
using Complex = std::complex<double>;

struct CSection
{
    bool active = false;
    double frequency = 0.0;
    double shape = 0.0;
    double gain = 0.0;
};

struct CEqSettings
{
    double lowFrequency = 100.0, lfBoost = 0.0, lfCut = 0.0;
    double hfFrequency = 8000.0, hfBoost = 0.0, bandwidth = 0.5;
    double hfCutFrequency = 20000.0, hfCut = 0.0;
};

// The four section designs the setters are meant to produce.
CSection LowBoost(double f, double amount)
{
    const double gain = 16.8 * amount;
    return {gain != 0.0, std::min(f * 24.0 * std::pow(std::max(amount * 10.0, 0.5), -0.9), 16000.0), 0.55, gain};
}

CSection LowCut(double f, double amount)
{
    const double gain = -20.0 * amount;
    return {gain != 0.0, std::min(f * 93.0 * std::pow(std::max(amount * 10.0, 0.5) + 1.0, -1.19), 16000.0), 0.55, gain};
}

CSection HighBoost(double f, double amount, double bandwidth)
{
    const double q = bandwidth * bandwidth * 0.2188 - 0.6354 * bandwidth + 0.925;
    const double gain = (-2.06 * q * q + 4.0 * q) * amount + amount * amount * (18.0 * q + 1.1);
    return {gain != 0.0, f, q, gain};
}

CSection HighCut(double f, double amount)
{
    const double gain = -14.0 * amount;
    return {gain != 0.0, 0.4 * f, 0.55, gain};
}

// H(e^jw) of the cookbook shelf with slope S (low shelf when low is true).
Complex Shelf(const CSection& s, bool low, double f, double rate)
{
    const double A = std::pow(10.0, s.gain / 40.0);
    const double w0 = 2.0 * PI * s.frequency / rate;
    const double alpha = std::sin(w0) / 2.0 * std::sqrt((A + 1.0 / A) * (1.0 / s.shape - 1.0) + 2.0);
    const double beta = 2.0 * std::sqrt(A) * alpha;
    const double c = std::cos(w0);
    const double sign = low ? 1.0 : -1.0;  // the high shelf mirrors the cosine terms
    const double b0 = A * ((A + 1.0) - sign * (A - 1.0) * c + beta);
    const double b1 = sign * 2.0 * A * ((A - 1.0) - sign * (A + 1.0) * c);
    const double b2 = A * ((A + 1.0) - sign * (A - 1.0) * c - beta);
    const double a0 = (A + 1.0) + sign * (A - 1.0) * c + beta;
    const double a1 = -sign * 2.0 * ((A - 1.0) + sign * (A + 1.0) * c);
    const double a2 = (A + 1.0) + sign * (A - 1.0) * c - beta;
    const Complex z1 = std::polar(1.0, -2.0 * PI * f / rate);
    return (b0 + b1 * z1 + b2 * z1 * z1) / (a0 + a1 * z1 + a2 * z1 * z1);
}

// The bilinear bell (boost form; the setters never cut with it).
Complex Bell(const CSection& s, double f, double rate)
{
    const double V = std::pow(10.0, s.gain / 20.0);
    const double K = std::tan(PI * s.frequency / rate);
    const double q = K / s.shape;
    const Complex z1 = std::polar(1.0, -2.0 * PI * f / rate);
    const Complex num = (1.0 + V * q + K * K) + 2.0 * (K * K - 1.0) * z1 + (1.0 - V * q + K * K) * z1 * z1;
    const Complex den = (1.0 + q + K * K) + 2.0 * (K * K - 1.0) * z1 + (1.0 - q + K * K) * z1 * z1;
    return num / den;
}

struct CModel
{
    CSection lfBoost, lfCut, hfBoost, hfCut;

    explicit CModel(const CEqSettings& s)
        : lfBoost(LowBoost(s.lowFrequency, s.lfBoost)),
          lfCut(LowCut(s.lowFrequency, s.lfCut)),
          hfBoost(HighBoost(s.hfFrequency, s.hfBoost, s.bandwidth)),
          hfCut(HighCut(s.hfCutFrequency, s.hfCut))
    {
    }

    Complex HighSections(double f, double rate) const
    {
        Complex h = 1.0;
        if (hfBoost.active)
            h *= Bell(hfBoost, f, rate);
        if (hfCut.active)
            h *= Shelf(hfCut, false, f, rate);
        return h;
    }

    // What the signal goes through: the low pair summed as complex paths.
    double Heard(double f, double rate) const
    {
        Complex low = 1.0;
        if (lfBoost.active || lfCut.active)
        {
            const Complex b = lfBoost.active ? Shelf(lfBoost, true, f, rate) : 1.0;
            const Complex a = lfCut.active ? Shelf(lfCut, true, f, rate) : 1.0;
            low = b + a - 1.0;
        }
        return std::abs(low * HighSections(f, rate));
    }

    // What the curve shows: the low pair summed as magnitudes.
    double Drawn(double f, double rate) const
    {
        double low = 1.0;
        if (lfBoost.active || lfCut.active)
        {
            const double b = lfBoost.active ? std::abs(Shelf(lfBoost, true, f, rate)) : 1.0;
            const double a = lfCut.active ? std::abs(Shelf(lfCut, true, f, rate)) : 1.0;
            low = b + a - 1.0;
        }
        return low * std::abs(HighSections(f, rate));
    }
};

void Apply(dsp::CPulseEq& eq, const CEqSettings& s)
{
    eq.SetHfBoost(static_cast<float>(s.hfFrequency), static_cast<float>(s.hfBoost), static_cast<float>(s.bandwidth));
    eq.SetHfAtten(static_cast<float>(s.hfCutFrequency), static_cast<float>(s.hfCut));
    eq.SetLfAtten(static_cast<float>(s.lowFrequency), static_cast<float>(s.lfCut));
    eq.SetLfBoost(static_cast<float>(s.lowFrequency), static_cast<float>(s.lfBoost));
}

template <typename Filter>
void ExpectDesign(const Filter& filter, bool active, int type, const CSection& expected)
{
    EXPECT_EQ(active, expected.active);
    if (!expected.active)
        return;
    EXPECT_EQ(filter.GetType(), type);
    EXPECT_NEAR(filter.GetFrequency(), expected.frequency, expected.frequency * 2e-6);
    EXPECT_NEAR(filter.GetShape(), expected.shape, 1e-6);
    EXPECT_NEAR(filter.GetGain(), expected.gain, 2e-5);
}

using PulseEq = CDspTest;

TEST_F(PulseEq, SettersDesignTheSectionsAndSwitchThemByAmount)
{
    const CEqSettings cases[] = {
        {100, 1.0, 1.0, 8000, 1.0, 0.0, 20000, 1.0},  // the extremes of every setter
        {100, 0.0, 0.0, 16000, 1.0, 1.0, 3000, 0.0},
        {20, 0.35, 0.8, 3000, 0.25, 0.7, 10000, 0.4},
        {800, 0.05, 0.02, 12000, 0.01, 0.5, 4000, 0.9},
        {357.3, 0.01, 0.0, 5000, 0.0, 0.5, 5000, 0.0},  // the boost corner just clamps at 16 kHz
        {357.2, 0.01, 0.0, 5000, 0.0, 0.5, 5000, 0.0},  // ... and just does not
    };
    for (const CEqSettings& s : cases)
    {
        SCOPED_TRACE(testing::Message() << "low " << s.lowFrequency << " Hz " << s.lfBoost << "/" << s.lfCut
                                        << ", bell " << s.hfFrequency << " Hz " << s.hfBoost << " bw " << s.bandwidth
                                        << ", cut " << s.hfCutFrequency << " Hz " << s.hfCut);
        dsp::CPulseEq eq(48000.f);
        Apply(eq, s);
        const CModel m(s);
        ExpectDesign(eq.GetLfBoostFilter(), eq.IsLfBoostActive(), TesselDSP::kBiquadLowShelf, m.lfBoost);
        ExpectDesign(eq.GetLfAttenFilter(), eq.IsLfAttenActive(), TesselDSP::kBiquadLowShelf, m.lfCut);
        ExpectDesign(eq.GetHfBoostFilter(), eq.IsHfBoostActive(), TesselDSP::kBiquadPeaking, m.hfBoost);
        ExpectDesign(eq.GetHfAttenFilter(), eq.IsHfAttenActive(), TesselDSP::kBiquadHighShelf, m.hfCut);
    }

    // The orientation figures: +16.8 dB at about 3.02 f, -20 dB at about 5.36 f, a bell of
    // +19.69 dB at Q 0.925 or +11.75 dB at Q 0.5084, and the cut shelf at 0.4 f.
    dsp::CPulseEq eq(48000.f);
    eq.SetLfBoost(100.f, 1.f);
    eq.SetLfAtten(100.f, 1.f);
    eq.SetHfAtten(10000.f, 1.f);
    EXPECT_NEAR(eq.GetLfBoostFilter().GetFrequency(), 302.0, 0.5);
    EXPECT_NEAR(eq.GetLfAttenFilter().GetFrequency(), 536.0, 0.5);
    EXPECT_FLOAT_EQ(eq.GetHfAttenFilter().GetFrequency(), 4000.f);
    eq.SetHfBoost(8000.f, 1.f, 0.f);
    EXPECT_NEAR(eq.GetHfBoostFilter().GetGain(), 19.69, 0.005);
    EXPECT_NEAR(eq.GetHfBoostFilter().GetShape(), 0.925, 1e-6);
    eq.SetHfBoost(8000.f, 1.f, 1.f);
    EXPECT_NEAR(eq.GetHfBoostFilter().GetGain(), 11.75, 0.005);
    EXPECT_NEAR(eq.GetHfBoostFilter().GetShape(), 0.5084, 1e-6);
}

// The designs take their gains through the fast power of two (within 7e-5 of 2^x), so a chain of
// shelves and bell meets the exact model within this.
constexpr double MODEL_TOLERANCE = 5e-4;

// Sine gains measured at each probe against the model of what is heard, and the magnitude
// function against the model of what is drawn. The two models differ only for the parallel low
// pair, whose drawn curve adds magnitudes while the signal adds the two complex paths.
TEST_F(PulseEq, MeasuredGainAndDrawnCurveAgainstTheModel)
{
    constexpr double RATE = 48000.0;
    const std::vector<double> probes = {20, 45, 100, 230, 600, 1500, 4000, 8000, 12000, 20000};
    const CEqSettings cases[] = {
        {100, 0.7, 0.0, 8000, 0.0, 0.5, 20000, 0.0},  // low boost alone
        {60, 0.0, 0.5, 8000, 0.0, 0.5, 20000, 0.0},   // low cut alone
        {100, 1.0, 1.0, 8000, 0.0, 0.5, 20000, 0.0},  // boost and cut together, in parallel
        {30, 0.2, 0.9, 8000, 0.0, 0.5, 20000, 0.0},
        {100, 0.0, 0.0, 8000, 0.6, 0.3, 20000, 0.0},  // bell alone
        {100, 0.0, 0.0, 3000, 1.0, 1.0, 10000, 0.8},  // wide bell and the cut shelf
        {200, 0.4, 0.6, 5000, 0.8, 0.9, 4000, 0.5},   // everything
    };
    for (const CEqSettings& s : cases)
    {
        dsp::CPulseEq eq(static_cast<float>(RATE));
        Apply(eq, s);
        const CModel m(s);
        TesselDSP::CFilterResponseSpec responseGrid(RATE, probes.data(), static_cast<int>(probes.size()));
        std::vector<double> drawn(probes.size(), 2.0);  // every evaluator multiplies in
        eq.GetMagnitudeResponse(responseGrid, drawn.data());
        const bool parallel = m.lfBoost.active && m.lfCut.active;
        for (size_t i = 0; i < probes.size(); ++i)
        {
            const double f = probes[i];
            SCOPED_TRACE(testing::Message() << "low " << s.lowFrequency << " Hz " << s.lfBoost << "/" << s.lfCut
                                            << ", bell " << s.hfFrequency << " Hz " << s.hfBoost << ", cut " << s.hfCut
                                            << "; probe " << f << " Hz");
            eq.Reset();
            const auto measured =
                dsptest::MeasureSineGain([&](float& l, float& r) { eq.ProcessStereo(l, r); }, f, RATE, 0.3);
            const double heard = m.Heard(f, RATE);
            const double shown = m.Drawn(f, RATE);
            EXPECT_NEAR(measured.left, heard, MODEL_TOLERANCE * heard + 1e-6);
            EXPECT_NEAR(measured.right, heard, MODEL_TOLERANCE * heard + 1e-6);
            EXPECT_NEAR(drawn[i] / 2.0, shown, MODEL_TOLERANCE * shown);
            if (!parallel)
            {
                EXPECT_NEAR(measured.left, drawn[i] / 2.0, 1e-4 * heard + 1e-6);
            }
        }
    }
}

TEST_F(PulseEq, AllAmountsZeroPassesBitExactAndDrawsNothing)
{
    dsp::CPulseEq eq(44100.f);
    Apply(eq, {100, 0.5, 0.5, 8000, 0.5, 0.5, 10000, 0.5});
    const std::vector<float> warm = Noise(1000, 1);
    for (float v : warm)
    {
        float l = v, r = -v;
        eq.ProcessStereo(l, r);
    }
    Apply(eq, {100, 0, 0, 8000, 0, 0.5, 10000, 0});
    dsptest::ExpectTransparent(eq, 44100.0);
}

TEST_F(PulseEq, LowBoostAloneIsTheShelfUpToOneRounding)
{
    dsp::CPulseEq eq(48000.f);
    Apply(eq, {60, 0.8, 0.0, 8000, 0.0, 0.5, 20000, 0.0});
    const CSection expected = LowBoost(60.0, 0.8);
    TesselDSP::CBiquadFilter<float, 1> shelf(48000.f);
    shelf.Set(TesselDSP::kBiquadLowShelf, eq.GetLfBoostFilter().GetFrequency(), 0.55f, 16.8f * 0.8f);
    shelf.Reset();
    EXPECT_NEAR(eq.GetLfBoostFilter().GetFrequency(), expected.frequency, 1e-3);
    for (float v : Noise(5000, 3))
    {
        float l = v, r = -0.5f * v;
        float sl = v, sr = -0.5f * v;
        eq.ProcessStereo(l, r);
        shelf.ProcessStereo(sl, sr);
        // (boosted + x) - x: two single-precision roundings away from the boosted sample.
        const float ulp = std::ldexp(1.f, -23) * (std::fabs(sl) + std::fabs(v));
        ASSERT_NEAR(l, sl, 2.f * ulp);
        ASSERT_NEAR(r, sr, 2.f * ulp);
    }
}

// An amount set back to 0 skips the section; set again, it carries on from the state it had,
// exactly as if the skipped stretch had never happened.
TEST_F(PulseEq, SkippedSectionResumesFromItsState)
{
    const CEqSettings on = {100, 0.6, 0.3, 5000, 0.7, 0.2, 10000, 0.6};
    const std::vector<float> before = Noise(700, 4), skipped = Noise(900, 5), after = Noise(700, 6);
    dsp::CPulseEq resumed(48000.f), reference(48000.f);
    Apply(resumed, on);
    Apply(reference, on);
    for (float v : before)
    {
        float l = v, r = v * 0.25f, l2 = l, r2 = r;
        resumed.ProcessStereo(l, r);
        reference.ProcessStereo(l2, r2);
    }
    Apply(resumed, {100, 0, 0, 5000, 0, 0.2, 10000, 0});
    for (float v : skipped)
    {
        float l = v, r = v;
        resumed.ProcessStereo(l, r);
        ASSERT_EQ(l, v);
    }
    EXPECT_EQ(resumed.GetHfBoostFilter().GetGain(), reference.GetHfBoostFilter().GetGain());  // design kept
    Apply(resumed, on);
    for (float v : after)
    {
        float l = v, r = v * 0.25f, l2 = l, r2 = r;
        resumed.ProcessStereo(l, r);
        reference.ProcessStereo(l2, r2);
        ASSERT_EQ(l, l2);
        ASSERT_EQ(r, r2);
    }
}

TEST_F(PulseEq, SampleRateChangeRedesignsAndClearsAndResetClears)
{
    const CEqSettings s = {100, 0.5, 0.7, 12000, 0.6, 0.4, 20000, 0.3};
    const CModel m(s);
    dsp::CPulseEq eq(44100.f);
    Apply(eq, s);
    for (float v : Noise(500, 7))
    {
        float l = v, r = v;
        eq.ProcessStereo(l, r);
    }
    eq.SetSampleRate(96000.f);
    float l = 0.f, r = 0.f;
    eq.ProcessStereo(l, r);
    EXPECT_EQ(l, 0.f);  // state cleared
    EXPECT_EQ(r, 0.f);

    const std::vector<double> probes = {50, 1000, 12000, 30000};
    TesselDSP::CFilterResponseSpec at96(96000.0, probes.data(), static_cast<int>(probes.size()));
    TesselDSP::CFilterResponseSpec at48(48000.0, probes.data(), 3);
    std::vector<double> drawn96(probes.size(), 1.0), drawn48(3, 1.0);
    eq.GetMagnitudeResponse(at96, drawn96.data());
    eq.GetMagnitudeResponse(at48, drawn48.data());  // the same settings designed at the grid's rate
    for (size_t i = 0; i < probes.size(); ++i)
    {
        SCOPED_TRACE(probes[i]);
        eq.Reset();
        const double measured =
            dsptest::MeasureSineGain([&](float& a, float& b) { eq.ProcessStereo(a, b); }, probes[i], 96000.0, 0.3).left;
        EXPECT_NEAR(measured, m.Heard(probes[i], 96000.0), MODEL_TOLERANCE * measured);
        EXPECT_NEAR(drawn96[i], m.Drawn(probes[i], 96000.0), MODEL_TOLERANCE * drawn96[i]);
        if (i < 3)
        {
            EXPECT_NEAR(drawn48[i], m.Drawn(probes[i], 48000.0), MODEL_TOLERANCE * drawn48[i]);
        }
    }

    for (float v : Noise(300, 8))
    {
        float a = v, b = v;
        eq.ProcessStereo(a, b);
    }
    eq.Reset();
    l = r = 0.f;
    eq.ProcessStereo(l, r);
    EXPECT_EQ(l, 0.f);
    EXPECT_EQ(r, 0.f);
}

// ProcessBlock, with and without a tail section, against ProcessStereo then the tail's
// ProcessStereo, sample by sample. The lengths run past twice the deepest pipeline's fill and
// across the length from which the widest form runs, so that blocks end at every step of filling
// and draining on every path; blocks follow each other so that each one hands its state on.
TEST_F(PulseEq, BlockEqualsSampleBySampleForEveryLengthAndPath)
{
    std::vector<int> lengths = {255, 256, 1};
    for (int n = 2; n <= 60; ++n)
        lengths.push_back(n);
    const CEqSettings settings[] = {
        {100, 0.6, 0.4, 5000, 0.7, 0.3, 10000, 0.5},  // all four sections: the wide forms
        {100, 0.6, 0.4, 5000, 0.0, 0.3, 10000, 0.5},  // the bell off
    };
    const std::vector<float> input = Noise(2400, 9);
    ForEachSimdPath([&] {
        for (const CEqSettings& s : settings)
            for (bool withTail : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "bell " << s.hfBoost << (withTail ? ", with tail" : ""));
                dsp::CPulseEq byBlock(48000.f), bySample(48000.f);
                TesselDSP::CBiquadFilter<float, 0> blockTail(48000.f), sampleTail(48000.f);
                for (dsp::CPulseEq* eq : {&byBlock, &bySample})
                    Apply(*eq, s);
                for (auto* tail : {&blockTail, &sampleTail})
                    tail->Set(TesselDSP::kBiquadHighPass, 120.f, 0.707f, 0.f);
                size_t at = 0;
                for (int n : lengths)
                {
                    std::vector<float> left(input.begin() + at, input.begin() + at + n);
                    std::vector<float> right(left.size());
                    for (int i = 0; i < n; ++i)
                        right[i] = 0.5f - left[i] * 0.75f;
                    at += static_cast<size_t>(n);
                    std::vector<float> blockL = left, blockR = right;
                    byBlock.ProcessBlock(blockL.data(), blockR.data(), n, withTail ? &blockTail : nullptr);
                    for (int i = 0; i < n; ++i)
                    {
                        bySample.ProcessStereo(left[i], right[i]);
                        if (withTail)
                            sampleTail.ProcessStereo(left[i], right[i]);
                        ASSERT_EQ(blockL[i], left[i]) << "block of " << n << ", sample " << i;
                        ASSERT_EQ(blockR[i], right[i]) << "block of " << n << ", sample " << i;
                    }
                }
            }
    });
}

}  // namespace
