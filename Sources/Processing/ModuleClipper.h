#pragma once

#include "TesselDSP/Dynamics/VariableSoftnessClipper.h"

// The output clipper every product module shares: untouched up to 0.9 (after a 1.0057678 input
// scale), a quadratic knee up to 1.1, then a ceiling at about -0.05 dB.
inline void ConfigureModuleClipper(TesselDSP::CVariableSoftnessClipper<float>& clipper)
{
    clipper.upperKnee = 1.1f;
    clipper.lowerKnee = 0.9f;
    clipper.kneeHeight = 0.1f;
    clipper.inputScale = 1.005767822265625f;
    clipper.kneeScale = 10.f;
    clipper.ceiling = 0.994265258312225341796875f;
}

// Filter order of a slope step (1 to 4: 6, 12, 24, 48 dB per octave); other steps give 1.
inline int SlopeOrder(int step)
{
    static const int ORDERS[] = {1, 2, 4, 8};
    return step >= 1 && step <= 4 ? ORDERS[step - 1] : 1;
}
