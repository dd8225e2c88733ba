#include "Parameters.h"

#include "PlexSDK/Decorators.h"

namespace Decorators {

std::string _gateExp2str(CBaseEffect*, float value)
{
    // Written as "below 0.5" so that a NaN falls on the expander side.
    return value < 0.5f ? "Gate" : "Expander";
}

}  // namespace Decorators

using namespace Decorators;

// Index 1 is never declared. Display Type has no text formatter: its value prints as a number.
const CParameterRow GATE_PARAMETERS[] = {
    {0, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {2, kCurveLinear, "Input", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {3, kCurveLinear, "Output", -20.f, 20.f, 0.f, _dB2str, 50.f, 1.f},
    {4, kCurveLinear, "Threshold", -30.f, 10.f, 0.f, _dB2str, 50.f, 1.f},
    {5, kCurveLog, "Hold", 0.f, 4000.f, 0.f, _ms2str, 50.f, 1.f},
    {6, kCurveLog, "Release", 100.f, 4000.f, 624.f, _ms2str, 50.f, 1.f},
    {7, kCurveLinear, "Range", 0.f, 40.f, 40.f, _dB2str, 50.f, 1.f},
    {8, kCurveStepped, "Fast Attack", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {9, kCurveStepped, "Mode", 0.f, 1.f, 0.f, _gateExp2str, 50.f, 1.f},
    {10, kCurveOctave, "SC HPF", 20.f, 22000.f, 20.f, _Hz2str, 50.f, 1.f},
    {11, kCurveStepped, "SC HPF Slope", 0.f, 4.f, 0.f, _Q2str, 50.f, 1.f},
    {12, kCurveOctave, "SC LPF", 20.f, 22000.f, 22000.f, _Hz2str, 50.f, 1.f},
    {13, kCurveStepped, "SC LPF Slope", 0.f, 4.f, 0.f, _Q2str, 50.f, 1.f},
    {14, kCurveStepped, "SC Listen", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {15, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, _onOff2str, 50.f, 1.f},
    {16, kCurveStepped, "Power", 0.f, 1.f, 1.f, _onOff2str, 50.f, 1.f},
    {17, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr, 50.f, 1.f},
};
static_assert(sizeof(GATE_PARAMETERS) / sizeof(GATE_PARAMETERS[0]) == GATE_PARAMETER_ROWS);
