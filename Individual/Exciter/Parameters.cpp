#include "Parameters.h"

#include "PlexSDK/Decorators.h"

namespace Decorators {

std::string _inOut2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "In" : "Out";
}

}  // namespace Decorators

using namespace Decorators;

// Index 1 is never declared and there is no module Power: the two In/Out switches decide.
// "Exciter In/Out" (6) is declared after index 10, and that order is kept.
const CParameterRow EXCITER_PARAMETERS[] = {
    {0, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {2, kCurveLinear, "Input", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {3, kCurveLinear, "Output", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {4, kCurveLinear, "Stereo Width", 0.f, 200.f, 0.f, _percent2str, 50.f, 1.f},
    {5, kCurveStepped, "Stereo Width In/Out", 0.f, 1.f, 0.f, _inOut2str, 50.f, 1.f},
    {7, kCurveLinear, "Exciter Clarity", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {8, kCurveLinear, "Exciter Diffuse", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {9, kCurveLinear, "Exciter Fullness", 0.f, 10.f, 0.f, nullptr, 50.f, 1.f},
    {10, kCurveStepped, "Exciter Clipper", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {6, kCurveStepped, "Exciter In/Out", 0.f, 1.f, 0.f, _inOut2str, 50.f, 1.f},
    {11, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr, 50.f, 1.f},
};
static_assert(sizeof(EXCITER_PARAMETERS) / sizeof(EXCITER_PARAMETERS[0]) ==
              EXCITER_PARAMETER_ROWS);
