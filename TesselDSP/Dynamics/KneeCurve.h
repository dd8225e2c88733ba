// The static curve of a downward compressor, in dB: no reduction up to the bottom of the knee, a
// quadratic over the knee, and (threshold - level) times the slope above its top. kneeSlope is
// the quadratic's factor (the slope times the knee factor). A level that is NaN gives 0.
#pragma once

#include "TesselDSP/Core/Relaxed.h"

namespace TesselDSP
{

struct CKneeCurve
{
    float kneeBottom, kneeTop, kneeSlope, slope, threshold;

    float Reduction(float level) const
    {
        float r = 0.f;
        if (level > kneeBottom)
        {
            const float d = kneeBottom - level;
            r = d * d * kneeSlope;
        }
        if (level > kneeTop)
            r = (threshold - level) * slope;
        return r;
    }
};

// The settings a compressor keeps for its curve. Also read by the dynamics view on the
// user-interface thread. Until the owner sets them: a 1:1 curve with a 6 dB knee at 0 dB.
struct CKneeSettings
{
    CRelaxed<float> slope = 0.f;
    CRelaxed<float> threshold = 0.f;
    CRelaxed<float> kneeTop = 6.f;
    CRelaxed<float> kneeBottom = -6.f;
    CRelaxed<float> kneeFactor = -0.25f / 6.f;
    CRelaxed<float> knee = 6.f;

    void UpdateThresholds()
    {
        kneeTop = threshold + knee;
        kneeBottom = threshold - knee;
    }
    // The knee's half width in dB.
    void SetKnee(float dB)
    {
        knee = dB;
        kneeFactor = -0.25f / dB;
        UpdateThresholds();
    }
    // The curve with slope s, which may stand in for the one set.
    CKneeCurve Curve(float s) const { return {kneeBottom, kneeTop, kneeFactor * s, s, threshold}; }
};

}  // namespace TesselDSP
