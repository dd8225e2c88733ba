// What a careless or hostile host sends through the binding of each bundle: parameter values
// outside 0..1 and control changes that arrive too late for their block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "PlexSDK/BaseEffect.h"
#include "tests/support/HostedBundle.h"
#include "tools/vsthost/VstHost.h"

namespace {

struct CProduct
{
    const char* name;
    int probe;        // a parameter that is no Power switch
    int modulePower;  // the module's own Power; -1 for none
    int output;       // the output gain
};

const CProduct PRODUCTS[] = {
    {"VX-Comp", 4, 14, 3},    {"VX-Gate", 6, 16, 3},    {"VX-PulseEq", 5, 14, 3},
    {"VX-BusComp", 7, 11, 3}, {"VX-Exciter", 5, -1, 3}, {"VX-PreAmp", 10, -1, 6},
};

void Open(CVstHost& host, const char* product)
{
    ASSERT_TRUE(LoadAndStart(host, product, 48000.f, 512));
}

// The controller drives the parameter: the map lies at offset 2056 of the chunk.
void MapController(CVstHost& host, int controller, int parameter)
{
    std::vector<uint8_t> chunk;
    ASSERT_GT(host.GetChunk(chunk), 0);
    const size_t entry = 2056 + 4 * static_cast<size_t>(controller);
    for (int k = 0; k < 4; ++k)
        chunk[entry + k] = static_cast<uint8_t>(parameter >> (8 * k));
    host.SetChunk(chunk);
}

void ProcessSilence(CVstHost& host, int n)
{
    std::vector<float> inL(n), inR(n), outL(n), outR(n);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    host.Process(in, out, n);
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

// A control change at or past the end of its block must not hold back those queued behind it.
TEST(HostileHost, ALateControlChangeNeverStallsTheQueue)
{
    constexpr int CONTROLLER = 7;
    constexpr int BLOCK = 64;
    for (const CProduct& product : PRODUCTS)
    {
        for (int lateDelta : {BLOCK, BLOCK + 1, 100000, 0x7fffffff})
        {
            SCOPED_TRACE(testing::Message() << product.name << " late delta " << lateDelta);
            CVstHost host;
            Open(host, product.name);
            MapController(host, CONTROLLER, product.probe);

            host.SetParameter(product.probe, 0.5f);
            host.ClearCalls();
            host.SendEvents({CVstHost::MakeControlChange(0, CONTROLLER, 0, lateDelta)});
            ProcessSilence(host, BLOCK);
            EXPECT_NEAR(host.GetParameter(product.probe), 0.f, 1e-6) << "the late change applies within its block";

            // A hundred in-block changes over the next blocks, rising to the top value last.
            for (int first = 0; first < 100; first += 25)
            {
                std::vector<VstMidiEvent> events;
                for (int k = first; k < first + 25; ++k)
                    events.push_back(CVstHost::MakeControlChange(0, CONTROLLER, 28 + k, (k - first) * 2));
                host.SendEvents(events);
                ProcessSilence(host, BLOCK);
            }
            size_t automated = 0;
            for (const CHostCall& call : host.Calls())
                automated += call.opcode == audioMasterAutomate && call.index == product.probe;
            EXPECT_EQ(automated, 101u);
            EXPECT_NEAR(host.GetParameter(product.probe), 1.f, 1e-6);
        }
    }
}

// While nothing moves, the binding hands an effect several sub-blocks at once; the output must be
// what the same stream gives a sub-block at a time (host blocks of 16 samples), bit for bit,
// through parameter changes, control changes (of the output gain) inside a block, the Power
// switches and a sample that is no audio in the middle of a joined run.
TEST(HostileHost, JoinedSubBlocksGiveTheSubBlocksOwnOutput)
{
    constexpr int BLOCK = 512;
    constexpr int BLOCKS = 180;
    constexpr int CONTROLLER = 9;
    for (const CProduct& product : PRODUCTS)
    {
        SCOPED_TRACE(product.name);
        CVstHost joined, single;
        Open(joined, product.name);
        Open(single, product.name);
        for (CVstHost* host : {&joined, &single})
            MapController(*host, CONTROLLER, product.output);
        std::vector<float> outJoined[2], outSingle[2];
        double phase = 0.0;
        for (int b = 0; b < BLOCKS; ++b)
        {
            // Between blocks, each after the effect has come to rest: the probe moves, and the
            // effect's and the module's Power go off and on again.
            auto set = [&](int index, float value) {
                joined.SetParameter(index, value);
                single.SetParameter(index, value);
            };
            if (b == 20)
                set(product.probe, 0.8f);
            if (b == 60 || b == 64)
                set(0, b == 60 ? 0.f : 1.f);
            if ((b == 110 || b == 130) && product.modulePower >= 0)
                set(product.modulePower, b == 110 ? 0.f : 1.f);

            std::vector<float> inL(BLOCK), inR(BLOCK);
            for (int k = 0; k < BLOCK; ++k)
            {
                phase += 0.021;
                inL[k] = static_cast<float>(0.5 * std::sin(phase));
                inR[k] = static_cast<float>(0.4 * std::sin(1.7 * phase) + 0.01);
            }
            if (b == 90)
                inL[200] = std::nanf("");  // sub-block 12 of 32
            // Control changes inside blocks: mid-sub-block, at a sub-block's start and at the last
            // sample.
            std::vector<std::pair<int, int>> changes;  // delta, value
            if (b == 40)
                changes = {{37, 10}, {300, 100}};
            if (b == 160)
                changes = {{0, 64}, {511, 20}};

            std::vector<float> oL(BLOCK), oR(BLOCK);
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {oL.data(), oR.data()};
            std::vector<VstMidiEvent> events;
            for (const auto& [delta, value] : changes)
                events.push_back(CVstHost::MakeControlChange(0, CONTROLLER, value, delta));
            joined.SendEvents(events);
            joined.Process(in, out, BLOCK);
            outJoined[0].insert(outJoined[0].end(), oL.begin(), oL.end());
            outJoined[1].insert(outJoined[1].end(), oR.begin(), oR.end());
            for (int start = 0; start < BLOCK; start += SUB_BLOCK_SIZE)
            {
                std::vector<VstMidiEvent> due;
                for (const auto& [delta, value] : changes)
                    if (delta / SUB_BLOCK_SIZE == start / SUB_BLOCK_SIZE)
                        due.push_back(CVstHost::MakeControlChange(0, CONTROLLER, value, delta % SUB_BLOCK_SIZE));
                if (!due.empty())
                    single.SendEvents(due);
                float* subIn[2] = {inL.data() + start, inR.data() + start};
                float* subOut[2] = {oL.data() + start, oR.data() + start};
                single.Process(subIn, subOut, SUB_BLOCK_SIZE);
            }
            outSingle[0].insert(outSingle[0].end(), oL.begin(), oL.end());
            outSingle[1].insert(outSingle[1].end(), oR.begin(), oR.end());
        }
        for (int c = 0; c < 2; ++c)
            for (size_t k = 0; k < outJoined[c].size(); ++k)
            {
                // NaN only where both give it, in the same sample.
                const bool same = outJoined[c][k] == outSingle[c][k] ||
                                  (std::isnan(outJoined[c][k]) && std::isnan(outSingle[c][k]));
                ASSERT_TRUE(same) << "channel " << c << " block " << k / BLOCK << " sample " << k % BLOCK << ": "
                                  << outJoined[c][k] << " against " << outSingle[c][k];
            }
    }
}

}  // namespace
