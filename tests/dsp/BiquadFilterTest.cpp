// The second-order section driven with sines: measured gain against its own magnitude function
// and against the analog prototype mapped by the bilinear transform.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <complex>
#include <ostream>
#include <vector>

#include "TesselDSP/Core/BiquadFilter.h"

namespace
{

using dsptest::CDspTest;
using dsptest::PI;
using namespace TesselDSP;

// Type follows Prototype's forms: 0 low-pass, 1 high-pass, 2 band-pass, 3 notch, 4 peaking, 5 low
// shelf, 6 high shelf. Shape means Q, bandwidth or slope depending on design and type, and gain is
// in dB.
struct CBiquadCase
{
    int type;
    double frequency;
    double shape;
    double gain;
};

// Lets gtest print a failing parameter readably instead of as raw bytes.
void PrintTo(const CBiquadCase& c, std::ostream* os)
{
    *os << "type " << c.type << ", " << c.frequency << " Hz, shape " << c.shape << ", " << c.gain << " dB";
}

// Magnitude of the analog prototype at f for a filter designed at f0: the bilinear transform maps
// f to the normalised analog frequency tan(pi f / fs) / tan(pi f0 / fs).
double Prototype(int design, const CBiquadCase& c, double f, double rate)
{
    // At f = f0 this gives s = j, where resonance = s² + s/q + 1 reduces to j/q. A low-pass with q
    // = 0.7071 therefore reads 0.7071 at its corner.
    const std::complex<double> s(0.0, std::tan(PI * f / rate) / std::tan(PI * c.frequency / rate));
    const double w0 = 2.0 * PI * c.frequency / rate;
    double q = c.shape;
    // Octaves to Q: at 1 kHz and 48 kHz, w0 ≈ 0.1309 and w0/sin w0 ≈ 1.003. A bandwidth of 1 gives
    // sinh(0.3476) ≈ 0.3546, so q ≈ 1.41.
    if (design == 1 && c.type >= 2 && c.type <= 4)  // bandwidth in octaves, measured digitally
        q = 1.0 / (2.0 * std::sinh(std::log(2.0) / 2.0 * c.shape * w0 / std::sin(w0)));
    // A is the square root of the linear gain: 9 dB gives A ≈ 1.679.
    const double A = std::pow(10.0, c.gain / 40.0);
    // A slope of 1 makes the bracket zero, so q = 1/√2 whatever the gain.
    if (design == 1 && c.type >= 5)  // shelf slope
        q = 1.0 / std::sqrt((A + 1.0 / A) * (1.0 / c.shape - 1.0) + 2.0);
    // Design 0 builds every form as a boost of |gain|; cuts are inverted at the return.
    const double V = std::pow(10.0, std::fabs(c.gain) / 20.0);
    const std::complex<double> s2 = s * s;
    const std::complex<double> resonance = s2 + s / q + 1.0;
    std::complex<double> h;
    switch (c.type)
    {
    case 0: h = 1.0 / resonance; break;
    case 1: h = s2 / resonance; break;
    case 2: h = (s / q) / resonance; break;
    case 3: h = (s2 + 1.0) / resonance; break;
    case 4:
        // At the centre (s = j), design 1 gives (A/q)/(1/(A q)) = A², the full linear gain (2.818
        // for 9 dB). The design 0 form gives V.
        if (design == 1)
            h = (s2 + s * (A / q) + 1.0) / (s2 + s / (A * q) + 1.0);
        else
            h = (s2 + s * (V / q) + 1.0) / resonance;
        break;
    case 5:
        if (design == 1)
            h = A * (s2 + s * (std::sqrt(A) / q) + A) / (A * s2 + s * (std::sqrt(A) / q) + 1.0);
        else
            h = (s2 + s * (std::sqrt(V) / q) + V) / resonance;
        break;
    default:
        if (design == 1)
            h = A * (A * s2 + s * (std::sqrt(A) / q) + 1.0) / (s2 + s * (std::sqrt(A) / q) + A);
        else
            h = (V * s2 + s * (std::sqrt(V) / q) + 1.0) / resonance;
        break;
    }
    const double magnitude = std::abs(h);
    // Design 0 cuts with the reciprocal of the boost.
    return design == 0 && c.gain < 0.0 && c.type >= 4 ? 1.0 / magnitude : magnitude;
}

// The probes span low to high frequencies, all below the 24 kHz Nyquist frequency.
const std::vector<double> PROBES = {63.0, 250.0, 700.0, 1000.0, 1400.0, 4000.0, 15000.0};
constexpr double RATE = 48000.0;

// Three-way check: each channel's measured sine gain against the filter's own
// GetMagnitudeResponse, then that response against the analog prototype. The last tolerance is
// looser because the coefficients are float.
template <int M>
void CheckAgainstMeasurement(const CBiquadCase& c)
{
    CBiquadFilter<float, M> filter(static_cast<float>(RATE));
    filter.Set(c.type, static_cast<float>(c.frequency), static_cast<float>(c.shape), static_cast<float>(c.gain));
    filter.Reset();

    CFilterResponseSpec responseGrid(RATE, PROBES.data(), static_cast<int>(PROBES.size()));
    std::vector<double> own(PROBES.size(), 1.0);
    filter.GetMagnitudeResponse(responseGrid, own.data());

    for (size_t i = 0; i < PROBES.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "design " << M << " type " << c.type << " at " << PROBES[i] << " Hz");
        // Each probe starts from the same cleared filter, so the previous probe's tail can't bias
        // the measurement.
        filter.Reset();
        const auto measured = dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); },
                                                       PROBES[i], RATE, 0.25);
        const double analytic = Prototype(M, c, PROBES[i], RATE);
        EXPECT_NEAR(measured.left, own[i], 2e-5 + 2e-5 * own[i]);
        EXPECT_NEAR(measured.right, own[i], 2e-5 + 2e-5 * own[i]);
        EXPECT_NEAR(own[i], analytic, 1e-4 + 2e-4 * analytic);  // float coefficients
    }
}

