// The static curve of a downward compressor, in dB: no reduction up to the bottom of the knee, a
// quadratic over the knee, and (threshold - level) times the slope above its top. kneeSlope is
// the quadratic's factor (the slope times the knee factor). A level that is NaN gives 0.
#pragma once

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

}  // namespace TesselDSP
