// Bad input from the host never breaks an effect for longer than a moment: every product, at its
// defaults and with every module working, driven through its bundle's VST entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "PlexSDK/BaseEffect.h"
#include "tests/support/HostedBundle.h"
#include "tools/vsthost/VstHost.h"

namespace {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;
constexpr float INF = std::numeric_limits<float>::infinity();

using CSettings = std::vector<std::pair<const char*, float>>;

struct CProduct
{
    const char* name;
    CSettings working;  // scaled values that make every stage of the module work
};

const CProduct PRODUCTS[] = {
    {"VX-Comp", {{"Threshold", 1.f}, {"SC Slope", 1.f}, {"SC Freq", 0.5f}, {"Direct", 0.3f}}},
    {"VX-Gate",
     {{"Threshold", 1.f}, {"Mode", 1.f}, {"Fast Attack", 1.f}, {"SC HPF", 0.3f}, {"SC HPF Slope", 1.f},
      {"SC LPF", 0.8f}, {"SC LPF Slope", 1.f}, {"Output", 1.f}, {"Clipper", 1.f}}},
    {"VX-PulseEq",
     {{"Input", 0.75f}, {"HF Cut", 0.7f}, {"HF Cut Freq", 0.75f}, {"HF Boost", 0.7f}, {"HF Freq", 0.5f},
      {"HF Bandwidth", 0.3f}, {"LF Cut", 0.7f}, {"LF Cut Freq", 0.5f}, {"LF Boost", 0.7f}, {"Clipper", 1.f},
      {"HPF", 1.f}}},
    {"VX-BusComp",
     {{"Threshold", 0.f}, {"Ratio", 1.f}, {"Release", 1.f}, {"Attack", 0.f}, {"SC Slope", 1.f},
      {"SC Freq", 0.44f}, {"Output", 0.8f}, {"Clipper", 1.f}}},
    {"VX-Exciter",
     {{"Stereo Width In/Out", 1.f}, {"Stereo Width", 1.f}, {"Exciter In/Out", 1.f}, {"Exciter Clarity", 1.f},
      {"Exciter Fullness", 1.f}, {"Exciter Diffuse", 1.f}, {"Input", 0.65f}, {"Exciter Clipper", 1.f}}},
    {"VX-PreAmp",
     {{"Mono", 1.f}, {"Phase", 1.f}, {"Input Pad", 0.65f}, {"Tube Drive", 1.f}, {"Output", 0.45f},
      {"Clipper", 1.f}, {"Tube Bias", 1.f}, {"Fat Mode", 1.f}}},
};

// One instance with a stereo signal that runs on from block to block.
class CEffectRun
{
public:
    CEffectRun(const CProduct& product, bool working, float rate = RATE)
        : CEffectRun(product.name, working ? product.working : CSettings(), rate)
    {
    }

    CEffectRun(const char* product, const CSettings& settings, float rate = RATE)
    {
        const ::testing::AssertionResult started = LoadAndStart(host, product, rate, BLOCK);
        EXPECT_TRUE(started);
        loaded = started;
        for (const auto& [name, value] : settings)
        {
            const int index = host.FindParameter(name);
            EXPECT_GE(index, 0) << name;
            host.SetParameter(index, value);
        }
    }

    // A -10 dBFS sine pair at 440 and 660 Hz from the absolute sample position on.
    static void Signal(int64_t position, int n, std::vector<float>& left, std::vector<float>& right,
                       double rate = RATE)
    {
        left.resize(n);
        right.resize(n);
        for (int i = 0; i < n; ++i)
        {
            const double t = (double)(position + i) / rate;
            left[i] = (float)(0.316 * std::sin(2.0 * M_PI * 440.0 * t));
            right[i] = (float)(0.316 * std::sin(2.0 * M_PI * 660.0 * t));
        }
    }

