// The soft clipper with the modules' settings: a quadratic knee between 0.9 and 1.1 of the
// ceiling-scaled input, -0.05 dB ceiling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Sources/Processing/ModuleClipper.h"
#include "TesselDSP/Dynamics/VariableSoftnessClipper.h"

namespace
{

using namespace TesselDSP;

constexpr double UPPER = 1.1, LOWER = 0.9;
// The modules' ceiling (about -0.05 dB) and the input scale that is its reciprocal, as stored.
constexpr double CEILING = 0.994265258312225341796875;
constexpr double INPUT_SCALE = 1.005767822265625;

CVariableSoftnessClipper<float> ModuleClipper()
{
    CVariableSoftnessClipper<float> clipper;
    ConfigureModuleClipper(clipper);
    return clipper;
}

// The curve a listener expects: identity up to the lower knee, then a parabola that leaves the
// identity with slope 1 and meets the ceiling with slope 0 at the upper knee.
double Expected(double x)
{
    const double a = std::fabs(x) * INPUT_SCALE;
    const double s = x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0);
    if (a <= LOWER)
        return x;
    if (a > UPPER)
        return s * CEILING;
    const double width = UPPER - LOWER;
    return s * CEILING * (1.0 - (UPPER - a) * (UPPER - a) / (2.0 * width));
}

TEST(Clipper, CurveAtTheKneesAndBeyond)
{
    const auto clipper = ModuleClipper();
    // Below the lower knee the sample comes back bit for bit.
    for (float x : {0.f, 1e-30f, 0.25f, -0.5f, 0.89f, -0.894f})
    {
        float y = x;
        clipper.Process(y);
        EXPECT_EQ(y, x);
    }
    for (float x : {0.9f, -0.95f, 1.f, -1.05f, 1.09f, -1.0936f})
    {
        float y = x;
        clipper.Process(y);
        EXPECT_NEAR(y, Expected(x), 3e-7) << x;
        EXPECT_LT(std::fabs(y), std::fabs(x));
    }
    for (float x : {1.1f, -1.2f, 2.f, -100.f, 1e30f})
    {
        float y = x;
        clipper.Process(y);
        EXPECT_EQ(y, std::copysign(clipper.ceiling, x)) << x;
    }
}

TEST(Clipper, CurveIsContinuousMonotonicAndNeverSteeperThanOne)
{
    const auto clipper = ModuleClipper();
    float previousX = 0.f, previousY = 0.f;
    for (int i = 1; i <= 15000; ++i)
    {
        const float x = static_cast<float>(i) * 1e-4f;
        float y = x;
        clipper.Process(y);
        ASSERT_GE(y, previousY) << x;
        ASSERT_LE(y - previousY, (x - previousX) * 1.0001f) << x;
        float negative = -x;
        clipper.Process(negative);
        ASSERT_EQ(negative, -y) << x;
        previousX = x;
        previousY = y;
    }
    EXPECT_FLOAT_EQ(previousY, clipper.ceiling);
}

}  // namespace

namespace
{

// The block form (four at a time) gives each sample exactly what Process gives it: below, inside
// and above the knee, both signs, zeros and NaN, in every lane and in the tail.
TEST(Clipper, BlockEqualsSampleBySample)
{
    const CVariableSoftnessClipper<float> clipper = ModuleClipper();
    std::vector<float> x = {0.f, -0.f, 0.5f, -0.5f, 0.89f, 0.9f, 0.95f, -0.97f, 1.05f, -1.1f, 1.2f, -3.f, 40.f,
                            std::numeric_limits<float>::quiet_NaN(), 0.91f, -0.899f, 1.0999f};
    std::vector<float> block = x;
    clipper.ProcessBlock(block.data(), static_cast<int>(block.size()));
    for (size_t k = 0; k < x.size(); ++k)
    {
        float expected = x[k];
        clipper.Process(expected);
        EXPECT_EQ(std::memcmp(&block[k], &expected, sizeof expected), 0) << x[k];
    }
}

}  // namespace
