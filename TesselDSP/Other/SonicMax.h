// Exciter: a state-variable filter splits each channel into low, middle and high bands that sum
// back to the input; the low band is lifted (fullness), the high band lifted (clarity) and ducked
// by the signal's own level (diffuse).
#pragma once

#include <cmath>

#include "TesselDSP/Core/DenormalKiller.h"
#include "TesselDSP/Core/FilterResponse.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Core/Util.h"

namespace TesselDSP
{

template <typename T>
class CSonicMax
{
public:
    explicit CSonicMax(T sampleRate)
    {
        UpdateCoefficients(sampleRate);
        Reset();
    }

    // The owner calls this when the rate changes; the filter and envelope states are kept.
    void UpdateCoefficients(T sampleRate)
    {
        const T r = static_cast<T>(1) / sampleRate;
        k1 = K1_RATE * r;
        k2 = K2_RATE * r;
        c = std::exp(r * static_cast<T>(-13.231985));
    }

    void Reset()
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            envelope[ch] = static_cast<T>(1);
            bandPass[ch] = static_cast<T>(0);
            previousBandPass[ch] = static_cast<T>(0);
            lowPass[ch] = static_cast<T>(0);
            highPass[ch] = static_cast<T>(0);
        }
    }

    // value 0..1 lifts the high band by up to 14.1 dB.
    void SetClarity(T value) { clarity = DbToGain<T>(value * static_cast<T>(14.1)); }
    // value 0..1 lifts the low band by up to 15.2 dB.
    void SetFullness(T value) { fullness = DbToGain<T>(value * static_cast<T>(15.2)); }

    void ProcessStereo(T& left, T& right) { ProcessBlock(&left, &right, 1); }

    // ProcessStereo on each pair in turn, with the states held in registers for the run.
    void ProcessBlock(T* left, T* right, int n)
    {
        const T twoK1 = static_cast<T>(2) * static_cast<T>(k1);
        const T k2Now = k2;
        const T full = fullness;
        const T clar = clarity;
        const T depth = diffuse;
        const T coefficient = c;
        T env[2] = {envelope[0], envelope[1]};
        T bpState[2] = {bandPass[0], bandPass[1]};
        T bpPrev[2] = {previousBandPass[0], previousBandPass[1]};
        T lp[2] = {lowPass[0], lowPass[1]};
        T hp[2] = {highPass[0], highPass[1]};
        for (int k = 0; k < n; ++k)
        {
            T* const io[2] = {left + k, right + k};
            const T x[2] = {*io[0], *io[1]};
            for (int ch = 0; ch < 2; ++ch)
            {
                // The coefficient multiplies the whole difference: the envelope follows the
                // level almost sample by sample.
                env[ch] += (static_cast<T>(1) - std::fabs(x[ch]) * depth - env[ch]) * coefficient;
                const T bp = bpState[ch] + twoK1 * hp[ch];
                lp[ch] += (bpPrev[ch] + bp) * k2Now;
                hp[ch] = x[ch] - static_cast<T>(1.5) * bp - lp[ch];
                bpState[ch] = bp;
                bpPrev[ch] = bp;
            }
            for (int ch = 0; ch < 2; ++ch)
                *io[ch] = lp[ch] * full + static_cast<T>(1.5) * bpState[ch] + hp[ch] * clar * env[ch];
        }
        for (int ch = 0; ch < 2; ++ch)
        {
            envelope[ch] = env[ch];
            bandPass[ch] = bpState[ch];
            previousBandPass[ch] = bpPrev[ch];
            lowPass[ch] = lp[ch];
            highPass[ch] = hp[ch];
        }
    }

    // Multiplies the static curve (without the level-driven ducking) into magnitudes, as one
    // biquad of the same low and high gains (user-interface thread).
    void GetMagnitudeResponse(CFilterResponseSpec& responseGrid, double* magnitudes) const
    {
        // The curve of the filter as it would run at the grid's rate: the views draw on their own
        // grid whatever the host's rate, and so each feature lies where it is heard.
        T k1Now = k1, k2Now = k2;
        if (responseGrid.GetSampleRate() > 0.0)
        {
            const T r = static_cast<T>(1) / static_cast<T>(responseGrid.GetSampleRate());
            k1Now = K1_RATE * r;
            k2Now = K2_RATE * r;
        }
        const double q = 1.5 * static_cast<double>(k1Now);
        const double p = static_cast<double>(k1Now * k2Now);
        const double low = static_cast<double>(static_cast<T>(fullness));
        const double high = static_cast<double>(static_cast<T>(clarity));
        const double d = 1.0 + q + p;
        CFilterTransferFunction tf;
        tf.b0 = (high + q + low * p) / d;
        tf.b1 = 2.0 * (low * p - high) / d;
        tf.b2 = (high - q + low * p) / d;
        tf.a1 = 2.0 * (p - 1.0) / d;
        tf.a2 = (1.0 - q + p) / d;
        FilterMagnitudeResponse(tf, responseGrid, magnitudes);
    }

private:
    // The state-variable filter's two frequency terms, per second: each coefficient is one of
    // them over the rate.
    static constexpr T K1_RATE = static_cast<T>(7047.2163);
    static constexpr T K2_RATE = static_cast<T>(704.7216);

    CDenormalKiller guard;
    // Read by the EQ view on the user-interface thread.
    CRelaxed<T> k1;
    CRelaxed<T> k2;
    T c = static_cast<T>(0);
    T envelope[2];
    T bandPass[2];
    T previousBandPass[2];
    T lowPass[2];
    T highPass[2];
    CRelaxed<T> fullness = static_cast<T>(1);
    CRelaxed<T> clarity = static_cast<T>(1);

public:
    // Depth of the ducking, written directly by the owner (0 to 3).
    T diffuse = static_cast<T>(0);
};

}  // namespace TesselDSP
