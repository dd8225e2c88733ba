// Two stereo second-order sections in one AVX register, each in its own half, for owners that run
// several sections side by side. Each lane takes the section step CBiquadFilter::ProcessStereo
// takes (SectionStep.h), so results equal the SSE2 ones bit for bit. Callers choose this path at
// run time (HasAvx).
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

#include <atomic>

#include "SectionStep.h"

#define TESSEL_AVX __attribute__((target("avx")))

namespace TesselDSP
{

using CWideSection = CSectionRegisters<CDouble4>;

TESSEL_AVX inline __m256d Join(__m128d low, __m128d high)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1);
}

// Two CBiquadFilter runs (BeginRun) side by side, and their states back (EndRun) afterwards.
template <typename TLow, typename THigh>
TESSEL_AVX inline CWideSection Widen(const TLow& low, const THigh& high)
{
    return {Join(low.b0, high.b0), Join(low.b1, high.b1), Join(low.b2, high.b2), Join(low.a1, high.a1),
            Join(low.a2, high.a2), Join(low.s1, high.s1), Join(low.s2, high.s2)};
}

template <typename TLow, typename THigh>
TESSEL_AVX inline void Narrow(const CWideSection& run, TLow& low, THigh& high)
{
    low.s1 = _mm256_castpd256_pd128(run.s1);
    low.s2 = _mm256_castpd256_pd128(run.s2);
    high.s1 = _mm256_extractf128_pd(run.s1, 1);
    high.s2 = _mm256_extractf128_pd(run.s2, 1);
}

TESSEL_AVX inline __m256d WideStep(CWideSection& run, __m256d x)
{
    CDouble4 y;
    run.Step(x, y);
    return y;
}

// Cleared only by tests (AllowAvx), which run the SSE2 forms, what a processor without AVX runs,
// on a processor that has it.
inline std::atomic<bool> g_avxAllowed{true};

// Whether the AVX forms run: the processor has AVX and no test has turned them off.
inline bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has && g_avxAllowed.load(std::memory_order_relaxed);
}

// Test seam: false makes HasAvx answer false until allowed again.
inline void AllowAvx(bool allowed)
{
    g_avxAllowed.store(allowed, std::memory_order_relaxed);
}

}  // namespace TesselDSP
