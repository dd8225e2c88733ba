// Mean-square level detector with a one-pole window; Process returns 10 log10 of the mean square
// (a full-scale sine reads about -3 dB).
#pragma once

#include <cmath>
#include <type_traits>

#include "TesselDSP/Core/DenormalKiller.h"
#include "TesselDSP/Core/Util.h"
#include "TesselDSP/Core/UtilX4.h"

namespace TesselDSP
{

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
        // ProcessMeanSquare over the magnitude, as ProcessMeanSquareMax does.
        T ProcessMagnitude(const T& x) { return meanSquare = Update(meanSquare, std::fabs(x), coefficient); }
    };
    CRun BeginRun() const { return CRun{meanSquare, coefficient}; }
    void EndRun(const CRun& run) { meanSquare = run.meanSquare; }

    // ProcessMeanSquare over the magnitudes of n samples in turn; answers the largest mean square
    // reached (0 for none). The state stays in a register for the run.
    T ProcessMeanSquareMax(const T* x, int n)
    {
        T m = meanSquare, largest = static_cast<T>(0);
        for (int k = 0; k < n; ++k)
        {
            const T a = std::fabs(x[k]);
            const T p = a * a;
            m = (m - p) * coefficient + p;
            largest = m > largest ? m : largest;
        }
        meanSquare = m;
        return largest;
    }

    // The same update for the meters, which read the mean square itself.
    T ProcessMeanSquare(const T& x)
    {
        meanSquare = Update(meanSquare, x, coefficient);
        return meanSquare;
    }

    T GetMeanSquare() const { return meanSquare; }
    T GetWindow() const { return window; }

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

}  // namespace TesselDSP
