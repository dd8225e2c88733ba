// Reference models that several test areas derive their expectations from, written from the
// formulas rather than from the code under test.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "PlexSDK/BaseEffect.h"

namespace reference {

using Complex = std::complex<double>;
constexpr double PI = 3.141592653589793;

// z^-1 at frequency f.
inline Complex UnitDelay(double f, double rate)
{
    return std::polar(1.0, -2.0 * PI * f / rate);
}

// The one-pole sections of a 6 dB per octave slope, with p = exp(-2 pi fc / fs): (1 - p) / (1 - p
// z^-1) as a low-pass, (1 + p) / 2 (1 - z^-1) / (1 - p z^-1) as a high-pass.
inline Complex OnePole(double f, double cutoff, bool highPass, double rate)
{
    const double p = std::exp(-2.0 * PI * cutoff / rate);
    const Complex zi = UnitDelay(f, rate);
    return highPass ? (1.0 + p) / 2.0 * (1.0 - zi) / (1.0 - p * zi) : (1.0 - p) / (1.0 - p * zi);
}

// Bilinear first-order sections with the corner prewarped, K = tan(pi fc / fs).
inline Complex BilinearLowPass(double fc, double f, double rate)
{
    const double k = std::tan(PI * fc / rate);
    const Complex zi = UnitDelay(f, rate);
    return k / (1.0 + k) * (1.0 + zi) / (1.0 + (k - 1.0) / (k + 1.0) * zi);
}
inline Complex BilinearHighPass(double fc, double f, double rate)
{
    const double k = std::tan(PI * fc / rate);
    const Complex zi = UnitDelay(f, rate);
    return 1.0 / (1.0 + k) * (1.0 - zi) / (1.0 + (k - 1.0) / (k + 1.0) * zi);
}

// The parameter smoother: once per sub-block, smoothed = (1 - b) target + b smoothed, with
// b = exp(-2 pi / (the smoothing time in sub-blocks)).
inline double SmootherRetention(double smoothingMs, double rate)
{
    return std::exp(-2.0 * PI / (smoothingMs * 0.001 * rate / SUB_BLOCK_SIZE));
}
// The sub-blocks, counted from 1, until a smoothed switch that starts settled at one end first
// reads past 0.5 (at 0.5 or beyond) on its way to the other.
inline int SubBlocksToCrossHalf(double smoothingMs, double rate)
{
    return static_cast<int>(std::ceil(std::log(0.5) / std::log(SmootherRetention(smoothingMs, rate))));
}

// The amplitudes of harmonics 1 to count of x, whose fundamental falls on bin fundamentalBin of
// an FFT of the whole of x (whole periods: no leakage).
std::vector<double> HarmonicAmplitudes(const std::vector<double>& x, int fundamentalBin, int count);

}  // namespace reference
