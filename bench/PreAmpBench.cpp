// VX-PreAmp with every stage working: full drive with bias and the "Fat Mode" stage, mono,
// inverted phase, gains and the clipper on. Stereo, 48 kHz, 512-sample blocks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/vsthost/VstHost.h"

namespace {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

void PreAmpWorking(benchmark::State& state)
{
    CVstHost host;
    std::string error;
    // On a failed load the host's error text becomes the skip message.
    if (!host.Load(std::string(VX_BUNDLE_DIR) + "/VX-PreAmp.bundle", &error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    host.SetSampleRate(RATE);
    host.SetBlockSize(BLOCK);
    host.Resume();
    // Scaled 0 to 1 values, set by name after Resume in this order.
    const std::pair<const char*, float> settings[] = {
        {"Power", 1.f},     {"Mono", 1.f},      {"Phase", 1.f},     {"Input Pad", 0.65f},
        {"Tube Drive", 1.f}, {"Output", 0.45f}, {"Clipper", 1.f},   {"Tube Bias", 1.f},
        {"Fat Mode", 1.f},
    };
    for (const auto& [name, value] : settings)
        host.SetParameter(host.FindParameter(name), value);

    std::vector<float> inL(BLOCK), inR(BLOCK), outL(BLOCK), outR(BLOCK);
    // The block is filled once and the same 512 samples are fed on every call.
    for (int i = 0; i < BLOCK; ++i)
    {
        inL[i] = 0.5f * std::sin(2.f * 3.14159265f * 440.f * i / RATE);
        inR[i] = 0.5f * std::sin(2.f * 3.14159265f * 660.f * i / RATE);
    }
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    // 200 blocks are 102400 samples, about 2.13 s at 48 kHz.
    for (int i = 0; i < 200; ++i)  // fades and smoothing settle
        host.Process(in, out, BLOCK);
    for (auto _ : state)
    {
        host.Process(in, out, BLOCK);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    // If 1000 iterations take 0.1 s, that is 512000 samples: per_sample is about 195 ns, and
    // x_realtime is 10.67 s of audio over 0.1 s, about 107.
    const double samples = (double)state.iterations() * BLOCK;
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(samples / RATE, benchmark::Counter::kIsRate);
}

BENCHMARK(PreAmpWorking)->Name("VX-PreAmp/working");

}  // namespace
