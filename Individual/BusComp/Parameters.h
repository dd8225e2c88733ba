// VX-BusComp's parameters: the names of their indexes, which the module reads and the editor's
// controls carry as tags, and the table the effect declares, in declaration order.
#pragma once

#include <string>

#include "PlexSDK/Decorators.h"
#include "PlexSDK/ProductSetting.h"

namespace Decorators {

// Each shows entry 0..6 of its table by the value's whole part, or an empty text outside it.
std::string _busAttack2str(CBaseEffect* effect, float value);
std::string _busRelease2str(CBaseEffect* effect, float value);
std::string _busRatio2str(CBaseEffect* effect, float value);

}  // namespace Decorators

namespace BusComp {

enum EParameter
{
    kPower = POWER_PARAMETER,  // the effect's Power
    kInput = 2,
    kOutput = 3,
    kThreshold = 4,
    kAttack = 5,
    kRelease = 6,
    kRatio = 7,
    kScFreq = 8,
    kScSlope = 9,
    kClipper = 10,
    kModulePower = 11,  // the module's own Power, which fades it in and out
    kDisplayType = 12,
    kNumParameters = 13,  // N
};

// Index 1 is never declared. Index 11 is the module's Power, the one the top bar switches.
inline constexpr CParameterRow PARAMETERS[] = {
    {kPower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kInput, kCurveLinear, "Input", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kOutput, kCurveLinear, "Output", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kThreshold, kCurveLinear, "Threshold", -20.f, 20.f, 10.f, Decorators::_dB2str},
    {kAttack, kCurveStepped, "Attack", 0.f, 6.f, 6.f, Decorators::_busAttack2str},
    {kRelease, kCurveStepped, "Release", 0.f, 6.f, 0.f, Decorators::_busRelease2str},
    {kRatio, kCurveStepped, "Ratio", 0.f, 6.f, 3.f, Decorators::_busRatio2str},
    {kScFreq, kCurveOctave, "SC Freq", 20.f, 800.f, 20.f, Decorators::_Hz2str},
    {kScSlope, kCurveStepped, "SC Slope", 0.f, 4.f, 0.f, Decorators::_Q2str},
    {kClipper, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kModulePower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kDisplayType, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr},
};

}  // namespace BusComp