using Biquad = CDspTest;

// Each design gets its own fixture because the design is a template argument and must be known at
// compile time.
class BiquadDesign1 : public CDspTest, public testing::WithParamInterface<CBiquadCase>
{
};
class BiquadDesign0 : public CDspTest, public testing::WithParamInterface<CBiquadCase>
{
};

TEST_P(BiquadDesign1, SineGainMatchesOwnResponseAndPrototype)
{
    CheckAgainstMeasurement<1>(GetParam());
}

TEST_P(BiquadDesign0, SineGainMatchesOwnResponseAndPrototype)
{
    CheckAgainstMeasurement<0>(GetParam());
}

// Design 1: Q for types 0 and 1, bandwidth in octaves for 2 to 4, shelf slope for 5 and 6.
INSTANTIATE_TEST_SUITE_P(Types, BiquadDesign1,
                         testing::Values(CBiquadCase{0, 1000.0, 0.7071, 0.0}, CBiquadCase{0, 5000.0, 3.0, 0.0},
                                         CBiquadCase{1, 1000.0, 2.0, 0.0}, CBiquadCase{1, 200.0, 0.5, 0.0},
                                         CBiquadCase{2, 1000.0, 1.0, 0.0}, CBiquadCase{3, 1000.0, 2.0, 0.0},
                                         CBiquadCase{4, 1000.0, 1.0, 9.0}, CBiquadCase{4, 2000.0, 0.5, -12.0},
                                         CBiquadCase{5, 250.0, 1.0, 6.0}, CBiquadCase{5, 700.0, 0.5, -10.0},
                                         CBiquadCase{6, 4000.0, 1.0, 8.0}, CBiquadCase{6, 1000.0, 0.8, -6.0}));

// Design 0: Q everywhere; cuts take their own form.
INSTANTIATE_TEST_SUITE_P(Types, BiquadDesign0,
                         testing::Values(CBiquadCase{0, 1000.0, 0.7071, 0.0}, CBiquadCase{0, 5000.0, 3.0, 0.0},
                                         CBiquadCase{1, 1000.0, 2.0, 0.0}, CBiquadCase{1, 200.0, 0.5, 0.0},
                                         CBiquadCase{2, 1000.0, 1.414, 0.0}, CBiquadCase{3, 1000.0, 0.5, 0.0},
                                         CBiquadCase{4, 1000.0, 1.4, 9.0}, CBiquadCase{4, 2000.0, 0.7, -12.0},
                                         CBiquadCase{5, 250.0, 0.7071, 6.0}, CBiquadCase{5, 700.0, 0.7071, -10.0},
                                         CBiquadCase{6, 4000.0, 0.7071, 8.0}, CBiquadCase{6, 1000.0, 0.9, -6.0}));

// At 0 dB, A and V are 1, so each peaking and shelf numerator equals its denominator. Both designs
// must then be flat at every probe.
TEST_F(Biquad, GainZeroIsFlatInBothDesigns)
{
    for (int type = 4; type <= 6; ++type)
    {
        CBiquadFilter<float, 1> rbj(48000.f);
        CBiquadFilter<float, 0> zlz(48000.f);
        rbj.Set(type, 1000.f, 1.f, 0.f);
        zlz.Set(type, 1000.f, 0.7071f, 0.f);
        rbj.Reset();
        zlz.Reset();
        for (double f : {100.0, 1000.0, 9000.0})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " at " << f << " Hz");
            EXPECT_NEAR(dsptest::MeasureSineGain([&](float& l, float& r) { rbj.ProcessStereo(l, r); }, f, RATE, 0.1).left, 1.0, 1e-5);
            EXPECT_NEAR(dsptest::MeasureSineGain([&](float& l, float& r) { zlz.ProcessStereo(l, r); }, f, RATE, 0.1).left, 1.0, 1e-5);
        }
    }
}

