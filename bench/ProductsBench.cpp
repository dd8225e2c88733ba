// processReplacing of each bundle as a host calls it: stereo, 48 kHz, 512-sample blocks.
// Counters: seconds per stereo sample (shown in ns) and the real-time factor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "vsthost/VstHost.h"

namespace {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

void ProcessBundle(benchmark::State& state, const char* product, float power)
{
    CVstHost host;
    std::string error;
    if (!host.Load(std::string(VX_BUNDLE_DIR) + "/" + product + ".bundle", &error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    host.SetSampleRate(RATE);
    host.SetBlockSize(BLOCK);
    host.Resume();
    host.SetParameter(0, power);

    std::vector<float> inL(BLOCK), inR(BLOCK), outL(BLOCK), outR(BLOCK);
    for (int i = 0; i < BLOCK; ++i)
    {
        inL[i] = 0.5f * std::sin(2.f * 3.14159265f * 440.f * i / RATE);
        inR[i] = 0.5f * std::sin(2.f * 3.14159265f * 660.f * i / RATE);
    }
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    for (auto _ : state)
    {
        host.Process(in, out, BLOCK);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    const double samples = (double)state.iterations() * BLOCK;
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(samples / RATE, benchmark::Counter::kIsRate);
}

const char* const PRODUCTS[] = {"VX-Comp", "VX-Gate", "VX-PulseEq", "VX-BusComp", "VX-Exciter", "VX-PreAmp"};

int RegisterAll()
{
    for (const char* product : PRODUCTS)
    {
        benchmark::RegisterBenchmark((std::string(product) + "/power_off").c_str(), ProcessBundle, product, 0.f);
        benchmark::RegisterBenchmark((std::string(product) + "/power_on").c_str(), ProcessBundle, product, 1.f);
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
