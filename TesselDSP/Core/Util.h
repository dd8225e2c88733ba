// The constants of the dB and frequency conversions, each defined once; the fast base-2 power and
// logarithm and the dB-to-gain conversion every processor uses, in single precision: they run per
// sample and do not call the maths library. Single-precision users of a constant take the float
// nearest to it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace TesselDSP
{

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
constexpr double HALF_LN2 = 0.34657359027997264;    // ln(2) / 2: octaves of bandwidth to a sinh argument
constexpr double DB_TO_LOG2 = 0.16609640474436813;  // log2(10) / 20: dB to a power of two
constexpr double DB_TO_LN = 0.11512925464970229;    // ln(10) / 20: dB to a power of e
constexpr double LN_TO_DB = 8.685889638065037;      // 20 / ln(10)
// DbToGain's silence: at or below it, the gain is 0.
constexpr float GAIN_FLOOR_DB = -120.f;
// The meters' and views' silence, and DbToLinear's.
constexpr float SILENCE_DB = -144.5f;

// The terms of FastPow2 and FastLog2, which the four-lane forms (UtilX4.h) share.
namespace fast
{
constexpr float POW2_BIAS = 121.274055f;
constexpr float POW2_NUMERATOR = 27.7280235f;
constexpr float POW2_POLE = 4.84252548f;
constexpr float POW2_SLOPE = -1.49012911f;
constexpr float POW2_LOWEST = -126.f;
constexpr float MANTISSA_SCALE = 8388608.f;              // 2^23
constexpr float MANTISSA_UNIT = 1.1920928955078125e-7f;  // 2^-23
constexpr float LOG2_BIAS = 124.225517f;
constexpr float LOG2_SLOPE = -1.4980303f;
constexpr float LOG2_NUMERATOR = -1.72588003f;
constexpr float LOG2_POLE = 0.35208872f;
}  // namespace fast

inline float FastPow2(float p)
{
    const float offset = p < 0.f ? 1.f : 0.f;
    const float c = p < fast::POW2_LOWEST ? fast::POW2_LOWEST : p;
    const int w = static_cast<int>(c);
    const float z = c - static_cast<float>(w) + offset;
    const float t = c + fast::POW2_BIAS;
    const float u = fast::POW2_NUMERATOR / (fast::POW2_POLE - z) + t;
    const float v = z * fast::POW2_SLOPE + u;
    const uint32_t bits = static_cast<uint32_t>(static_cast<int64_t>(v * fast::MANTISSA_SCALE));
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

inline float FastLog2(float x)
{
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    const uint32_t mantissaBits = (b & 0x007FFFFFu) | 0x3F000000u;
    float m;  // the mantissa scaled into [0.5, 1)
    std::memcpy(&m, &mantissaBits, sizeof m);
    const float y = static_cast<float>(b) * fast::MANTISSA_UNIT - fast::LOG2_BIAS;
    const float r = fast::LOG2_SLOPE * m + y;
    return fast::LOG2_NUMERATOR / (m + fast::LOG2_POLE) + r;
}

// 0 at or below -120 dB. For double the product is formed in double before FastPow2.
template <typename T>
inline T DbToGain(T dB)
{
    if (dB <= static_cast<T>(GAIN_FLOOR_DB))
        return static_cast<T>(0);
    return static_cast<T>(FastPow2(static_cast<float>(dB * static_cast<T>(DB_TO_LOG2))));
}

// 10^(dB / 20) through the maths library, 0 at or below SILENCE_DB: for settings and meters.
inline float DbToLinear(float dB)
{
    return dB <= SILENCE_DB ? 0.f : expf(dB * static_cast<float>(DB_TO_LN));
}

// 20 log10(x), or floor for a value that is not above 0 (and NaN).
inline float LevelDb(float x, float floor)
{
    return x > 0.f ? logf(x) * static_cast<float>(LN_TO_DB) : floor;
}

}  // namespace TesselDSP
