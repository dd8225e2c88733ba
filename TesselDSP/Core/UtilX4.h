// Four-lane SSE2 forms of the fast power, logarithm and dB-to-gain conversion. Each repeats the
// scalar operations lane by lane, in the same order and precision, with branches replaced by
// selects of values computed on both sides, so the results equal the scalar ones bit for bit
// within the ranges each states; callers send lanes outside them to the scalar forms.
#pragma once

#include <emmintrin.h>

#include "Util.h"

namespace TesselDSP
{

inline __m128 Select(__m128 mask, __m128 ifTrue, __m128 ifFalse)
{
    return _mm_or_ps(_mm_and_ps(mask, ifTrue), _mm_andnot_ps(mask, ifFalse));
}

// FastLog2 of four values whose bit patterns lie below 2^31 (non-negative), where the signed
// conversion of the bits equals the unsigned one.
inline __m128 FastLog2x4(__m128 x)
{
    const __m128i bits = _mm_castps_si128(x);
    const __m128 m = _mm_castsi128_ps(
        _mm_or_si128(_mm_and_si128(bits, _mm_set1_epi32(0x007FFFFF)), _mm_set1_epi32(0x3F000000)));
    const __m128 y = _mm_sub_ps(_mm_mul_ps(_mm_cvtepi32_ps(bits), _mm_set1_ps(fast::MANTISSA_UNIT)),
                                _mm_set1_ps(fast::LOG2_BIAS));
    const __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(fast::LOG2_SLOPE), m), y);
    return _mm_add_ps(_mm_div_ps(_mm_set1_ps(fast::LOG2_NUMERATOR), _mm_add_ps(m, _mm_set1_ps(fast::LOG2_POLE))), r);
}

// FastPow2 of four values of at most 0 (and above -126), where v * 2^23 stays below 2^31 and the
// 32-bit truncation equals the 64-bit one.
inline __m128 FastPow2x4(__m128 p)
{
    const __m128 offset = _mm_and_ps(_mm_cmplt_ps(p, _mm_setzero_ps()), _mm_set1_ps(1.f));
    const __m128 c = Select(_mm_cmplt_ps(p, _mm_set1_ps(fast::POW2_LOWEST)), _mm_set1_ps(fast::POW2_LOWEST), p);
    const __m128 w = _mm_cvtepi32_ps(_mm_cvttps_epi32(c));
    const __m128 z = _mm_add_ps(_mm_sub_ps(c, w), offset);
    const __m128 t = _mm_add_ps(c, _mm_set1_ps(fast::POW2_BIAS));
    const __m128 u = _mm_add_ps(_mm_div_ps(_mm_set1_ps(fast::POW2_NUMERATOR), _mm_sub_ps(_mm_set1_ps(fast::POW2_POLE), z)), t);
    const __m128 v = _mm_add_ps(_mm_mul_ps(z, _mm_set1_ps(fast::POW2_SLOPE)), u);
    return _mm_castsi128_ps(_mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(fast::MANTISSA_SCALE))));
}

// DbToGain<float> over n values. Groups of four reductions (-120 dB < x <= 0 dB) run in SSE2;
// any other group, NaN included, runs the scalar form.
inline void DbToGainBlock(const float* dB, float* gains, int n)
{
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 x = _mm_loadu_ps(dB + k);
        const __m128 inside = _mm_and_ps(_mm_cmpgt_ps(x, _mm_set1_ps(GAIN_FLOOR_DB)), _mm_cmple_ps(x, _mm_setzero_ps()));
        if (_mm_movemask_ps(inside) != 0xF)
        {
            for (int i = k; i < k + 4; ++i)
                gains[i] = DbToGain(dB[i]);
            continue;
        }
        _mm_storeu_ps(gains + k, FastPow2x4(_mm_mul_ps(x, _mm_set1_ps(static_cast<float>(DB_TO_LOG2)))));
    }
    for (; k < n; ++k)
        gains[k] = DbToGain(dB[k]);
}

}  // namespace TesselDSP
