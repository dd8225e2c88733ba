// The exciter's band split and gains, its level-driven ducking and plotted curve, and the stereo
// widener on mono and side signals, against transfer functions worked out by hand.
#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

#include "TesselDSP/Other/SonicMax.h"
#include "TesselDSP/Other/Surround.h"
#include "tests/support/DspTestSupport.h"
#include "tests/support/ExciterModel.h"
#include "tests/support/ReferenceModels.h"

namespace {

using dsptest::CDspTest;
using dsptest::PI;
using namespace TesselDSP;
using Complex = std::complex<double>;
using namespace excitermodel;
using reference::BilinearHighPass;
using reference::BilinearLowPass;

std::vector<float> Noise(size_t n, unsigned seed)
{
    return dsptest::SymmetricNoise(n, seed, 1.f);
}

using SonicMax = CDspTest;
using Surround = CDspTest;

TEST_F(SonicMax, NeutralSettingsReturnTheInput)
{
    for (float rate : {44100.f, 48000.f, 96000.f})
    {
        CSonicMax<float> exciter(rate);
        exciter.SetClarity(0.f);
        exciter.SetFullness(0.f);
        const std::vector<float> left = Noise(20000, 1), right = Noise(20000, 2);
        double worst = 0.0;
        for (size_t n = 0; n < left.size(); ++n)
        {
            float l = left[n], r = right[n];
            exciter.ProcessStereo(l, r);
            worst = std::max(worst, static_cast<double>(std::max(std::fabs(l - left[n]), std::fabs(r - right[n]))));
        }
        EXPECT_LT(worst, 2e-6) << rate;
    }
}

TEST_F(SonicMax, BandGainsFollowTheFilterAndTheDbScales)
{
    struct Case
    {
        float rate, clarity, fullness;
    };
    const Case cases[] = {{48000, 1, 0}, {48000, 0, 1}, {44100, 0.5f, 0.7f}, {96000, 1, 1}};
    const double frequencies[] = {20, 200, 1000, 3000, 8000, 16000};
    for (const Case& c : cases)
    {
        for (double f : frequencies)
        {
            SCOPED_TRACE(testing::Message() << c.rate << " Hz, clarity " << c.clarity << ", fullness " << c.fullness
                                            << ", " << f << " Hz");
            CSonicMax<float> exciter(c.rate);
            exciter.SetClarity(c.clarity);
            exciter.SetFullness(c.fullness);
            const dsptest::CStereoGain g = dsptest::MeasureSineGain(
                [&](float& l, float& r) { exciter.ProcessStereo(l, r); }, f, c.rate);
            const double expected = dsptest::ToDb(ExciterGain(f, c.rate, c.clarity, c.fullness));
            EXPECT_NEAR(dsptest::ToDb(g.left), expected, 0.003);
            EXPECT_NEAR(dsptest::ToDb(g.right), expected, 0.003);
        }
    }
    // The ends of the range: the full lifts at DC and far up.
    EXPECT_NEAR(dsptest::ToDb(ExciterGain(0.0, 48000, 0, 1)), 15.2, 1e-9);
    EXPECT_GT(dsptest::ToDb(ExciterGain(20000.0, 48000, 1, 0)), 14.1);
}

// A steady input ends up entirely in the low band; diffuse cannot touch it.
TEST_F(SonicMax, DirectCurrentComesOutAtTheFullnessGain)
{
    for (float fullness : {0.f, 0.4f, 1.f})
    {
        CSonicMax<float> exciter(48000.f);
        exciter.SetClarity(1.f);
        exciter.SetFullness(fullness);
        exciter.diffuse = 3.f;
        float l = 0.f, r = 0.f;
        for (int n = 0; n < 48000; ++n)
        {
            l = 0.25f;
            r = -0.5f;
            exciter.ProcessStereo(l, r);
        }
        EXPECT_NEAR(l, 0.25 * DbToLinear(15.2 * fullness), 1e-4) << fullness;
        EXPECT_NEAR(r, -0.5 * DbToLinear(15.2 * fullness), 2e-4) << fullness;
    }
}

// At full scale every sample pulls the envelope to 1 - diffuse (the coefficient, close to 1,
// multiplies the whole difference, so there is hardly any smoothing). A full-scale square at half
// the rate then sees its high band scaled by that envelope: diffuse 3 inverts and doubles it.
TEST_F(SonicMax, DiffuseScalesTheHighBandOfALoudSignal)
{
    const double rate = 48000.0;
    const CBands atNyquist = ExciterBands(rate / 2.0, rate);
    for (float diffuse : {0.f, 0.5f, 1.f, 3.f})
    {
        CSonicMax<float> exciter(static_cast<float>(rate));
        exciter.SetClarity(0.f);
        exciter.SetFullness(0.f);
        exciter.diffuse = diffuse;
        float l = 0.f, r = 0.f;
        for (int n = 0; n < 4000; ++n)
        {
            const float x = n % 2 ? -1.f : 1.f;
            l = x;
            r = 0.5f * x;  // half scale: the envelope settles at 1 - diffuse / 2
            exciter.ProcessStereo(l, r);
        }
        const double sign = -1.0;  // sample 3999 is odd
        const double expectedL = (1.0 + (1.0 - diffuse - 1.0) * atNyquist.high.real()) * sign;
        const double expectedR = (1.0 + (1.0 - diffuse / 2.0 - 1.0) * atNyquist.high.real()) * 0.5 * sign;
        EXPECT_NEAR(l, expectedL, 1e-4) << diffuse;
        EXPECT_NEAR(r, expectedR, 1e-4) << diffuse;
    }
}

TEST_F(SonicMax, PlottedCurveIsTheBiquadOfBothGains)
{
    const std::vector<double> frequencies = {1, 10, 100, 500, 1000, 2000, 5000, 10000, 20000, 23999};
    struct Case
    {
        float rate, clarity, fullness;
    };
    for (const Case& c : {Case{48000, 1, 0}, Case{48000, 0.3f, 0.8f}, Case{44100, 0, 0}})
    {
        CSonicMax<float> exciter(c.rate);
        exciter.SetClarity(c.clarity);
        exciter.SetFullness(c.fullness);
        CFilterResponseSpec responseGrid(48000.0, frequencies.data(), static_cast<int>(frequencies.size()));
        std::vector<double> magnitudes(frequencies.size(), 2.0);  // multiplied in, not assigned
        exciter.GetMagnitudeResponse(responseGrid, magnitudes.data());

        // A bilinear second-order shelf pair: fullness at DC, clarity at half the rate.
        const double low = DbToLinear(15.2 * c.fullness), high = DbToLinear(14.1 * c.clarity);
        // The filter's terms at the grid's rate.
        const double q = 1.5 * 7047.2163 / 48000.0, p = 7047.2163 * 704.7216 / (48000.0 * 48000.0);
        for (size_t i = 0; i < frequencies.size(); ++i)
        {
            const Complex z = std::polar(1.0, 2.0 * PI * frequencies[i] / 48000.0);
            const Complex s = (z - 1.0) / (z + 1.0);
            const double expected = std::abs((high * s * s + q * s + low * p) / (s * s + q * s + p));
            EXPECT_NEAR(magnitudes[i], 2.0 * expected, 2.0 * expected * 2e-4) << frequencies[i];
        }
        EXPECT_NEAR(magnitudes.front(), 2.0 * low, 2.0 * low * 1e-3);
        EXPECT_NEAR(magnitudes.back(), 2.0 * high, 2.0 * high * 1e-3);
    }
}

// The views draw on an 88.2 kHz grid whatever the host's rate: the drawn curve reaches half the
// clarity lift where the running exciter is measured to, at 44.1 and 48 kHz alike.
TEST_F(SonicMax, PlottedCurveShowsTheCornerWhereItIsHeard)
{
    const double halfLiftDb = 14.1 / 2;
    // The frequency between 100 Hz and 15 kHz where gainDb(f) passes halfLiftDb (rising).
    auto corner = [&](const std::function<double(double)>& gainDb) {
        double low = std::log(100.0), high = std::log(15000.0);
        for (int i = 0; i < 30; ++i)
        {
            const double middle = 0.5 * (low + high);
            (gainDb(std::exp(middle)) < halfLiftDb ? low : high) = middle;
        }
        return std::exp(0.5 * (low + high));
    };
    for (float rate : {44100.f, 48000.f})
    {
        CSonicMax<float> exciter(rate);
        exciter.SetClarity(1);
        const double drawn = corner([&](double f) {
            CFilterResponseSpec responseGrid(88200.0, &f, 1);
            double magnitude = 1.0;
            exciter.GetMagnitudeResponse(responseGrid, &magnitude);
            return dsptest::ToDb(magnitude);
        });
        const double heard = corner([&](double f) {
            CSonicMax<float> running(rate);
            running.SetClarity(1);
            return dsptest::ToDb(
                dsptest::MeasureSineGain([&](float& l, float& r) { running.ProcessStereo(l, r); }, f, rate).left);
        });
        EXPECT_NEAR(drawn / heard, 1.0, 0.03) << rate << " Hz: drawn " << drawn << " Hz, heard " << heard << " Hz";
    }
}

TEST_F(SonicMax, ResetReturnsToTheFreshState)
{
    const std::vector<float> x = Noise(3000, 7);
    CSonicMax<float> fresh(48000.f), used(48000.f);
    for (CSonicMax<float>* e : {&fresh, &used})
    {
        e->SetClarity(0.8f);
        e->SetFullness(0.6f);
        e->diffuse = 2.f;
    }
    for (float v : x)
    {
        float l = v, r = -v;
        used.ProcessStereo(l, r);
    }
    used.Reset();
    for (float v : x)
    {
        float l1 = v, r1 = 0.3f * v, l2 = v, r2 = 0.3f * v;
        fresh.ProcessStereo(l1, r1);
        used.ProcessStereo(l2, r2);
        ASSERT_EQ(l1, l2);
        ASSERT_EQ(r1, r2);
    }
}


TEST_F(Surround, WidensSideAndLiftsTheMiddleBand)
{
    const double amplitude = 0.2;
    const double frequencies[] = {50, 200, 1000, 5000, 11000};
    for (float rate : {48000.f, 96000.f})
    {
        for (float width : {0.f, 0.5f, 1.f})  // the module's 0, 100 and 200 %
        {
            const double sideGain = 2.0 * width, middleGain = 0.5 * width;
            for (bool mono : {true, false})
            {
                for (double f : frequencies)
                {
                    SCOPED_TRACE(testing::Message() << rate << " Hz, width " << width << (mono ? ", mono " : ", side ")
                                                    << f << " Hz");
                    CSurround<float> widener(44100.f);
                    widener.SetSampleRate(rate);
                    widener.sideGain = 2.f * width;
                    widener.middleGain = 0.5f * width;
                    const size_t total = static_cast<size_t>(rate) * 3 / 2;
                    std::vector<float> left(total), right(total);
                    bool exactPair = true;
                    for (size_t n = 0; n < total; ++n)
                    {
                        const float x = static_cast<float>(amplitude * std::sin(2.0 * PI * f * double(n) / rate));
                        float l = x, r = mono ? x : -x;
                        widener.ProcessStereo(l, r);
                        exactPair = exactPair && (mono ? l == r : l == -r);
                        left[n] = l;
                        right[n] = r;
                    }
                    // Mono has no side signal and a side signal has no middle: the channels stay
                    // exactly equal or exactly opposite.
                    EXPECT_TRUE(exactPair);
                    // Middle: (L + R) 0.35 = 0.7 x through 200 Hz high-pass and 8 kHz low-pass.
                    // Side: L - R = 2 x through the 5 kHz low-pass.
                    const Complex band = BilinearHighPass(200, f, rate) * BilinearLowPass(8000, f, rate);
                    const Complex added =
                        mono ? middleGain * 0.7 * band : sideGain * 2.0 * BilinearLowPass(5000, f, rate);
                    const double expected = ClippedFundamental(amplitude * std::abs(1.0 + added)) / amplitude;
                    const double measured = Fundamental(left, f, rate, static_cast<size_t>(rate) / 2) / amplitude;
                    EXPECT_NEAR(dsptest::ToDb(measured), dsptest::ToDb(expected), 0.002);
                }
            }
        }
    }
}

TEST_F(Surround, SoftClipCurve)
{
    struct Case
    {
        float in;
        double out;
    };
    const Case cases[] = {
        {1e-4f, 0.975e-4},
        {0.5f, 0.325 * (1.5 - 0.5 * 0.325 * 0.325)},
        {1.f, 0.65 * (1.5 - 0.5 * 0.4225)},  // 0.8377
        {-1.f, -0.8376875},
        {1.f / 0.65f, 1.0},
        {3.f, 1.0},
        {-1e6f, -1.0},
    };
    for (const Case& c : cases)
    {
        CSurround<float> widener(48000.f);  // both gains 0: only the clip acts
        float l = c.in, r = c.in;
        widener.ProcessStereo(l, r);
        EXPECT_NEAR(l, c.out, std::fabs(c.out) * 1e-6) << c.in;
        EXPECT_EQ(l, r);
    }
    EXPECT_NEAR(0.65 * (1.5 - 0.5 * 0.4225), 0.8377, 1e-4);
}

TEST_F(Surround, ResetClearsTheSections)
{
    const std::vector<float> x = Noise(2000, 9);
    CSurround<float> fresh(48000.f), used(48000.f);
    for (CSurround<float>* w : {&fresh, &used})
    {
        w->sideGain = 1.5f;
        w->middleGain = 0.4f;
    }
    for (float v : x)
    {
        float l = v, r = 0.1f;
        used.ProcessStereo(l, r);
    }
    used.Reset();
    for (float v : x)
    {
        float l1 = v, r1 = -0.2f * v, l2 = v, r2 = -0.2f * v;
        fresh.ProcessStereo(l1, r1);
        used.ProcessStereo(l2, r2);
        ASSERT_EQ(l1, l2);
        ASSERT_EQ(r1, r2);
    }
}

}  // namespace
