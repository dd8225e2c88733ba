// VX-Gate's parameters: the names of their indexes, which the module reads and the editor's
// controls carry as tags, and the table the effect declares, in declaration order.
#pragma once

#include <string>

#include "PlexSDK/Decorators.h"
#include "PlexSDK/ProductSetting.h"

namespace Decorators {

// "Gate" below 0.5, else "Expander".
std::string _gateExp2str(CBaseEffect* effect, float value);

}  // namespace Decorators

namespace Gate {

enum EParameter
{
    kPower = POWER_PARAMETER,  // the effect's Power
    kInput = 2,
    kOutput = 3,
    kThreshold = 4,
    kHold = 5,
    kRelease = 6,
    kRange = 7,
    kFastAttack = 8,
    kMode = 9,
    kScHpf = 10,
    kScHpfSlope = 11,
    kScLpf = 12,
    kScLpfSlope = 13,
    kScListen = 14,
    kClipper = 15,
    kModulePower = 16,  // the module's own Power, which fades it in and out
    kDisplayType = 17,
    kNumParameters = 18,  // N
};

// Index 1 is never declared. Display Type has no text formatter: its value prints as a number.
inline constexpr CParameterRow PARAMETERS[] = {
    {kPower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kInput, kCurveLinear, "Input", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kOutput, kCurveLinear, "Output", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kThreshold, kCurveLinear, "Threshold", -30.f, 10.f, 0.f, Decorators::_dB2str},
    {kHold, kCurveLog, "Hold", 0.f, 4000.f, 0.f, Decorators::_ms2str},
    {kRelease, kCurveLog, "Release", 100.f, 4000.f, 624.f, Decorators::_ms2str},
    {kRange, kCurveLinear, "Range", 0.f, 40.f, 40.f, Decorators::_dB2str},
    {kFastAttack, kCurveStepped, "Fast Attack", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kMode, kCurveStepped, "Mode", 0.f, 1.f, 0.f, Decorators::_gateExp2str},
    {kScHpf, kCurveOctave, "SC HPF", 20.f, 22000.f, 20.f, Decorators::_Hz2str},
    {kScHpfSlope, kCurveStepped, "SC HPF Slope", 0.f, 4.f, 0.f, Decorators::_Q2str},
    {kScLpf, kCurveOctave, "SC LPF", 20.f, 22000.f, 22000.f, Decorators::_Hz2str},
    {kScLpfSlope, kCurveStepped, "SC LPF Slope", 0.f, 4.f, 0.f, Decorators::_Q2str},
    {kScListen, kCurveStepped, "SC Listen", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kClipper, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kModulePower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kDisplayType, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr},
};

}  // namespace Gate
