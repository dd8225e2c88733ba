// Fast base-2 power and logarithm, and the dB-to-gain conversion every processor uses.
// Single precision throughout: these run per sample and must not call the maths library.
#pragma once

#include <cstdint>
#include <cstring>

namespace TesselDSP
{

inline float FastPow2(float p)
{
    const float offset = p < 0.f ? 1.f : 0.f;
    const float c = p < -126.f ? -126.f : p;
    const int w = static_cast<int>(c);
    const float z = c - static_cast<float>(w) + offset;
    const float t = c + 121.274055f;
    const float u = 27.7280235f / (4.84252548f - z) + t;
    const float v = z * -1.49012911f + u;
    const uint32_t bits = static_cast<uint32_t>(static_cast<int64_t>(v * 8388608.f));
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
    const float y = static_cast<float>(b) * 1.1920928955078125e-7f - 124.225517f;
    const float r = -1.4980303f * m + y;
    return -1.72588003f / (m + 0.35208872f) + r;
}

// 0 at or below -120 dB. For double the product is formed in double before FastPow2.
template <typename T>
inline T DbToGain(T dB)
{
    if (dB <= static_cast<T>(-120))
        return static_cast<T>(0);
    return static_cast<T>(FastPow2(static_cast<float>(dB * static_cast<T>(0.16609640474436813))));
}

}  // namespace TesselDSP
