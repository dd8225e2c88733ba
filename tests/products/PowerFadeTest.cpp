// The power fade every product module with a Power of its own makes, one table over the products:
// the sub-block in which the smoothed switch first reads past 0.5 starts a crossfade between the
// processed and the dry signal, in steps of 1/256 of a full swing per sample; a change in mid-fade
// turns round from where the fade has got to; fully off, the dry input passes bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Individual/BusComp/Parameters.h"
#include "Individual/Comp/Parameters.h"
#include "Individual/Gate/Parameters.h"
#include "Individual/PulseEq/Parameters.h"
#include "PlexSDK/BaseEffect.h"
#include "tests/support/HostedBundle.h"
#include "tests/support/ReferenceModels.h"
#include "tools/vsthost/VstHost.h"

namespace {

constexpr float RATE = 48000.f;
constexpr float DRY = 0.5f;          // a DC input, steady through every module
constexpr float OUTPUT_6DB = 0.35f;  // "Output" at -6 dB, so the processed signal is not the dry one

struct CFadeCase
{
    const char* product;
    int modulePower;
    int output;
};

void PrintTo(const CFadeCase& c, std::ostream* os)
{
    *os << c.product;
}

const CFadeCase CASES[] = {
    {"VX-Comp", Comp::kModulePower, Comp::kOutput},
    {"VX-Gate", Gate::kModulePower, Gate::kOutput},
    {"VX-PulseEq", PulseEq::kModulePower, PulseEq::kOutput},
    {"VX-BusComp", BusComp::kModulePower, BusComp::kOutput},
};

// The module's switch and fade as the parameter model and the module make them, one sub-block
// and one sample at a time. Fade values are exact binary fractions, so float holds them exactly.
class CFadeModel
{
public:
    void SetPower(float power) { target = power; }

    // Once per sub-block: the smoother's step, then the module's reading of it.
    void NextSubBlock(double retention)
    {
        smoothed = (1.0 - retention) * target + retention * smoothed;
        ASSERT_GT(std::fabs(smoothed - 0.5), 1e-4) << "too near the switch point for float rounding";
        const bool on = smoothed > 0.5;
        if (on != enabled)
        {
            enabled = on;
            fadeTarget = on ? 1.f : 0.f;
            step = (fadeTarget - fade) / 256.f;
        }
    }

    float NextSample()
    {
        if (fade != fadeTarget)
            fade += step;
        return fade;
    }

private:
    double smoothed = 1.0;  // settled on
    float target = 1.f;
    bool enabled = true;
    float fade = 1.f;
    float fadeTarget = 1.f;
    float step = 0.f;
};

class PowerFade : public ::testing::TestWithParam<CFadeCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadAndStart(host, GetParam().product, RATE, SUB_BLOCK_SIZE));
        host.SetParameter(GetParam().output, OUTPUT_6DB);
    }

    // One host block of one sub-block.
    std::vector<float> SubBlock()
    {
        std::vector<float> in(SUB_BLOCK_SIZE, DRY), outL(SUB_BLOCK_SIZE), outR(SUB_BLOCK_SIZE);
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {outL.data(), outR.data()};
        EXPECT_TRUE(host.Process(ins, outs, SUB_BLOCK_SIZE));
        return outL;
    }

    CVstHost host;
};

TEST_P(PowerFade, CrossfadesWithTheDryInputAndTurnsRoundInMidFade)
{
    // Power on until everything has settled: the processed signal is then constant.
    std::vector<float> out;
    for (int s = 0; s < 3000; ++s)
        out = SubBlock();
    const float processed = out.back();
    ASSERT_EQ(SubBlock(), std::vector<float>(SUB_BLOCK_SIZE, processed));
    ASSERT_GT(std::fabs(processed - DRY), 0.1f);

    // Off; on again two sub-blocks after the fade has started, while the smoothed switch is still
    // below 0.5; settled on; off until the dry signal passes; on from the dry signal.
    const double retention = reference::SmootherRetention(50.0, RATE);
    const int crossing = reference::SubBlocksToCrossHalf(50.0, RATE);
    const struct
    {
        int subBlock;
        float power;
    } switches[] = {{0, 0.f}, {crossing + 1, 1.f}, {400, 0.f}, {800, 1.f}};
    CFadeModel model;
    int drySamples = 0, blends = 0;
    for (int s = 0; s < 1200; ++s)
    {
        for (const auto& change : switches)
            if (change.subBlock == s)
            {
                host.SetParameter(GetParam().modulePower, change.power);
                model.SetPower(change.power);
            }
        model.NextSubBlock(retention);
        out = SubBlock();
        for (int k = 0; k < SUB_BLOCK_SIZE; ++k)
        {
            const float fade = model.NextSample();
            // What the module computes: dry + (processed - dry) * fade, in single precision.
            ASSERT_EQ(out[k], DRY + (processed - DRY) * fade) << "sub-block " << s << " sample " << k;
            drySamples += fade == 0.f;
            blends += fade > 0.f && fade < 1.f;
        }
    }
    EXPECT_GT(drySamples, 300 * SUB_BLOCK_SIZE);  // fully off for a while
    EXPECT_GT(blends, 2 * 256);                   // two whole fades and a turned one
}

INSTANTIATE_TEST_SUITE_P(Products, PowerFade, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CFadeCase>& info) {
                             std::string name = info.param.product;
                             return name.substr(3);
                         });

}  // namespace
