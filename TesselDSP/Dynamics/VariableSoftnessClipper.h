// Soft clipper: unchanged up to the lower knee, a quadratic between the knees, the ceiling above
// the upper knee. The owner keeps kneeHeight = (upperKnee - lowerKnee) / 2, kneeScale =
// 1 / kneeHeight and inputScale = 1 / ceiling, which makes the curve continuous with slope 1.
#pragma once

#include <emmintrin.h>
#include <immintrin.h>

#include <cmath>
#include <type_traits>

#include "TesselDSP/Core/UtilX4.h"

namespace TesselDSP
{

template <typename T>
class CVariableSoftnessClipper
{
public:
    void Process(T& x) const
    {
        const T a = std::fabs(inputScale * x);
        if (a <= lowerKnee)
            return;
        const T s = x > static_cast<T>(0) ? static_cast<T>(1) : (x < static_cast<T>(0) ? static_cast<T>(-1) : static_cast<T>(0));
        if (a > upperKnee)
        {
            x = s * ceiling;
            return;
        }
        const T d = a - upperKnee;
        x = (d * d * static_cast<T>(-0.25) + kneeHeight) * (kneeScale * (s * ceiling));
    }

    // Process over n samples; single precision runs four at a time, each result chosen without a
    // branch from the values Process would compute.
    void ProcessBlock(T* x, int n) const
    {
        int k = 0;
        if constexpr (std::is_same_v<T, float>)
        {
            const CSettings4 settings = Settings4();
            for (; k + 4 <= n; k += 4)
                _mm_storeu_ps(x + k, Process4(_mm_loadu_ps(x + k), settings));
        }
        for (; k < n; ++k)
            Process(x[k]);
    }

    // The settings in registers, for Process4 in a loop that also writes other floats.
    struct CSettings4
    {
        __m128 lower, upper, scale, height, kneeScale, top;
    };
    CSettings4 Settings4() const
    {
        static_assert(std::is_same_v<T, float>);
        return {_mm_set1_ps(lowerKnee), _mm_set1_ps(upperKnee), _mm_set1_ps(inputScale),
                _mm_set1_ps(kneeHeight), _mm_set1_ps(kneeScale),  _mm_set1_ps(ceiling)};
    }

    // Process on four single-precision values at once.
    static __m128 Process4(__m128 v, const CSettings4& k)
    {
        const __m128 zero = _mm_setzero_ps();
        const __m128 a = _mm_and_ps(_mm_mul_ps(k.scale, v), _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
        const __m128 s = _mm_or_ps(_mm_and_ps(_mm_cmpgt_ps(v, zero), _mm_set1_ps(1.f)),
                                   _mm_and_ps(_mm_cmplt_ps(v, zero), _mm_set1_ps(-1.f)));
        const __m128 d = _mm_sub_ps(a, k.upper);
        const __m128 knee = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_mul_ps(d, d), _mm_set1_ps(-0.25f)), k.height),
                                       _mm_mul_ps(k.kneeScale, _mm_mul_ps(s, k.top)));
        const __m128 clipped = Select(_mm_cmpgt_ps(a, k.upper), _mm_mul_ps(s, k.top), knee);
        return Select(_mm_cmple_ps(a, k.lower), v, clipped);
    }

    // Process4 on eight values, for callers compiled for AVX.
    __attribute__((target("avx"))) static __m256 Process8(__m256 v, const CSettings4& k)
    {
        const __m256 zero = _mm256_setzero_ps(), upper = _mm256_set_m128(k.upper, k.upper);
        const __m256 top = _mm256_set_m128(k.top, k.top);
        const __m256 a = _mm256_and_ps(_mm256_mul_ps(_mm256_set_m128(k.scale, k.scale), v),
                                       _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
        const __m256 s = _mm256_or_ps(_mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_GT_OS), _mm256_set1_ps(1.f)),
                                      _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_LT_OS), _mm256_set1_ps(-1.f)));
        const __m256 d = _mm256_sub_ps(a, upper);
        const __m256 knee = _mm256_mul_ps(
            _mm256_add_ps(_mm256_mul_ps(_mm256_mul_ps(d, d), _mm256_set1_ps(-0.25f)), _mm256_set_m128(k.height, k.height)),
            _mm256_mul_ps(_mm256_set_m128(k.kneeScale, k.kneeScale), _mm256_mul_ps(s, top)));
        const __m256 above = _mm256_cmp_ps(a, upper, _CMP_GT_OS);
        const __m256 clipped = _mm256_or_ps(_mm256_and_ps(above, _mm256_mul_ps(s, top)), _mm256_andnot_ps(above, knee));
        const __m256 below = _mm256_cmp_ps(a, _mm256_set_m128(k.lower, k.lower), _CMP_LE_OS);
        return _mm256_or_ps(_mm256_and_ps(below, v), _mm256_andnot_ps(below, clipped));
    }

    // Set directly by the owner; all 0 passes every sample unchanged.
    T upperKnee = static_cast<T>(0);
    T lowerKnee = static_cast<T>(0);
    T kneeHeight = static_cast<T>(0);
    T inputScale = static_cast<T>(0);
    T kneeScale = static_cast<T>(0);
    T ceiling = static_cast<T>(0);
};

}  // namespace TesselDSP
