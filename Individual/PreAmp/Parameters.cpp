#include "Parameters.h"

#include <cstdio>

#include "PlexSDK/Decorators.h"

namespace Decorators {

namespace {
constexpr int kTextSize = 255;
}

std::string _preAmp_PrePost_2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "Out" : "In";
}

std::string _inverted2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "Inverted" : "Normal";
}

std::string _drive2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    if (value >= 1.f)
        snprintf(text, sizeof(text), "%.f %%", value);
    else
        snprintf(text, sizeof(text), "Off");
    return text;
}

std::string dB2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    if (value == 0.f)
        snprintf(text, sizeof(text), "0.00dB");
    else if (value > 0.f)
        snprintf(text, sizeof(text), "+%.2fdB", value);
    else
        snprintf(text, sizeof(text), "%.2fdB", value);
    return text;
}

}  // namespace Decorators

using namespace Decorators;

// Declared in index order; index 0 is the only Power. VU In/Out and VU Calibration are read by
// the editor alone.
const CParameterRow PREAMP_PARAMETERS[] = {
    {0, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {1, kCurveStepped, "VU In/Out", 0.f, 1.f, 0.f, _preAmp_PrePost_2str, 50.f, 1.f},
    {2, kCurveStepped, "Mono", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {3, kCurveStepped, "Phase", 0.f, 1.f, 0.f, _inverted2str, 50.f, 1.f},
    {4, kCurveLinear, "Input Pad", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {5, kCurveLinear, "Tube Drive", 0.f, 100.f, 0.f, _drive2str, 50.f, 1.f},
    {6, kCurveLinear, "Output", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {7, kCurveStepped, "Clipper", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {8, kCurveStepped, "Tube Bias", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {9, kCurveStepped, "Fat Mode", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {10, kCurveStepped, "VU Calibration", -24.f, -6.f, -18.f, dB2str, 50.f, 1.f},
};
static_assert(sizeof(PREAMP_PARAMETERS) / sizeof(PREAMP_PARAMETERS[0]) == PREAMP_PARAMETER_ROWS);
