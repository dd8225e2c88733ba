// The half-band designer against the definition of its filter, and the 2x resampler measured:
// the frequency response of both directions from their impulse responses, and a sine's round trip.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "Sources/Processing/dsp/Resampler2x.h"
#include "Sources/Processing/dsp/hiir/PolyphaseIir2Designer.h"

namespace {

using dsptest::CDspTest;
using dsptest::PI;
using dsptest::ToDb;
using Complex = std::complex<double>;

// (A0(z^2) + z^-1 A1(z^2)) / 2 with the allpass sections (a + z^-2) / (1 + a z^-2), A0 on the
// even-numbered coefficients; f relative to the higher rate.
double HalfBand(const std::vector<double>& coefs, double f)
{
    const Complex z1 = std::polar(1.0, -2.0 * PI * f);
    const Complex z2 = z1 * z1;
    Complex paths[2] = {1.0, 1.0};
    for (size_t i = 0; i < coefs.size(); ++i)
        paths[i % 2] *= (coefs[i] + z2) / (1.0 + coefs[i] * z2);
    return std::abs(0.5 * (paths[0] + z1 * paths[1]));
}

// The worst stop band gain in dB from the stop band edge to half the higher rate.
template <typename Response>
double WorstStopBandDb(Response response, double stopBandEdge)
{
    double worst = -1000.0;
    constexpr int POINTS = 2000;
    for (int i = 0; i <= POINTS; ++i)
        worst = std::max(worst, ToDb(response(stopBandEdge + (0.5 - stopBandEdge) * i / POINTS)));
    return worst;
}

TEST(PolyphaseIir2Designer, DesignsMeetTheirAttenuationAndTransition)
{
    std::vector<double> coefs(6);
    ASSERT_EQ(hiir::PolyphaseIir2Designer::compute_coefs(coefs.data(), 80.0, 0.05), 6);
    const double expected[] = {0.0603, 0.2160, 0.4126, 0.6044, 0.7727, 0.9239};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(coefs[static_cast<size_t>(i)], expected[i], 5e-5) << i;

    const struct
    {
        double attenuation;
        double transition;
    } specs[] = {{80.0, 0.05}, {100.0, 0.02}, {60.0, 0.1}, {40.0, 0.2}, {120.0, 0.01}, {20.0, 0.4}};
    for (const auto& spec : specs)
    {
        SCOPED_TRACE(testing::Message() << spec.attenuation << " dB, " << spec.transition);
        const int n = hiir::PolyphaseIir2Designer::compute_nbr_coefs_from_proto(spec.attenuation, spec.transition);
        std::vector<double> designed(static_cast<size_t>(n) + 1, -1.0);
        EXPECT_EQ(hiir::PolyphaseIir2Designer::compute_coefs(designed.data(), spec.attenuation, spec.transition), n);
        EXPECT_EQ(designed.back(), -1.0);  // nothing written past the count
        designed.pop_back();
        for (size_t i = 0; i < designed.size(); ++i)
        {
            EXPECT_GT(designed[i], i == 0 ? 0.0 : designed[i - 1]);
            EXPECT_LT(designed[i], 1.0);
        }
        const double edge = 0.25 + spec.transition / 2.0;
        auto response = [&](double f) { return HalfBand(designed, f); };
        EXPECT_LE(WorstStopBandDb(response, edge), -spec.attenuation);
        EXPECT_NEAR(ToDb(HalfBand(designed, 0.25)), -3.0103, 1e-4);
    }
}

// The full-rate impulse response of the half-band filter each direction applies: the
// up-sampler's two outputs per input interleaved (halved: the interpolator's pass band gain
// is that of zero-stuffing made good), the down-sampler's output for an impulse on each phase.
std::vector<double> UpsamplerImpulse(dsp::CResampler2x& resampler, int n)
{
    std::vector<double> h(2 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        float out0, out1;
        resampler.Upsample(i == 0 ? 1.f : 0.f, out0, out1);
        h[2 * static_cast<size_t>(i)] = 0.5 * out0;
        h[2 * static_cast<size_t>(i) + 1] = 0.5 * out1;
    }
    return h;
}

std::vector<double> DownsamplerImpulse(dsp::CResampler2x& resampler, int n)
{
    std::vector<double> h(2 * static_cast<size_t>(n));
    for (int phase = 0; phase < 2; ++phase)
    {
        resampler.Reset();
        // An impulse at x[phase] reaches output n through tap 2n + 1 - phase.
        for (int i = 0; i < n; ++i)
        {
            float y;
            const bool hit = i == 0;
            resampler.Downsample(hit && phase == 0 ? 1.f : 0.f, hit && phase == 1 ? 1.f : 0.f, y);
            h[2 * static_cast<size_t>(i) + 1 - static_cast<size_t>(phase)] = y;
        }
    }
    return h;
}

double Magnitude(const std::vector<double>& h, double f)
{
    Complex sum = 0.0;
    for (size_t k = 0; k < h.size(); ++k)
        sum += h[k] * std::polar(1.0, -2.0 * PI * f * static_cast<double>(k));
    return std::abs(sum);
}

using Resampler2x = CDspTest;

TEST_F(Resampler2x, BothDirectionsArePassBandFlatHalfPowerAtAQuarterAndEightyDbDownFrom0275)
{
    dsp::CResampler2x resampler;
    const std::vector<double> responses[] = {UpsamplerImpulse(resampler, 2048),
                                             DownsamplerImpulse(resampler, 2048)};
    for (const std::vector<double>& h : responses)
    {
        SCOPED_TRACE(&h == &responses[0] ? "up" : "down");
        for (double f = 0.0; f <= 0.225; f += 0.005)
            EXPECT_NEAR(ToDb(Magnitude(h, f)), 0.0, 1e-4) << f;
        EXPECT_NEAR(ToDb(Magnitude(h, 0.25)), -3.0103, 1e-3);
        EXPECT_LE(WorstStopBandDb([&](double f) { return Magnitude(h, f); }, 0.275), -80.0);
    }
}

// A sine up-sampled and down-sampled again: the same sine, delayed, with nothing else above the
// single-precision noise.
TEST_F(Resampler2x, SineRoundTripComesBackWhole)
{
    constexpr double RATE = 48000.0;
    for (const double f : {100.0, 1000.0, 9000.0, 20000.0})
    {
        SCOPED_TRACE(f);
        dsp::CResampler2x resampler;
        constexpr int SETTLE = 4800;
        constexpr int MEASURE = 48000;
        std::vector<double> y;
        for (int n = 0; n < SETTLE + MEASURE; ++n)
        {
            float up0, up1, out;
            resampler.Upsample(static_cast<float>(0.5 * std::sin(2.0 * PI * f * n / RATE)), up0, up1);
            resampler.Downsample(up0, up1, out);
            if (n >= SETTLE)
                y.push_back(out);
        }
        // Least-squares sine at f over whole periods, and what is left.
        double s = 0.0, c = 0.0;
        for (int n = 0; n < MEASURE; ++n)
        {
            s += y[static_cast<size_t>(n)] * std::sin(2.0 * PI * f * (n + SETTLE) / RATE);
            c += y[static_cast<size_t>(n)] * std::cos(2.0 * PI * f * (n + SETTLE) / RATE);
        }
        s *= 2.0 / MEASURE;
        c *= 2.0 / MEASURE;
        double residual = 0.0;
        for (int n = 0; n < MEASURE; ++n)
        {
            const double phase = 2.0 * PI * f * (n + SETTLE) / RATE;
            const double e = y[static_cast<size_t>(n)] - (s * std::sin(phase) + c * std::cos(phase));
            residual += e * e;
        }
        const double amplitude = std::hypot(s, c);
        EXPECT_NEAR(ToDb(amplitude / 0.5), 0.0, 1e-4);
        EXPECT_LT(ToDb(std::sqrt(2.0 * residual / MEASURE) / amplitude), -100.0);
    }
}

TEST_F(Resampler2x, ResetClearsBothDirections)
{
    dsp::CResampler2x fresh, used;
    for (int i = 0; i < 500; ++i)
    {
        float a, b, c;
        used.Upsample(std::sin(0.3f * i), a, b);
        used.Downsample(a, -b, c);
    }
    used.Reset();
    for (int i = 0; i < 64; ++i)
    {
        const float x = i == 0 ? 1.f : 0.25f;
        float freshOut[3], usedOut[3];
        fresh.Upsample(x, freshOut[0], freshOut[1]);
        used.Upsample(x, usedOut[0], usedOut[1]);
        fresh.Downsample(x, -x, freshOut[2]);
        used.Downsample(x, -x, usedOut[2]);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(usedOut[k], freshOut[k]) << i;
    }
}

}  // namespace
