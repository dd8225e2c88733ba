// Butterworth slopes of order 1 to 8: measured gain against the filter's own magnitude function
// and against the analytic Butterworth response.
#include "tests/support/DspTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "TesselDSP/EQ/VariableSlopeFilter.h"
#include "tests/support/ReferenceModels.h"
#include "tests/support/SimdPaths.h"

namespace
{

using dsptest::CDspTest;
using dsptest::PI;
using namespace TesselDSP;

using VariableSlope = CDspTest;

constexpr double RATE = 48000.0;
const std::vector<double> PROBES = {125.0, 500.0, 1000.0, 2000.0, 8000.0};

// The second-order sections are the bilinear Butterworth of that order without its real pole;
// an odd order adds a first-order section whose pole is exp(-2 pi fc / fs).
double Analytic(int type, int order, double cutoff, double f)
{
    const double ratio = std::tan(PI * f / RATE) / std::tan(PI * cutoff / RATE);
    const double r = type == 0 ? ratio : 1.0 / ratio;
    double magnitude = 1.0 / std::sqrt(1.0 + std::pow(r, 2.0 * order));
    if (order % 2 == 1)
    {
        magnitude *= std::sqrt(1.0 + r * r);  // the bilinear real pole, replaced by:
        magnitude *= std::abs(reference::OnePole(f, cutoff, type == 1, RATE));
    }
    return magnitude;
}

TEST_F(VariableSlope, OrdersOneToEightMatchButterworth)
{
    for (int type : {0, 1})
    {
        for (int order = 1; order <= 8; ++order)
        {
            CVariableSlopeFilter<float> filter(8, static_cast<float>(RATE));
            filter.Set(type, 1000.f, order);
            filter.Reset();
            CFilterResponseSpec responseGrid(RATE, PROBES.data(), static_cast<int>(PROBES.size()));
            std::vector<double> own(PROBES.size(), 1.0);
            filter.GetMagnitudeResponse(responseGrid, own.data());
            for (size_t i = 0; i < PROBES.size(); ++i)
            {
                SCOPED_TRACE(testing::Message() << (type == 0 ? "low-pass" : "high-pass") << " order " << order << " at "
                                                << PROBES[i] << " Hz");
                filter.Reset();
                const double measured =
                    dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); }, PROBES[i], RATE, 0.1).left;
                const double analytic = Analytic(type, order, 1000.0, PROBES[i]);
                EXPECT_NEAR(measured, own[i], 2e-5 + 1e-4 * own[i]);
                EXPECT_NEAR(own[i], analytic, 1e-5 + 2e-4 * analytic);
                if (order % 2 == 0 && PROBES[i] == 1000.0)
                {
                    EXPECT_NEAR(dsptest::ToDb(measured), -3.0103, 0.002);
                }
            }
        }
    }
}

TEST_F(VariableSlope, OrderZeroPassesTheSignalUnchanged)
{
    CVariableSlopeFilter<float> filter(8, 48000.f);
    filter.Set(1, 1000.f, 4);
    filter.Set(1, 1000.f, 0);
    for (int n = 0; n < 100; ++n)
    {
        const float x = std::sin(0.3f * n), y = -0.5f * x;
        float l = x, r = y;
        filter.ProcessStereo(l, r);
        ASSERT_EQ(l, x);
        ASSERT_EQ(r, y);
    }
}

// An order above the capacity given at construction is held to it instead of running past the
// allocated sections.
TEST_F(VariableSlope, OrderAboveCapacityIsHeldToIt)
{
    CVariableSlopeFilter<float> small(4, 48000.f), reference(8, 48000.f);
    small.Set(0, 1000.f, 8);
    reference.Set(0, 1000.f, 4);
    EXPECT_EQ(small.GetOrder(), 4);
    small.Reset();
    reference.Reset();
    for (int n = 0; n < 500; ++n)
    {
        float l1 = std::sin(0.1f * n), r1 = 0.25f, l2 = l1, r2 = r1;
        small.ProcessStereo(l1, r1);
        reference.ProcessStereo(l2, r2);
        ASSERT_EQ(l1, l2);
        ASSERT_EQ(r1, r2);
    }

    CVariableSlopeFilter<float> odd(3, 48000.f);  // one second-order section and the first-order one
    odd.Set(0, 1000.f, 9);
    EXPECT_EQ(odd.GetOrder(), 3);
    odd.Set(0, 1000.f, -2);
    EXPECT_EQ(odd.GetOrder(), 0);
}

