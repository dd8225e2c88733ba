// Two stereo second-order sections in one AVX register, each in its own half, for owners that run
// several sections side by side. Each lane does what CBiquadFilter::ProcessStereo does, without
// fused multiply-adds (the target adds none), so results equal the SSE2 ones bit for bit. Callers
// choose this path at run time (HasAvx).
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

#define TESSEL_AVX __attribute__((target("avx")))

namespace TesselDSP
{

struct CWideSection
{
    __m256d b0, b1, b2, a1, a2, s1, s2;
};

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
    const __m256d y = _mm256_add_pd(_mm256_mul_pd(run.b0, x), run.s1);
    run.s1 = _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(run.b1, x), _mm256_mul_pd(run.a1, y)), run.s2);
    run.s2 = _mm256_sub_pd(_mm256_mul_pd(run.b2, x), _mm256_mul_pd(run.a2, y));
    return y;
}

inline bool HasAvx()
{
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}

}  // namespace TesselDSP
