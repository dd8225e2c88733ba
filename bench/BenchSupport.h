// Runs a bundle's processReplacing as a host does: stereo, 48 kHz, 512-sample blocks of a sine
// pair, with parameters set by name to scaled values. Counters: seconds per stereo sample (shown
// in ns) and the real-time factor.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/vsthost/VstHost.h"

namespace bench {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

using CSettings = std::vector<std::pair<std::string, float>>;

// Runs `process(inputs, outputs)` on 512-sample blocks of a sine pair: one second first, so
// smoothing and fades settle, then timed.
template <typename Process>
void ProcessBlocks(benchmark::State& state, Process&& process, float amplitude)
{
    std::vector<float> inL(BLOCK), inR(BLOCK), outL(BLOCK), outR(BLOCK);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    long long position = 0;
    auto fill = [&] {
        for (int i = 0; i < BLOCK; ++i, ++position)
        {
            inL[i] = amplitude * (float)std::sin(2.0 * M_PI * 440.0 * (double)position / RATE);
            inR[i] = amplitude * (float)std::sin(2.0 * M_PI * 660.0 * (double)position / RATE);
        }
    };
    for (int b = 0; b < (int)RATE / BLOCK; ++b)
    {
        fill();
        process(in, out);
    }
    fill();
    for (auto _ : state)
    {
        process(in, out);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    const double samples = (double)state.iterations() * BLOCK;
    state.counters["per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(samples / RATE, benchmark::Counter::kIsRate);
}

inline void ProcessBundle(benchmark::State& state, const char* product, const CSettings& settings,
                          float amplitude = 0.5f)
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
    for (const auto& [name, value] : settings)
    {
        const int index = name == "#0" ? 0 : host.FindParameter(name);
        if (index < 0)
        {
            state.SkipWithError(("no parameter " + name).c_str());
            return;
        }
        host.SetParameter(index, value);
    }
    ProcessBlocks(state, [&](float** in, float** out) { host.Process(in, out, BLOCK); }, amplitude);
}

}  // namespace bench
