// Shared helpers of the DSP tests: a fixture that gives back the floating-point control
// register, and sine measurements.
#pragma once

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <complex>
#include <functional>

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

inline double ToDb(double gain)
{
    return 20.0 * std::log10(gain);
}

}  // namespace dsptest