TEST_F(Biquad, UnsetOrUnknownTypeKeepsWhatWasThere)
{
    // Never designed: passes the signal unchanged.
    CBiquadFilter<float, 1> unset(48000.f);
    // Changing the rate on a filter that was never set doesn't create a design; samples still pass
    // through bit for bit.
    unset.SetSampleRate(44100.f);
    for (float x : {0.5f, -0.25f, 1e-3f, 0.f, 0.75f})
    {
        float l = x, r = -x;
        unset.ProcessStereo(l, r);
        EXPECT_EQ(l, x);
        EXPECT_EQ(r, -x);
    }

    // A type outside 0..6 leaves the previous design in place.
    CBiquadFilter<float, 0> filter(48000.f);
    filter.Set(kBiquadLowPass, 1000.f, 0.7071f, 0.f);
    filter.Set(7, 5000.f, 3.f, 6.f);
    filter.Reset();
    // At 4 kHz the gain matches the 1 kHz low-pass prototype, so the type-7 call changed nothing.
    const double gain = dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); }, 4000.0, RATE, 0.1).left;
    EXPECT_NEAR(gain, Prototype(0, {0, 1000.0, 0.7071, 0.0}, 4000.0, RATE), 1e-4);
}

// Re-setting identical parameters at sample 1000 must leave the output bit-identical, which
// requires Set to keep the filter's delay state.
TEST_F(Biquad, SetKeepsStateSoRetuningDoesNotInterrupt)
{
    CBiquadFilter<float, 1> a(48000.f), b(48000.f);
    a.Set(kBiquadPeaking, 1000.f, 1.f, 6.f);
    b.Set(kBiquadPeaking, 1000.f, 1.f, 6.f);
    a.Reset();
    b.Reset();
    for (int n = 0; n < 2000; ++n)
    {
        if (n == 1000)
            b.Set(kBiquadPeaking, 1000.f, 1.f, 6.f);  // as a module does every sub-block
        float la = std::sin(0.05f * n), ra = 0.f, lb = la, rb = 0.f;
        a.ProcessStereo(la, ra);
        b.ProcessStereo(lb, rb);
        ASSERT_EQ(la, lb) << "sample " << n;
    }
}

TEST_F(Biquad, SampleRateChangeRedesignsAtTheSameFrequency)
{
    const CBiquadCase peak{4, 1000.0, 1.0, 9.0};
    CBiquadFilter<float, 1> filter(48000.f);
    filter.Set(peak.type, 1000.f, 1.f, 9.f);
    // The rate change redesigns at the stored 1 kHz, so the 96 kHz measurements match the
    // prototype computed at 96 kHz.
    filter.SetSampleRate(96000.f);
    for (double f : {250.0, 1000.0, 4000.0})
    {
        const double measured = dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); }, f, 96000.0, 0.1).left;
        EXPECT_NEAR(measured, Prototype(1, peak, f, 96000.0), 2e-4 * Prototype(1, peak, f, 96000.0)) << f << " Hz";
    }

    // Drawn on a 48 kHz grid, the 96 kHz filter is shown as designed at 48 kHz: the peak stays at 1 kHz.
    const std::vector<double> grid = {500.0, 900.0, 1000.0, 1100.0, 2000.0};
    CFilterResponseSpec responseGrid(48000.0, grid.data(), static_cast<int>(grid.size()));
    std::vector<double> response(grid.size(), 1.0);
    // The response is computed at the grid's 48 kHz rate, not at the filter's own rate.
    filter.GetMagnitudeResponse(responseGrid, response.data());
    for (size_t i = 0; i < grid.size(); ++i)
        EXPECT_NEAR(response[i], Prototype(1, peak, grid[i], 48000.0), 2e-4 * response[i]) << grid[i] << " Hz";
    EXPECT_EQ(filter.GetSampleRate(), 96000.f);
}

// The preamp's meters run a double-precision design 0 low-pass at 2 Hz.
TEST_F(Biquad, DoublePrecisionLowPass)
{
    const CBiquadCase lowPass{0, 2.0, 0.7071067811865476, 0.0};
    CBiquadFilter<double, 0> filter(44100.0);
    filter.Set(lowPass.type, lowPass.frequency, lowPass.shape, lowPass.gain);
    filter.Reset();
    for (double f : {1.0, 2.0, 8.0})
    {
        // The measuring helper works in float, so the lambda widens each sample to double for the
        // filter and narrows it back afterwards.
        const double measured = dsptest::MeasureSineGain(
                                    [&](float& l, float& r) {
                                        double dl = l, dr = r;
                                        filter.ProcessStereo(dl, dr);
                                        l = static_cast<float>(dl);
                                        r = static_cast<float>(dr);
                                    },
                                    f, 44100.0, 3.0)
                                    .left;
        EXPECT_NEAR(measured, Prototype(0, lowPass, f, 44100.0), 1e-5) << f << " Hz";
    }
    // At f = f0, s = j, so |1/(j/q)| = q = √0.5, which is -3 dB.
    EXPECT_NEAR(Prototype(0, lowPass, 2.0, 44100.0), std::sqrt(0.5), 1e-6);  // -3 dB at the corner
}

}  // namespace
