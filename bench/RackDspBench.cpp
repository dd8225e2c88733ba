// The processors only the rack products run: the 2x resampler per sample each way (mono), the
// oversampler 4x over a 512-sample stereo block, up and down (per base-rate stereo sample), and
// the state equaliser with every section on (per stereo sample). 48 kHz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "PlexSDK/dsp/Oversampler.h"
#include "Sources/Processing/dsp/Resampler2x.h"
#include "Sources/Processing/dsp/StateEq.h"

namespace {

// Sample rate shared by the test tone in Signal and the StateEq instance; the resampler and
// oversampler are never told a rate.
constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

// Builds one BLOCK of input: a 0.8-amplitude sine at frequency plus a fixed second sine, noise *
// sin(0.91 i), which repeats about every 6.9 samples. For 440 Hz the main sine spans about 48000 /
// 440 = 109 samples per cycle. The same block is fed again on every iteration.
std::vector<float> Signal(float frequency, float noise)
{
    std::vector<float> x(BLOCK);
    for (int i = 0; i < BLOCK; ++i)
        x[static_cast<size_t>(i)] = 0.8f * std::sin(2.f * 3.14159265f * frequency * i / RATE) + noise * std::sin(0.91f * i);
    return x;
}

// Sets a counter of BLOCK samples per iteration, with kIsRate | kInvert, so the figure is time per
// sample rather than samples per second. Call it only after the timing loop, when iterations() is
// final.
void PerSample(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * BLOCK,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ResamplerUp(benchmark::State& state)
{
    // The resampler keeps its filter state across iterations; it is never reset between blocks.
    dsp::CResampler2x resampler;
    const std::vector<float> in = Signal(440.f, 0.3f);
    // Each input sample yields two output samples, written to slots 2i and 2i + 1, so out holds 2
    // x BLOCK.
    std::vector<float> out(2 * BLOCK);
    for (auto _ : state)
    {
        for (int i = 0; i < BLOCK; ++i)
            resampler.Upsample(in[static_cast<size_t>(i)], out[2 * static_cast<size_t>(i)], out[2 * static_cast<size_t>(i) + 1]);
        // These keep the compiler from dropping the writes to out as unused.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerSample(state);
}
BENCHMARK(ResamplerUp)->Name("Resampler2x/up");

void ResamplerDown(benchmark::State& state)
{
    dsp::CResampler2x resampler;
    std::vector<float> in = Signal(440.f, 0.3f);
    const std::vector<float> more = Signal(660.f, 0.2f);
    // Downsample reads pairs 2i and 2i + 1 for i up to 511, so indices up to 1023 must exist.
    in.insert(in.end(), more.begin(), more.end());  // 2 x BLOCK at the higher rate
    std::vector<float> out(BLOCK);
    for (auto _ : state)
    {
        for (int i = 0; i < BLOCK; ++i)
            resampler.Downsample(in[2 * static_cast<size_t>(i)], in[2 * static_cast<size_t>(i) + 1], out[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    PerSample(state);
}
BENCHMARK(ResamplerDown)->Name("Resampler2x/down");

void Oversampler4x(benchmark::State& state)
{
    COversampler oversampler;  // factor 4
    // Set before the first Upsample, to the same BLOCK that each call then passes.
    oversampler.SetBlockSize(BLOCK);
    const std::vector<float> left = Signal(440.f, 0.3f), right = Signal(660.f, 0.3f);
    // Upsample takes non-const pointers, so mutable copies are passed rather than the const
    // sources.
    std::vector<float> l = left, r = right;
    for (auto _ : state)
    {
        // Upsample hands back its oversampled buffers through these, and Downsample takes them
        // back. PerSample counts BLOCK base-rate samples, not the four-times count.
        float* upLeft = nullptr;
        float* upRight = nullptr;
        oversampler.Upsample(l.data(), r.data(), &upLeft, &upRight, BLOCK);
        oversampler.Downsample(upLeft, upRight, BLOCK);
        benchmark::DoNotOptimize(upLeft);
        benchmark::ClobberMemory();
    }
    PerSample(state);
}
BENCHMARK(Oversampler4x)->Name("Oversampler/4x_up_and_down");

void StateEqAllSections(benchmark::State& state)
{
    dsp::CStateEq eq(RATE);
    eq.SetGChannel(true);
    eq.SetLF(true, 150.f, 8.f);
    eq.SetLMF(700.f, -4.f, 1.5f);
    eq.SetHMF(3500.f, 5.f, 0.9f);
    eq.SetHF(true, 6000.f, -6.f);
    // Reset comes after every section is set, so processing starts from reset state with these
    // settings.
    eq.Reset();
    const std::vector<float> left = Signal(440.f, 0.3f), right = Signal(660.f, 0.3f);
    std::vector<float> outLeft(BLOCK), outRight(BLOCK);
    for (auto _ : state)
    {
        for (int i = 0; i < BLOCK; ++i)
        {
            // ProcessStereo works in place on l and r, so it is given copies whose results are
            // then stored.
            float l = left[static_cast<size_t>(i)], r = right[static_cast<size_t>(i)];
            eq.ProcessStereo(l, r);
            outLeft[static_cast<size_t>(i)] = l;
            outRight[static_cast<size_t>(i)] = r;
        }
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::DoNotOptimize(outRight.data());
        benchmark::ClobberMemory();
    }
    PerSample(state);
}
BENCHMARK(StateEqAllSections)->Name("StateEq/all_sections");

}  // namespace
