// The fast conversions against the exact functions over their whole range, and their four-lane
// forms against the scalar ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "TesselDSP/Core/RmsDetector.h"
#include "TesselDSP/Core/Util.h"
#include "TesselDSP/Core/UtilX4.h"

namespace
{

using namespace TesselDSP;

TEST(FastConversions, PowerOfTwoIsWithinOneHundredthOfAPercent)
{
    for (float p = -125.99f; p < 127.f; p += 0.00731f)
        ASSERT_NEAR(FastPow2(p) / std::exp2(static_cast<double>(p)), 1.0, 1e-4) << p;
    EXPECT_EQ(FastPow2(0.f), 1.f);
    // Below the smallest normal exponent the argument is clamped.
    EXPECT_EQ(FastPow2(-200.f), FastPow2(-126.f));
    EXPECT_NEAR(FastPow2(-126.f) / std::exp2(-126.0), 1.0, 1e-4);
}

TEST(FastConversions, LogarithmIsWithinTwoTenThousandthsOfAnOctave)
{
    for (double x = 1e-30; x < 1e30; x *= 1.0137)
    {
        const float f = static_cast<float>(x);
        ASSERT_NEAR(FastLog2(f), std::log2(static_cast<double>(f)), 2e-4) << x;
    }
    EXPECT_NEAR(FastLog2(1.f), 0.0, 1e-5);
    EXPECT_NEAR(FastLog2(0.5f), -1.0, 1e-5);
}

TEST(FastConversions, DecibelsToGain)
{
    for (float dB : {-120.f, -120.5f, -400.f, -std::numeric_limits<float>::infinity()})
        EXPECT_EQ(DbToGain(dB), 0.f) << dB;
    EXPECT_EQ(DbToGain(0.f), 1.f);
    EXPECT_EQ(DbToGain(0.0), 1.0);
    EXPECT_NEAR(DbToGain(-6.f), 0.50118, 1e-5);
    for (float dB = -119.9f; dB < 60.f; dB += 0.37f)
    {
        const double exact = std::pow(10.0, dB / 20.0);
        ASSERT_NEAR(DbToGain(dB) / exact, 1.0, 1e-4) << dB;
        ASSERT_NEAR(DbToGain(static_cast<double>(dB)) / exact, 1.0, 1e-4) << dB;
    }
}

}  // namespace

namespace
{

uint32_t Bits(float x)
{
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// The four-lane forms take the scalar results bit for bit, at the edges of their lanes' ranges
// and beyond them (NaN, infinities, denormals, positive gains), each value in every lane of a
// group among ordinary neighbours, and in the tail.
TEST(FastConversions, FourLaneFormsEqualTheScalarForms)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float special[] = {-120.f, -119.99f, -60.f, -0.f, 0.f, 1e-41f, -1e-41f, 0.031f, 6.f, 140.f, 800.f,
                             1e30f,  -inf,     inf,   nan,  -nan};
    std::vector<float> values;
    for (float v : special)
        for (int lane = 0; lane < 4; ++lane)
            for (int k = 0; k < 4; ++k)
                values.push_back(k == lane ? v : -6.f - static_cast<float>(k));
    values.insert(values.end(), {-2.f, nan, 0.5f});  // a tail of three
    const int n = static_cast<int>(values.size());

    std::vector<float> gains(values.size());
    TesselDSP::DbToGainBlock(values.data(), gains.data(), n);
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(Bits(gains[k]), Bits(TesselDSP::DbToGain(values[k]))) << values[k];

    // Mean squares: the same values against a steady right channel, and the reverse.
    using TesselDSP::CRmsDetector;
    const std::vector<float> steady(values.size(), 0.01f);
    for (bool swap : {false, true})
    {
        const float* left = swap ? steady.data() : values.data();
        const float* right = swap ? values.data() : steady.data();
        std::vector<float> louder(values.size()), quieter(values.size());
        CRmsDetector<float>::PairLevels<true>(left, right, 3.f, louder.data(), n);
        CRmsDetector<float>::PairLevels<false>(left, right, 3.f, quieter.data(), n);
        for (int k = 0; k < n; ++k)
        {
            const float l = CRmsDetector<float>::LevelOf(left[k]) + 3.f;
            const float r = CRmsDetector<float>::LevelOf(right[k]) + 3.f;
            EXPECT_EQ(Bits(louder[k]), Bits((r > l || l != l) ? r : l)) << left[k] << " " << right[k];
            EXPECT_EQ(Bits(quieter[k]), Bits((r < l || l != l) ? r : l)) << left[k] << " " << right[k];
        }
    }
}

}  // namespace
