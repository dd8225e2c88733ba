// Stereo widener: adds a low-passed side signal and a band-limited middle signal back to the
// channels, then soft-clips each channel into -1..1.
#pragma once

#include <cmath>

#include "TesselDSP/Core/DenormalKiller.h"

namespace TesselDSP
{

template <typename T>
class CSurround
{
public:
    explicit CSurround(T sampleRate) { SetSampleRate(sampleRate); }

    // Bilinear first-order sections with their corners prewarped; the states are kept.
    void SetSampleRate(T sampleRate)
    {
        const T t = std::tan(static_cast<T>(15707.964) / sampleRate);  // pi * 5000
        sideLowPass.b0 = sideLowPass.b1 = t / (t + static_cast<T>(1));
        sideLowPass.a1 = (t - static_cast<T>(1)) / (t + static_cast<T>(1));

        const T e = static_cast<T>(1) / std::tan(static_cast<T>(628.31854) / sampleRate);  // pi * 200
        middleHighPass.b0 = e / (e + static_cast<T>(1));
        middleHighPass.b1 = -middleHighPass.b0;
        middleHighPass.a1 = (static_cast<T>(1) - e) / (e + static_cast<T>(1));

        const T m = std::tan(static_cast<T>(25132.742) / sampleRate);  // pi * 8000
        middleLowPass.b0 = middleLowPass.b1 = m / (static_cast<T>(1) + m);
        middleLowPass.a1 = (m - static_cast<T>(1)) / (static_cast<T>(1) + m);
    }

    void Reset()
    {
        sideLowPass.state = static_cast<T>(0);
        middleLowPass.state = static_cast<T>(0);
        middleHighPass.state = static_cast<T>(0);
    }

    void ProcessStereo(T& left, T& right) { ProcessBlock(&left, &right, 1); }

    // ProcessStereo on each pair in turn, with the section states held in registers for the run.
    void ProcessBlock(T* left, T* right, int n)
    {
        const CSection side = sideLowPass, low = middleLowPass, high = middleHighPass;
        T sideState = sideLowPass.state, lowState = middleLowPass.state, highState = middleHighPass.state;
        const T sGain = sideGain, mGain = middleGain;
        for (int k = 0; k < n; ++k)
        {
            T l = left[k], r = right[k];
            T m = (l + r) * static_cast<T>(0.35);
            m = high.Process(m, highState);
            m = low.Process(m, lowState);
            T s = side.Process(l - r, sideState);
            s = s * sGain;
            l += s;
            r -= s;
            m = m * mGain;
            l += m;
            r += m;
            left[k] = SoftClip(l);
            right[k] = SoftClip(r);
        }
        sideLowPass.state = sideState;
        middleLowPass.state = lowState;
        middleHighPass.state = highState;
    }

private:
    // First-order section, one channel, transposed direct form II.
    struct CSection
    {
        T Process(T x, T& s) const
        {
            const T y = b0 * x + s;
            s = b1 * x - a1 * y;
            return y;
        }

        T b0 = static_cast<T>(1);
        T b1 = static_cast<T>(0);
        T a1 = static_cast<T>(0);
    };

    // A first-order section and its state; each section keeps a denormal guard, as every filter
    // of the library does.
    struct CGuardedSection : CSection
    {
        CDenormalKiller guard;
        T state = static_cast<T>(0);
    };

    // y = 1.5 u - 0.5 u^3 of u = 0.65 x clamped to -1..1: 0.975 for small signals, never past 1.
    static T SoftClip(T x)
    {
        T y = x * static_cast<T>(0.65);
        if (y > static_cast<T>(1))
            y = static_cast<T>(1);
        else if (y < static_cast<T>(-1))
            y = static_cast<T>(-1);
        return y * (static_cast<T>(1.5) - static_cast<T>(0.5) * y * y);
    }

    CGuardedSection sideLowPass;
    CGuardedSection middleLowPass;
    CGuardedSection middleHighPass;

public:
    // Written directly by the owner.
    T sideGain = static_cast<T>(0);
    T middleGain = static_cast<T>(0);
};

}  // namespace TesselDSP
