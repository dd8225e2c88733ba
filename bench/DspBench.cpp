// The DSP blocks on their own: nanoseconds per stereo sample (per mono sample for the mono
// detectors and followers, as the processors run them), 48 kHz, 512-sample blocks; and the
// analyzer's cost per spectrum update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Sources/Processing/ModuleClipper.h"
#include "Sources/Processing/analyzer/Analyzer.h"
#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/Gain.h"
#include "TesselDSP/Core/OnePoleFilter.h"
#include "TesselDSP/Core/RmsDetector.h"
#include "TesselDSP/Dynamics/VariableSoftnessClipper.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

namespace {

using namespace TesselDSP;

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;

struct CSignal
{
    CSignal() : left(BLOCK), right(BLOCK), outLeft(BLOCK), outRight(BLOCK)
    {
        for (int i = 0; i < BLOCK; ++i)
        {
            left[i] = 0.8f * std::sin(2.f * 3.14159265f * 440.f * i / RATE) + 0.3f * std::sin(0.91f * i);
            right[i] = 0.8f * std::sin(2.f * 3.14159265f * 660.f * i / RATE) - 0.3f * std::sin(1.37f * i);
        }
    }
    std::vector<float> left, right, outLeft, outRight;
};

void PerSample(benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter(static_cast<double>(state.iterations()) * BLOCK,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Times step(i) for each sample of the block, once per iteration; the steps write s's outputs.
template <typename Step>
void RunBlocks(benchmark::State& state, CSignal& s, Step&& step)
{
    for (auto _ : state)
    {
        for (int i = 0; i < BLOCK; ++i)
            step(i);
        benchmark::DoNotOptimize(s.outLeft.data());
        benchmark::DoNotOptimize(s.outRight.data());
        benchmark::ClobberMemory();
    }
    PerSample(state);
}

// pair(left, right) processes a copy of each input pair of s in place.
template <typename Pair>
void RunPairs(benchmark::State& state, CSignal& s, Pair&& pair)
{
    RunBlocks(state, s, [&](int i) {
        float l = s.left[i], r = s.right[i];
        pair(l, r);
        s.outLeft[i] = l;
        s.outRight[i] = r;
    });
}

template <typename Block>
void RunStereo(benchmark::State& state, Block& block)
{
    CSignal s;
    RunPairs(state, s, [&](float& l, float& r) { block.ProcessStereo(l, r); });
}

template <int M>
void Biquad(benchmark::State& state)
{
    CBiquadFilter<float, M> filter(RATE);
    filter.Set(kBiquadPeaking, 1000.f, 1.f, 6.f);
    filter.Reset();
    RunStereo(state, filter);
}
BENCHMARK(Biquad<1>)->Name("Biquad/design1_peaking");
BENCHMARK(Biquad<0>)->Name("Biquad/design0_peaking");

void OnePole(benchmark::State& state)
{
    COnePoleFilter<float> filter(RATE);
    filter.Set(0, 1000.f);
    filter.Reset();
    RunStereo(state, filter);
}
BENCHMARK(OnePole);

void VariableSlope(benchmark::State& state)
{
    CVariableSlopeFilter<float> filter(8, RATE);
    filter.Set(1, 100.f, static_cast<int>(state.range(0)));
    filter.Reset();
    RunStereo(state, filter);
}
BENCHMARK(VariableSlope)->DenseRange(1, 8)->ArgName("order");

template <bool Linear>
void Follower(benchmark::State& state)
{
    CEnvelopeFollower<float, Linear> follower(RATE);
    follower.SetAttack(1.f);
    follower.SetRelease(100.f);
    follower.SetSampleRate(RATE);
    CSignal s;
    for (int i = 0; i < BLOCK; ++i)
        s.left[i] = 20.f * std::fabs(s.left[i]) - 30.f;  // a level in dB
    RunBlocks(state, s, [&](int i) { s.outLeft[i] = follower.Process(s.left[i]); });
}
BENCHMARK(Follower<false>)->Name("EnvelopeFollower/one_pole");
BENCHMARK(Follower<true>)->Name("EnvelopeFollower/linear");

void Rms(benchmark::State& state)
{
    CRmsDetector<float> detector(RATE);
    detector.SetWindow(2.f);
    CSignal s;
    RunBlocks(state, s, [&](int i) { s.outLeft[i] = detector.Process(s.left[i]); });
}
BENCHMARK(Rms)->Name("RmsDetector/mono");

// The dynamics processors run one detector per channel.
void RmsPair(benchmark::State& state)
{
    CRmsDetector<float> left(RATE), right(RATE);
    left.SetWindow(2.f);
    right.SetWindow(2.f);
    CSignal s;
    RunPairs(state, s, [&](float& l, float& r) {
        l = left.Process(l);
        r = right.Process(r);
    });
}
BENCHMARK(RmsPair)->Name("RmsDetector/stereo_pair");

void Clipper(benchmark::State& state)
{
    CVariableSoftnessClipper<float> clipper;
    ConfigureModuleClipper(clipper);
    CSignal s;
    for (int i = 0; i < BLOCK; ++i)  // all three regions of the curve
    {
        s.left[i] *= 1.4f;
        s.right[i] *= 1.4f;
    }
    RunPairs(state, s, [&](float& l, float& r) {
        clipper.Process(l);
        clipper.Process(r);
    });
}
BENCHMARK(Clipper);

void GainRamp(benchmark::State& state)
{
    CGain<float, 16> gain;
    float dB = -6.f;
    // A new gain every 16-sample sub-block, so the ramp always runs.
    int n = 0;
    CSignal s;
    RunPairs(state, s, [&](float& l, float& r) {
        if (n == 0)
        {
            dB = -dB;
            gain.SetGain(dB);
        }
        n = (n + 1) % 16;
        gain.ProcessStereo(l, r);
    });
}
BENCHMARK(GainRamp)->Name("Gain/ramping");

// The analyzer's Process over count samples of two sines, once per iteration; result reads what
// the mode under test computed.
template <typename TResult>
void TimeAnalyzer(benchmark::State& state, CAnalyzer& analyzer, int count, TResult result)
{
    std::vector<float> left(static_cast<size_t>(count)), right(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        left[static_cast<size_t>(i)] = std::sin(0.05f * i);
        right[static_cast<size_t>(i)] = std::sin(0.07f * i);
    }
    for (auto _ : state)
    {
        analyzer.Process(left.data(), right.data(), nullptr, nullptr, count);
        benchmark::DoNotOptimize(result());
        benchmark::ClobberMemory();
    }
}

// One spectrum update: a block just longer than the hop, so every call computes one frame.
void AnalyzerSpectrum(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int count = n / 2 + 1;
    CAnalyzer analyzer;
    analyzer.SetFftSize(n);
    analyzer.SetBlockSize(count);
    analyzer.SetSampleRate(RATE);
    analyzer.mode = CAnalyzer::kModeSpectrum;
    TimeAnalyzer(state, analyzer, count, [&] { return analyzer.GetSpectrum(); });
}
BENCHMARK(AnalyzerSpectrum)->Arg(4096)->Arg(16384)->ArgName("fft")->Unit(benchmark::kMicrosecond);

// One band update over a 1024-sample block: 31 band filters per sample.
void AnalyzerBands(benchmark::State& state)
{
    constexpr int COUNT = 1024;
    CAnalyzer analyzer;
    analyzer.SetBlockSize(COUNT);
    analyzer.SetSampleRate(RATE);
    analyzer.mode = CAnalyzer::kModeBands;
    TimeAnalyzer(state, analyzer, COUNT, [&] { return analyzer.GetBandLevels(); });
}
BENCHMARK(AnalyzerBands)->Unit(benchmark::kMicrosecond);

}  // namespace
