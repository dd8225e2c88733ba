// Gain stage that reaches each new gain by a linear ramp of N samples (N = 0: at once), so a
// gain change never clicks.
#pragma once

#include <cmath>
#include <limits>

#include "Util.h"

namespace TesselDSP
{

template <typename T, int N>
class CGain
{
public:
    void SetGain(T dB)
    {
        // Owners set the gain every sub-block; the conversion of an unchanged value is kept.
        if (!(dB == targetDb))
        {
            targetDb = dB;
            targetGain = DbToGain<T>(dB);
        }
        const T target = targetGain;
        if constexpr (N > 0)
        {
            step = (target - current) * (static_cast<T>(1) / static_cast<T>(N));
            settled = step == static_cast<T>(0);
            lowerBound = target - std::fabs(step);
            upperBound = target + std::fabs(step);
        }
        else
        {
            current = target;
        }
    }

    void ProcessStereo(T& left, T& right)
    {
        if constexpr (N > 0)
        {
            if (!settled)
            {
                current += step;
                // The ramp stops within one step of the target; the gain is not snapped to it.
                settled = lowerBound < current && current < upperBound;
            }
        }
        left = static_cast<T>(static_cast<double>(left) * static_cast<double>(current));
        right = static_cast<T>(static_cast<double>(right) * static_cast<double>(current));
    }

    // ProcessStereo over n samples in turn, the ramp held in registers; a settled gain is a plain
    // product over the block.
    void ProcessBlock(T* left, T* right, int n)
    {
        int k = 0;
        if constexpr (N > 0)
        {
            T g = current;
            bool done = settled;
            for (; k < n && !done; ++k)
            {
                g += step;
                done = lowerBound < g && g < upperBound;
                left[k] = static_cast<T>(static_cast<double>(left[k]) * static_cast<double>(g));
                right[k] = static_cast<T>(static_cast<double>(right[k]) * static_cast<double>(g));
            }
            current = g;
            settled = done;
        }
        const double g = static_cast<double>(current);
        for (; k < n; ++k)
        {
            left[k] = static_cast<T>(static_cast<double>(left[k]) * g);
            right[k] = static_cast<T>(static_cast<double>(right[k]) * g);
        }
    }

    // Jumps to the target.
    void Reset()
    {
        current = (lowerBound + upperBound) * static_cast<T>(0.5);
        settled = true;
    }

    T GetCurrentGain() const { return current; }
    bool IsSettled() const { return settled; }
    // Whether the gain stays where it is, sample after sample and through another SetGain of the
    // same value: settled (SetGain then finds no step), or a ramp whose step no longer moves it.
    bool IsConstant() const { return settled || current + step == current; }

private:
    T current = static_cast<T>(1);
    T step = static_cast<T>(0);
    T lowerBound = static_cast<T>(1);
    T upperBound = static_cast<T>(1);
    bool settled = true;
    // The last gain asked for and its linear value; none at first.
    T targetDb = std::numeric_limits<T>::quiet_NaN();
    T targetGain = static_cast<T>(1);
};

}  // namespace TesselDSP
