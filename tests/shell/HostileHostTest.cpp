// What a careless or hostile host sends through the binding of each bundle: parameter values
// outside 0..1 and control changes that arrive too late for their block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/HostedBundle.h"
#include "tools/vsthost/VstHost.h"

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
    ASSERT_TRUE(LoadAndStart(host, product, 48000.f, 512));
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
        for (int lateDelta : {BLOCK, BLOCK + 1, 100000})
        {
            SCOPED_TRACE(testing::Message() << product.name << " late delta " << lateDelta);
            CVstHost host;
            Open(host, product.name);
            // Controller 7 drives the probe parameter: the map lies at offset 2056 of the chunk.
            std::vector<uint8_t> chunk;
            ASSERT_GT(host.GetChunk(chunk), 0);
            const size_t entry = 2056 + 4 * CONTROLLER;
            for (int k = 0; k < 4; ++k)
                chunk[entry + k] = static_cast<uint8_t>(product.probe >> (8 * k));
            host.SetChunk(chunk);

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

}  // namespace
