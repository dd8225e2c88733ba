// The fast conversions against the exact functions over their whole range.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TesselDSP/Core/Util.h"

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
