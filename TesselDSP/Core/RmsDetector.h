// Mean-square level detector with a one-pole window; Process returns 10 log10 of the mean square
// (a full-scale sine reads about -3 dB).
#pragma once

#include <cmath>
#include <type_traits>

#include "DenormalKiller.h"
#include "Util.h"
#include "UtilX4.h"

namespace TesselDSP
{

// The mean squares of up to four channels side by side, each lane doing what
// CRmsDetector::CRun::ProcessMagnitude does, with their running maxima: a step per sample, for a
// loop that runs the recursion next to other work.
struct CMeanSquares4
{
    __m128 coefficient, meanSquare, largest;

    void Step(__m128 x)
    {
        const __m128 a = _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
        const __m128 p = _mm_mul_ps(a, a);
        meanSquare = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(meanSquare, p), coefficient), p);
        largest = _mm_max_ps(meanSquare, largest);  // the new mean square wins only when greater
    }
    // Step over n samples of four lanes each, x[4k .. 4k + 3].
    void Steps(const float* x, int n)
    {
        for (int k = 0; k < n; ++k)
            Step(_mm_loadu_ps(x + 4 * k));
    }
};

template <typename T>
class CRmsDetector
{
public:
    explicit CRmsDetector(T sampleRate) : sampleRate(sampleRate) {}

    // A window of 0 or less means no smoothing.
    void SetWindow(T ms)
    {
        window = ms;
        const T t = ms * sampleRate * static_cast<T>(0.001);
        coefficient = t > static_cast<T>(0) ? static_cast<T>(std::exp(-1.0 / static_cast<double>(t))) : static_cast<T>(0);
    }

    void SetSampleRate(T rate)
    {
        sampleRate = rate;
        meanSquare = static_cast<T>(0);
        SetWindow(window);
    }

    void Reset() { meanSquare = static_cast<T>(0); }

    T Process(const T& x)
    {
        ProcessMeanSquare(x);
        return LevelOf(meanSquare);
    }

    // Process with the mean square and coefficient held by the caller (Begin/EndRun).
    struct CRun
    {
        T meanSquare, coefficient;
        T Process(const T& x)
        {
            meanSquare = Update(meanSquare, x, coefficient);
            return LevelOf(meanSquare);
        }
        T ProcessMeanSquare(const T& x) { return meanSquare = Update(meanSquare, x, coefficient); }
        // ProcessMeanSquare over the magnitude, as the meters take it.
        T ProcessMagnitude(const T& x) { return meanSquare = Update(meanSquare, std::fabs(x), coefficient); }
    };
    CRun BeginRun() const { return CRun{meanSquare, coefficient}; }
    void EndRun(const CRun& run) { meanSquare = run.meanSquare; }

    // The same update for the meters, which read the mean square itself.
    T ProcessMeanSquare(const T& x)
    {
        meanSquare = Update(meanSquare, x, coefficient);
        return meanSquare;
    }

    T GetMeanSquare() const { return meanSquare; }

    // The level Process answers for a mean square.
    static T LevelOf(T m)
    {
        if (m <= static_cast<T>(0))
            return static_cast<T>(-270);
        return FastLog2(static_cast<float>(m)) * HALF_DB;
    }
    // LevelOf of four single-precision mean squares, bit for bit for every lane that is not NaN.
    static __m128 LevelOf4(__m128 m)
    {
        static_assert(std::is_same_v<T, float>);
        const __m128 level = _mm_mul_ps(FastLog2x4(m), _mm_set1_ps(HALF_DB));
        return Select(_mm_cmple_ps(m, _mm_setzero_ps()), _mm_set1_ps(-270.f), level);
    }

    // For a stereo-linked side chain: the levels of two channels' mean squares plus an offset,
    // combined into the louder (LOUDER) or the quieter, a NaN left level giving way to the right
    // one. Groups of four without a NaN mean square run in SSE2, bit for bit as the scalar form.
    template <bool LOUDER>
    static void PairLevels(const T* meanSquaresLeft, const T* meanSquaresRight, T offset, T* levels, int n)
    {
        static_assert(std::is_same_v<T, float>);
        auto pick = [](T l, T r) { return ((LOUDER ? r > l : r < l) || l != l) ? r : l; };
        int k = 0;
        for (; k + 4 <= n; k += 4)
        {
            const __m128 ml = _mm_loadu_ps(meanSquaresLeft + k);
            const __m128 mr = _mm_loadu_ps(meanSquaresRight + k);
            if (_mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(ml, ml), _mm_cmpunord_ps(mr, mr))) != 0)
                break;
            const __m128 dl = _mm_add_ps(LevelOf4(ml), _mm_set1_ps(offset));
            const __m128 dr = _mm_add_ps(LevelOf4(mr), _mm_set1_ps(offset));
            _mm_storeu_ps(levels + k, Select(LOUDER ? _mm_cmpgt_ps(dr, dl) : _mm_cmplt_ps(dr, dl), dr, dl));
        }
        for (; k < n; ++k)
            levels[k] = pick(LevelOf(meanSquaresLeft[k]) + offset, LevelOf(meanSquaresRight[k]) + offset);
    }

private:
    static T Update(T m, T x, T c)
    {
        const T p = x * x;
        return (m - p) * c + p;
    }

    // (log2 x * 6.0206) * 0.5 with one multiply: halving is exact, so the product is the same.
    static constexpr T HALF_DB = static_cast<T>(6.0206) * static_cast<T>(0.5);

    CDenormalKiller guard;
    T sampleRate;
    T coefficient = static_cast<T>(0);
    T meanSquare = static_cast<T>(0);
    T window = static_cast<T>(0);
};

// The mean squares of a stereo pair's two detectors over a run of samples, their state held here
// (in registers over a loop); End writes it back.
template <typename T>
class CRmsPairRun
{
public:
    CRmsPairRun(CRmsDetector<T>& left, CRmsDetector<T>& right)
        : leftDetector(left), rightDetector(right), leftRun(left.BeginRun()), rightRun(right.BeginRun())
    {
    }
    void Next(T left, T right, T& meanSquareLeft, T& meanSquareRight)
    {
        meanSquareLeft = leftRun.ProcessMeanSquare(left);
        meanSquareRight = rightRun.ProcessMeanSquare(right);
    }
    void End()
    {
        leftDetector.EndRun(leftRun);
        rightDetector.EndRun(rightRun);
    }

private:
    CRmsDetector<T>& leftDetector;
    CRmsDetector<T>& rightDetector;
    typename CRmsDetector<T>::CRun leftRun, rightRun;
};

}  // namespace TesselDSP
