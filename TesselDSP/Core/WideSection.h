// Two stereo second-order sections in one AVX register, each in its own half, or four in one
// AVX-512 register, for owners that run several sections side by side. Each lane takes the section
// step CBiquadFilter::ProcessStereo takes (SectionStep.h), so results equal the SSE2 ones bit for
// bit. Callers choose these paths at run time (HasAvx, HasAvx512).
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

#include <atomic>

#include "SectionStep.h"

#define TESSEL_AVX __attribute__((target("avx")))
#define TESSEL_AVX512 __attribute__((target("avx,avx2,avx512f,avx512vl,avx512dq")))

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

using CQuadSection = CSectionRegisters<CDouble8>;

// Four CBiquadFilter runs side by side, in order from the lowest lanes, and their states back.
// Vector shuffles rather than the AVX-512 insert and extract intrinsics, which start from an
// undefined register that GCC 12 reports as used uninitialised.
TESSEL_AVX512 inline CDouble8 Join(CDouble2 w, CDouble2 x, CDouble2 y, CDouble2 z)
{
    return __builtin_shufflevector(__builtin_shufflevector(w, x, 0, 1, 2, 3), __builtin_shufflevector(y, z, 0, 1, 2, 3),
                                   0, 1, 2, 3, 4, 5, 6, 7);
}

template <typename T0, typename T1, typename T2, typename T3>
TESSEL_AVX512 inline CQuadSection Widen(const T0& a, const T1& b, const T2& c, const T3& d)
{
    return {Join(a.b0, b.b0, c.b0, d.b0), Join(a.b1, b.b1, c.b1, d.b1), Join(a.b2, b.b2, c.b2, d.b2),
            Join(a.a1, b.a1, c.a1, d.a1), Join(a.a2, b.a2, c.a2, d.a2), Join(a.s1, b.s1, c.s1, d.s1),
            Join(a.s2, b.s2, c.s2, d.s2)};
}

template <typename T0, typename T1, typename T2, typename T3>
TESSEL_AVX512 inline void Narrow(const CQuadSection& run, T0& a, T1& b, T2& c, T3& d)
{
    const CDouble8 s1 = run.s1, s2 = run.s2;
    a.s1 = __builtin_shufflevector(s1, s1, 0, 1);
    a.s2 = __builtin_shufflevector(s2, s2, 0, 1);
    b.s1 = __builtin_shufflevector(s1, s1, 2, 3);
    b.s2 = __builtin_shufflevector(s2, s2, 2, 3);
    c.s1 = __builtin_shufflevector(s1, s1, 4, 5);
    c.s2 = __builtin_shufflevector(s2, s2, 4, 5);
    d.s1 = __builtin_shufflevector(s1, s1, 6, 7);
    d.s2 = __builtin_shufflevector(s2, s2, 6, 7);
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

// Likewise for the AVX-512 forms (AllowAvx512); they also need HasAvx, so turning AVX off runs the
// SSE2 forms.
inline std::atomic<bool> g_avx512Allowed{true};

inline bool HasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                            __builtin_cpu_supports("avx512dq");
    return has && g_avx512Allowed.load(std::memory_order_relaxed) && HasAvx();
}

inline void AllowAvx512(bool allowed)
{
    g_avx512Allowed.store(allowed, std::memory_order_relaxed);
}

}  // namespace TesselDSP
