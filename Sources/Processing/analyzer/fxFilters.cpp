/*
 * Computes one biquad's five coefficients, normalised so a0 is 1, from a type, frequency, rate, Q
 * and gain, and then filters samples one at a time. calc_filter_coeffs writes only the
 * coefficients, so a redesign between Process calls keeps the two input and two output samples of
 * history; Reset clears that history. Each Process call reads the current coefficients and shifts
 * the history by one sample.
 */
#include "fxFilters.h"
#include "TesselDSP/Core/Util.h"

#include <cmath>
#include <cstdint>
#include <cstring>

void fxFilters::calc_filter_coeffs(int type, double frequency, double sampleRate, double q, double gainDb,
                                   bool qIsBandwidth)
{
    // Zeroing first means every early return below leaves a filter whose output is exactly 0 from
    // the next sample on.
    b0 = b1 = b2 = a1 = a2 = 0.f;
    // The comparisons are negated so that NaN arguments are rejected too, because any comparison
    // with NaN is false.
    if (!(sampleRate > 0.0) || !(frequency > 0.0) || !(frequency < sampleRate * 0.5))
        return;

    // Angular frequency per sample; for example, 1000 Hz at 48000 Hz gives about 0.1309 rad.
    const double w = frequency * TesselDSP::TWO_PI / sampleRate;
    const double sn = std::sin(w);
    const double cs = std::cos(w);
    // With qIsBandwidth set, q is read as a bandwidth scaled by w / sn; otherwise alpha is sn /
    // (2q).
    const double alpha = qIsBandwidth ? sn * std::sinh(TesselDSP::HALF_LN2 * q * w / sn) : sn / (2.0 * q);
    double n0 = 0.0, n1 = 0.0, n2 = 0.0, d0 = 1.0, d1 = 0.0, d2 = 0.0;
    // Types 0 to 5 share this denominator; types 6 to 8 build their own below.
    if (type >= 0 && type <= 5)
    {
        d0 = 1.0 + alpha;
        d1 = -2.0 * cs;
        d2 = 1.0 - alpha;
    }
    switch (type)
    {
    case 0:
        n0 = (1.0 - cs) / 2.0;
        n1 = 1.0 - cs;
        n2 = (1.0 - cs) / 2.0;
        break;
    case 1:
        n0 = (1.0 + cs) / 2.0;
        n1 = -(1.0 + cs);
        n2 = (1.0 + cs) / 2.0;
        break;
    case 2:
        n0 = sn / 2.0;
        n2 = -sn / 2.0;
        break;
    case 3:
        n0 = alpha;
        n2 = -alpha;
        break;
    case 4:
        n0 = 1.0;
        n1 = -2.0 * cs;
        n2 = 1.0;
        break;
    case 5:
        n0 = 1.0 - alpha;
        n1 = -2.0 * cs;
        n2 = 1.0 + alpha;
        break;
    case 6:
    case 7:
    case 8:
    {
        // A is the square root of the linear gain; for example, 6 dB gives A ≈ 1.41.
        const double A = std::pow(10.0, gainDb / 40.0);
        // These six values are rounded to float before the division by f[3], unlike types 0 to 5,
        // which divide in double.
        float f[6];
        if (type == 6)
        {
            f[0] = static_cast<float>(1.0 + alpha * A);
            f[1] = static_cast<float>(-2.0 * cs);
            f[2] = static_cast<float>(1.0 - alpha * A);
            f[3] = static_cast<float>(1.0 + alpha / A);
            f[4] = static_cast<float>(-2.0 * cs);
            f[5] = static_cast<float>(1.0 - alpha / A);
        }
        else
        {
            const double beta = sn * std::sqrt(A) / q;
            const double sign = type == 7 ? -1.0 : 1.0;  // the low shelf mirrors the high shelf
            f[0] = static_cast<float>(A * ((A + 1.0) + sign * (A - 1.0) * cs + beta));
            f[1] = static_cast<float>(-sign * 2.0 * A * ((A - 1.0) + sign * (A + 1.0) * cs));
            f[2] = static_cast<float>(A * ((A + 1.0) + sign * (A - 1.0) * cs - beta));
            f[3] = static_cast<float>((A + 1.0) - sign * (A - 1.0) * cs + beta);
            f[4] = static_cast<float>(sign * 2.0 * ((A - 1.0) - sign * (A + 1.0) * cs));
            f[5] = static_cast<float>((A + 1.0) - sign * (A - 1.0) * cs - beta);
        }
        // Dividing by f[3] makes a0 equal to 1.
        b0 = f[0] / f[3];
        b1 = f[1] / f[3];
        b2 = f[2] / f[3];
        a1 = f[4] / f[3];
        a2 = f[5] / f[3];
        return;
    }
    // Unknown types keep the zero coefficients set at the start.
    default:
        return;
    }
    b0 = static_cast<float>(n0 / d0);
    b1 = static_cast<float>(n1 / d0);
    b2 = static_cast<float>(n2 / d0);
    a1 = static_cast<float>(d1 / d0);
    a2 = static_cast<float>(d2 / d0);
}

float fxFilters::Process(float x)
{
    const float y = b2 * x2 + (b1 * x1 + b0 * x) - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    uint32_t bits;
    std::memcpy(&bits, &y, sizeof bits);
    // A zero exponent field means zero or a denormal, so the recursion decays to exact zero
    // instead of lingering in denormal values.
    y1 = (bits & 0x7F800000u) == 0 ? 0.f : y;
    return y1;
}