TEST_F(VariableSlope, RetuningKeepsTheSlope)
{
    CVariableSlopeFilter<float> filter(8, 48000.f);
    filter.Set(1, 1000.f, 6);
    filter.Set(1, 2000.f, 6);
    filter.Reset();
    const double measured = dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); }, 500.0, RATE, 0.1).left;
    EXPECT_NEAR(measured, Analytic(1, 6, 2000.0, 500.0), 1e-5);

    filter.SetSampleRate(96000.f);
    const double at96 = dsptest::MeasureSineGain([&](float& l, float& r) { filter.ProcessStereo(l, r); }, 2000.0, 96000.0, 0.1).left;
    EXPECT_NEAR(dsptest::ToDb(at96), -3.0103, 0.002);
}

}  // namespace

namespace
{

// Blocks run the sections side by side, in a pipeline that fills and drains within each block;
// every order, block lengths shorter and longer than the pipeline, and a high-pass chained with a
// low-pass must give exactly the sample-by-sample results, state carried across blocks included,
// on both SIMD paths.
void ExpectBlocksEqualSampleBySample()
{
    const int LENGTHS[] = {1, 2, 3, 5, 16, 37};
    for (int highOrder = 0; highOrder <= 8; ++highOrder)
        for (int lowOrder : {0, 2, 4})
        {
            if (highOrder % 2 != 0 && lowOrder != 0)
                continue;  // a first-order part cannot sit inside a chain
            CVariableSlopeFilter<float> high(8, 48000.f), low(8, 48000.f), highRef(8, 48000.f), lowRef(8, 48000.f);
            high.Set(1, 150.f, highOrder);
            highRef.Set(1, 150.f, highOrder);
            low.Set(0, 4000.f, lowOrder);
            lowRef.Set(0, 4000.f, lowOrder);
            CSectionChain<float> chain;
            high.AppendSections(chain);
            low.AppendSections(chain);
            ASSERT_EQ(chain.GetCount(), highOrder / 2 + lowOrder / 2);

            int n = 0;
            for (int round = 0; round < 4; ++round)
                for (int length : LENGTHS)
                {
                    std::vector<float> l(length), r(length), lRef(length), rRef(length);
                    for (int k = 0; k < length; ++k, ++n)
                    {
                        l[k] = lRef[k] = 0.6f * std::sin(0.05f * n) + 0.3f * std::sin(1.7f * n);
                        r[k] = rRef[k] = (n % 40 < 20 ? 0.5f : -0.5f) + 0.01f;
                    }
                    if (lowOrder == 0)
                        high.ProcessBlock(l.data(), r.data(), length);
                    else
                        chain.ProcessBlock(l.data(), r.data(), length);
                    for (int k = 0; k < length; ++k)
                    {
                        highRef.ProcessStereo(lRef[k], rRef[k]);
                        lowRef.ProcessStereo(lRef[k], rRef[k]);
                        ASSERT_EQ(l[k], lRef[k]) << highOrder << "/" << lowOrder << " sample " << n - length + k;
                        ASSERT_EQ(r[k], rRef[k]) << highOrder << "/" << lowOrder << " sample " << n - length + k;
                    }
                }
        }
}

TEST_F(VariableSlope, BlocksEqualSampleBySample)
{
    ForEachSimdPath([] { ExpectBlocksEqualSampleBySample(); });
}

}  // namespace
