// The exciter's transfer functions worked out by hand, for the processor's and the product's tests.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace excitermodel {

using Complex = std::complex<double>;
constexpr double PI = 3.141592653589793;

inline double DbToLinear(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

// The exciter's filter in the z domain: bp = bp' + 2 k1 hp', lp = lp' + k2 (bp' + bp),
// hp = x - 1.5 bp - lp, so with d = 1 - z^-1 every band is a ratio over
// d^2 + 3 k1 z^-1 d + 2 k1 k2 z^-1 (1 + z^-1).
struct CBands
{
    Complex low, middle, high;  // lp, 1.5 bp and hp over x
};

inline CBands ExciterBands(double frequency, double rate)
{
    const double k1 = 7047.2163 / rate, k2 = 704.7216 / rate;
    const Complex zi = std::polar(1.0, -2.0 * PI * frequency / rate);
    const Complex d = 1.0 - zi;
    const Complex den = d * d + 3.0 * k1 * zi * d + 2.0 * k1 * k2 * zi * (1.0 + zi);
    return {2.0 * k1 * k2 * zi * (1.0 + zi) / den, 3.0 * k1 * zi * d / den, d * d / den};
}

// Clarity and fullness are 0..1 for 0..14.1 dB and 0..15.2 dB.
inline double ExciterGain(double frequency, double rate, double clarity, double fullness)
{
    const CBands b = ExciterBands(frequency, rate);
    return std::abs(DbToLinear(15.2 * fullness) * b.low + b.middle + DbToLinear(14.1 * clarity) * b.high);
}

// The fundamental of the widener's soft clip 1.5 u - 0.5 u^3, u = 0.65 x, for a sine of amplitude
// a that stays inside its clamp (|u| <= 1).
inline double ClippedFundamental(double a)
{
    const double u = 0.65 * a;
    return 1.5 * u - 0.375 * u * u * u;
}

// Amplitude of an integer frequency in y[start .. start + rate): whole periods, no leakage.
inline double Fundamental(const std::vector<float>& y, double frequency, double rate, size_t start)
{
    double s = 0.0, c = 0.0;
    const size_t count = static_cast<size_t>(rate);
    for (size_t n = start; n < start + count; ++n)
    {
        const double phase = 2.0 * PI * frequency * static_cast<double>(n) / rate;
        s += y[n] * std::sin(phase);
        c += y[n] * std::cos(phase);
    }
    return 2.0 * std::hypot(s, c) / static_cast<double>(count);
}

}  // namespace excitermodel
