// VX-PulseEq as a host runs it, working hardest: 48 kHz, 512-sample blocks, all four equaliser
// sections and the high-pass on, and the input driven into the clipper.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/vsthost/VstHost.h"

namespace {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

void PulseEqWorking(benchmark::State& state)
{
    CVstHost host;
    std::string error;
    if (!host.Load(std::string(VX_BUNDLE_DIR) + "/VX-PulseEq.bundle", &error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    host.SetSampleRate(RATE);
    host.SetBlockSize(BLOCK);
    host.Resume();
    // Scaled values: amounts at 7 of 10, the 8 kHz bell, the 10 kHz cut, 100 Hz low band, the
    // 120 Hz high-pass, +10 dB input into the clipper.
    const struct
    {
        int index;
        float scaled;
    } settings[] = {{2, 0.75f}, {4, 0.7f}, {5, 0.75f}, {6, 0.7f},  {7, 0.5f},  {8, 0.3f},
                    {9, 0.7f},  {10, 0.5f}, {11, 0.7f}, {12, 1.f}, {13, 1.f}};
    for (const auto& s : settings)
        host.SetParameter(s.index, s.scaled);

    std::vector<float> inL(BLOCK), inR(BLOCK), outL(BLOCK), outR(BLOCK);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    long position = 0;
    auto fill = [&] {
        for (int i = 0; i < BLOCK; ++i, ++position)
        {
            const double t = static_cast<double>(position) / RATE;
            inL[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 80.0 * t) + 0.1 * std::sin(2.0 * M_PI * 7000.0 * t));
            inR[i] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * 110.0 * t) + 0.1 * std::sin(2.0 * M_PI * 9000.0 * t));
        }
    };
    // A second first, so the parameter smoothing has arrived and the clipper is on.
    for (int b = 0; b < static_cast<int>(RATE) / BLOCK; ++b)
    {
        fill();
        host.Process(in, out, BLOCK);
    }
    fill();
    for (auto _ : state)
    {
        host.Process(in, out, BLOCK);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    const double samples = static_cast<double>(state.iterations()) * BLOCK;
    state.counters["per_sample"] = benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter(samples / RATE, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(PulseEqWorking)->Name("VX-PulseEq/working");
