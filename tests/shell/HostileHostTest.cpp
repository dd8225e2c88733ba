// What a careless or hostile host sends through the binding of each bundle: parameter values
// outside 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "vsthost/VstHost.h"

namespace {

struct CProduct
{
    const char* name;
    int probe;  // a parameter that is no Power switch
};

const CProduct PRODUCTS[] = {
    {"VX-Comp", 4},    {"VX-Gate", 6},    {"VX-PulseEq", 5},
    {"VX-BusComp", 7}, {"VX-Exciter", 5}, {"VX-PreAmp", 10},
};

void Open(CVstHost& host, const char* product)
{
    std::string error;
    ASSERT_TRUE(host.Load(std::string(VX_BUNDLE_DIR) + "/" + product + ".bundle", &error)) << error;
    host.SetSampleRate(48000.f);
    host.SetBlockSize(512);
    host.Resume();
}

TEST(HostileHost, ParameterValuesOutsideZeroToOneAreTakenAsTheNearestValidValue)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float sent;
        float taken;
    } values[] = {{std::nanf(""), 0.f}, {-std::nanf(""), 0.f}, {inf, 1.f}, {-inf, 0.f},
                  {1.5f, 1.f},          {-0.5f, 0.f},          {1e30f, 1.f}};
    for (const CProduct& product : PRODUCTS)
    {
        CVstHost host;
        Open(host, product.name);
        for (int index = 0; index < host.NumParameters(); ++index)
        {
            for (const auto& v : values)
            {
                SCOPED_TRACE(testing::Message() << product.name << " parameter " << index << " sent " << v.sent);
                host.SetParameter(index, v.taken);
                const float expected = host.GetParameter(index);
                const std::string expectedText = host.ParameterDisplay(index);
                host.SetParameter(index, 0.5f);
                host.SetParameter(index, v.sent);
                EXPECT_EQ(host.GetParameter(index), expected);
                EXPECT_EQ(host.ParameterDisplay(index), expectedText);
            }
        }
    }
}

}  // namespace
