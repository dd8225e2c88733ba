// Shared helpers of the DSP tests: a fixture that gives back the floating-point control
// register, and sine measurements.
#pragma once

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

#include "TesselDSP/Core/FilterResponse.h"

namespace dsptest
{

constexpr double PI = 3.141592653589793;

// Restores MXCSR when it goes, whatever the objects under test left behind.
class CScopedMxcsr
{
public:
    CScopedMxcsr() : saved(_mm_getcsr()) {}
    ~CScopedMxcsr() { _mm_setcsr(saved); }
    unsigned Saved() const { return saved; }

private:
    unsigned saved;
};

// Every DSP test builds its objects inside the test body; by the time TearDown runs they are
// destroyed, so their denormal guards must have given the control register back as it was
// (the sticky exception flags aside).
class CDspTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        constexpr unsigned STATUS_FLAGS = 0x3F;
        EXPECT_EQ(_mm_getcsr() & ~STATUS_FLAGS, mxcsr.Saved() & ~STATUS_FLAGS) << "control register not restored";
    }

private:
    CScopedMxcsr mxcsr;
};

using StereoProcess = std::function<void(float& left, float& right)>;

struct CStereoGain
{
    double left;
    double right;
};

// Drives a sine of the given amplitude into both channels (the right one at half amplitude) and
// returns the steady-state gain of each channel, measured by projecting one second of output onto
// the sine and cosine at that frequency after settleSeconds. Integer frequencies at an integer
// rate give whole periods, so the projection has no leakage.
inline CStereoGain MeasureSineGain(const StereoProcess& process, double frequency, double rate,
                                   double settleSeconds = 0.5, double amplitude = 0.5)
{
    const long settle = static_cast<long>(settleSeconds * rate);
    const long measure = static_cast<long>(rate);
    double sl = 0.0, cl = 0.0, sr = 0.0, cr = 0.0;
    for (long n = 0; n < settle + measure; ++n)
    {
        const double phase = 2.0 * PI * frequency * static_cast<double>(n) / rate;
        const double x = amplitude * std::sin(phase);
        float left = static_cast<float>(x);
        float right = static_cast<float>(0.5 * x);
        process(left, right);
        if (n >= settle)
        {
            sl += left * std::sin(phase);
            cl += left * std::cos(phase);
            sr += right * std::sin(phase);
            cr += right * std::cos(phase);
        }
    }
    const double scale = 2.0 / static_cast<double>(measure);
    return {std::hypot(sl, cl) * scale / amplitude, std::hypot(sr, cr) * scale / (0.5 * amplitude)};
}

// Reproducible white noise in [-0.5, 0.5).
inline std::vector<float> Noise(int n, unsigned seed)
{
    std::vector<float> x(static_cast<size_t>(n));
    for (float& v : x)
    {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / static_cast<float>(1 << 24);
    }
    return x;
}

// Reproducible white noise in [-scale, scale).
inline std::vector<float> SymmetricNoise(size_t n, unsigned seed, float scale)
{
    std::vector<float> x(n);
    unsigned state = seed;
    for (float& v : x)
    {
        state = state * 1664525u + 1013904223u;
        v = scale * static_cast<float>(static_cast<double>(state >> 8) / 16777216.0 * 2.0 - 1.0);
    }
    return x;
}

// An equaliser with every section off: noise passes bit for bit and the curve it is asked to
// draw into is left as it was.
template <typename TEq>
void ExpectTransparent(TEq& eq, double rate)
{
    for (float v : Noise(4000, 2))
    {
        float l = v, r = 0.3f * v;
        eq.ProcessStereo(l, r);
        ASSERT_EQ(l, v);
        ASSERT_EQ(r, 0.3f * v);
    }
    const double grid[] = {0.0, 35.0, 1000.0, 0.499 * rate};
    TesselDSP::CFilterResponseSpec responseGrid(rate, grid, 4);
    double response[] = {0.5, -3.0, 7.25, 1e-3};
    eq.GetMagnitudeResponse(responseGrid, response);
    EXPECT_EQ(response[0], 0.5);
    EXPECT_EQ(response[1], -3.0);
    EXPECT_EQ(response[2], 7.25);
    EXPECT_EQ(response[3], 1e-3);
}

inline double ToDb(double gain)
{
    return 20.0 * std::log10(gain);
}

}  // namespace dsptest