    // Processes the given input in host blocks of at most BLOCK samples.
    void Process(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                 std::vector<float>& outR)
    {
        const int n = (int)inL.size();
        outL.resize(n);
        outR.resize(n);
        for (int start = 0; start < n; start += BLOCK)
        {
            const int length = std::min(BLOCK, n - start);
            float* in[2] = {const_cast<float*>(inL.data()) + start, const_cast<float*>(inR.data()) + start};
            float* out[2] = {outL.data() + start, outR.data() + start};
            host.Process(in, out, length);
        }
    }

    CVstHost host;
    bool loaded = false;
};

bool AllFinite(const std::vector<float>& x)
{
    for (float v : x)
        if (!std::isfinite(v))
            return false;
    return true;
}

TEST(BadInput, UnusableSampleRatesPassAudioUntouched)
{
    for (const CProduct& product : PRODUCTS)
    {
        for (bool working : {false, true})
        {
            for (float rate : {std::nanf(""), INF, -INF, 0.f, -48000.f})
            {
                SCOPED_TRACE(testing::Message() << product.name << (working ? " working" : " defaults") << " at "
                                                << rate << " Hz");
                CEffectRun run(product, working);
                ASSERT_TRUE(run.loaded);
                std::vector<float> inL, inR, outL, outR;
                int64_t position = 0;
                auto next = [&](double seconds) {
                    const int n = (int)(seconds * RATE);
                    CEffectRun::Signal(position, n, inL, inR);
                    position += n;
                    run.Process(inL, inR, outL, outR);
                };
                next(0.2);
                run.host.SetSampleRate(rate);
                next(0.2);
                EXPECT_EQ(outL, inL);
                EXPECT_EQ(outR, inR);
                run.host.SetSampleRate(RATE);  // back to a usable rate without a resume
                next(0.2);
                EXPECT_TRUE(AllFinite(outL) && AllFinite(outR));
            }
        }
    }
}


// One NaN, infinity or overflowing sample (or 0.1 s of them) poisons nothing: after the sub-block
// that holds the last of them the effect sounds as one reset at that point.
TEST(BadInput, NonFiniteOrOverflowingInputLeavesNoTrace)
{
    const int warmUp = (int)(0.3 * RATE) + 5;  // inside a sub-block, not at a block boundary
    const int after = (int)(0.5 * RATE);
    for (const CProduct& product : PRODUCTS)
    {
        for (bool working : {false, true})
        {
            for (float bad : {std::nanf(""), INF, -INF, 3.4e38f})
            {
                for (int span : {1, (int)(0.1 * RATE)})
                {
                    SCOPED_TRACE(testing::Message() << product.name << (working ? " working, " : " defaults, ")
                                                    << span << " samples of " << bad);
                    const int end = warmUp + span;
                    const int restart = (end - 1) / SUB_BLOCK_SIZE * SUB_BLOCK_SIZE + SUB_BLOCK_SIZE;  // after the last bad sub-block
                    std::vector<float> inL, inR;
                    CEffectRun::Signal(0, restart + after, inL, inR);
                    std::vector<float> badL = inL, badR = inR;
                    for (int i = warmUp; i < end; ++i)
                    {
                        badL[i] = bad;
                        if (span > 1)
                            badR[i] = -bad;
                    }

                    CEffectRun tested(product, working), reference(product, working);
                    ASSERT_TRUE(tested.loaded && reference.loaded);
                    std::vector<float> outL, outR, refL, refR;
                    tested.Process(badL, badR, outL, outR);

                    // The reference hears clean input and is reset where the bad input ends,
                    // with the same sub-block grid: block lengths are multiples of 16.
                    auto slice = [](const std::vector<float>& x, int from, int to) {
                        return std::vector<float>(x.begin() + from, x.begin() + to);
                    };
                    std::vector<float> headL, headR, tailL, tailR;
                    reference.Process(slice(inL, 0, restart), slice(inR, 0, restart), headL, headR);
                    reference.host.Suspend();
                    reference.host.Resume();
                    reference.Process(slice(inL, restart, restart + after), slice(inR, restart, restart + after),
                                      tailL, tailR);

                    const std::vector<float> testedL = slice(outL, restart, restart + after);
                    const std::vector<float> testedR = slice(outR, restart, restart + after);
                    const bool finite = AllFinite(testedL) && AllFinite(testedR);
                    EXPECT_TRUE(finite);
                    if (!finite)
                        continue;
                    double largest = 0.0;
                    for (int i = 0; i < after; ++i)
                        largest = std::max({largest, std::fabs((double)testedL[i] - tailL[i]),
                                            std::fabs((double)testedR[i] - tailR[i])});
                    EXPECT_LE(largest, 1e-6) << "-120 dB";
                }
            }
        }
    }
}


// The lowest corners at the steepest slopes, where single precision loses a design first, run
// for seconds at the highest rates: the output stays finite, steady and at the level it has at
// 48 kHz.
TEST(BadInput, FiltersStayStableUpTo768kHz)
{
    const std::pair<const char*, CSettings> cases[] = {
        {"VX-Comp", {{"Threshold", 1.f}, {"SC Slope", 1.f}, {"SC Freq", 0.f}}},
        {"VX-Gate", {{"SC HPF", 0.f}, {"SC HPF Slope", 0.75f}, {"SC Listen", 1.f}}},
        {"VX-Gate", {{"SC HPF", 0.f}, {"SC HPF Slope", 1.f}, {"SC Listen", 1.f}}},
        {"VX-Gate", {{"SC LPF", 0.f}, {"SC LPF Slope", 0.75f}, {"SC Listen", 1.f}}},
        {"VX-PulseEq",
         {{"HPF", 0.15f}, {"LF Boost", 1.f}, {"LF Cut", 1.f}, {"LF Cut Freq", 0.f}, {"HF Cut", 1.f},
          {"HF Cut Freq", 0.f}, {"HF Boost", 1.f}, {"HF Freq", 0.f}}},
        {"VX-BusComp", {{"Threshold", 0.f}, {"Ratio", 1.f}, {"SC Slope", 1.f}, {"SC Freq", 0.f}}},
        {"VX-Exciter", PRODUCTS[4].working},
        {"VX-PreAmp", PRODUCTS[5].working},
    };
    for (const auto& [product, settings] : cases)
    {
        double reference = 0.0;  // the level at 48 kHz
        for (float rate : {48000.f, 384000.f, 768000.f})
        {
            SCOPED_TRACE(testing::Message() << product << " at " << rate << " Hz");
            CEffectRun run(product, settings, rate);
            ASSERT_TRUE(run.loaded);
            std::vector<float> inL, inR, outL, outR;
            float peak = 0.f;
            bool finite = true;
            double levels[3] = {};  // dB, second by second
            for (int second = 0; second < 3 && finite; ++second)
            {
                CEffectRun::Signal((int64_t)second * (int64_t)rate, (int)rate, inL, inR, rate);
                run.Process(inL, inR, outL, outR);
                finite = AllFinite(outL) && AllFinite(outR);
                double sum = 0.0;
                for (size_t i = 0; i < outL.size(); ++i)
                {
                    peak = std::max({peak, std::fabs(outL[i]), std::fabs(outR[i])});
                    sum += (double)outL[i] * outL[i] + (double)outR[i] * outR[i];
                }
                levels[second] = 10.0 * std::log10(sum / (2.0 * (double)outL.size()) + 1e-30);
            }
            EXPECT_TRUE(finite);
            EXPECT_LT(peak, 4.f);  // +12 dBFS: more than any of these settings gives
            EXPECT_NEAR(levels[2], levels[1], 0.1) << "a steady input keeps a steady level";
            if (rate == 48000.f)
                reference = levels[2];
            else
                EXPECT_NEAR(levels[2], reference, 0.5);
        }
    }
}

}  // namespace
