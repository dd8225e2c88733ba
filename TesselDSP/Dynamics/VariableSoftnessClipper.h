// Soft clipper: unchanged up to the lower knee, a quadratic between the knees, the ceiling above
// the upper knee. The owner keeps kneeHeight = (upperKnee - lowerKnee) / 2, kneeScale =
// 1 / kneeHeight and inputScale = 1 / ceiling, which makes the curve continuous with slope 1.
#pragma once

#include <cmath>

namespace TesselDSP
{

template <typename T>
class CVariableSoftnessClipper
{
public:
    void Process(T& x) const
    {
        const T a = std::fabs(inputScale * x);
        if (a <= lowerKnee)
            return;
        const T s = x > static_cast<T>(0) ? static_cast<T>(1) : (x < static_cast<T>(0) ? static_cast<T>(-1) : static_cast<T>(0));
        if (a > upperKnee)
        {
            x = s * ceiling;
            return;
        }
        const T d = a - upperKnee;
        x = (d * d * static_cast<T>(-0.25) + kneeHeight) * (kneeScale * (s * ceiling));
    }

    // Process over n samples, each result chosen without a branch so that the loop vectorises.
    void ProcessBlock(T* x, int n) const
    {
        const T lower = lowerKnee, upper = upperKnee, scale = inputScale, height = kneeHeight;
        const T kScale = kneeScale, top = ceiling;
        for (int k = 0; k < n; ++k)
        {
            const T v = x[k];
            const T a = std::fabs(scale * v);
            const T s = v > static_cast<T>(0) ? static_cast<T>(1) : (v < static_cast<T>(0) ? static_cast<T>(-1) : static_cast<T>(0));
            const T d = a - upper;
            const T knee = (d * d * static_cast<T>(-0.25) + height) * (kScale * (s * top));
            const T clipped = a > upper ? s * top : knee;
            x[k] = a <= lower ? v : clipped;
        }
    }

    // Set directly by the owner; all 0 passes every sample unchanged.
    T upperKnee = static_cast<T>(0);
    T lowerKnee = static_cast<T>(0);
    T kneeHeight = static_cast<T>(0);
    T inputScale = static_cast<T>(0);
    T kneeScale = static_cast<T>(0);
    T ceiling = static_cast<T>(0);
};

}  // namespace TesselDSP
