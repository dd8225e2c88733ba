// VX-PulseEq's parameters: the names of their indexes, which the module reads and the editor's
// controls carry as tags, and the table the effect declares, in declaration order.
#pragma once

#include <string>

#include "PlexSDK/Decorators.h"
#include "PlexSDK/ProductSetting.h"

namespace Decorators {

// Each shows the band chosen by the value's whole part, or an empty text outside the band list.
std::string _pulseHiCutFreq2str(CBaseEffect* effect, float value);
std::string _pulseHiFreq2str(CBaseEffect* effect, float value);
std::string _pulseLoFreq2str(CBaseEffect* effect, float value);
std::string _HPF2str(CBaseEffect* effect, float value);

}  // namespace Decorators

namespace PulseEq {

enum EParameter
{
    kPower = POWER_PARAMETER,  // the effect's Power
    kInput = 2,
    kOutput = 3,
    kHfCut = 4,
    kHfCutFreq = 5,
    kHfBoost = 6,
    kHfFreq = 7,
    kHfBandwidth = 8,
    kLfCut = 9,
    kLfCutFreq = 10,
    kLfBoost = 11,
    kClipper = 12,
    kHpf = 13,
    kModulePower = 14,  // the module's own Power, which fades it in and out
    kDisplayType = 15,
    kNumParameters = 16,  // N
};

// Index 1 is never declared. The amount knobs and the bandwidth have no formatter and print as
// numbers; the stepped frequencies index the module's band tables.
inline constexpr CParameterRow PARAMETERS[] = {
    {kPower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kInput, kCurveLinear, "Input", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kOutput, kCurveLinear, "Output", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kHfCut, kCurveLinear, "HF Cut", 0.f, 10.f, 0.f, nullptr},
    {kHfCutFreq, kCurveStepped, "HF Cut Freq", 0.f, 4.f, 4.f, Decorators::_pulseHiCutFreq2str},
    {kHfBoost, kCurveLinear, "HF Boost", 0.f, 10.f, 0.f, nullptr},
    {kHfFreq, kCurveStepped, "HF Freq", 0.f, 6.f, 3.f, Decorators::_pulseHiFreq2str},
    {kHfBandwidth, kCurveLinear, "HF Bandwidth", 0.f, 1.f, 0.5f, nullptr},
    {kLfCut, kCurveLinear, "LF Cut", 0.f, 10.f, 0.f, nullptr},
    {kLfCutFreq, kCurveStepped, "LF Cut Freq", 0.f, 6.f, 3.f, Decorators::_pulseLoFreq2str},
    {kLfBoost, kCurveLinear, "LF Boost", 0.f, 10.f, 0.f, nullptr},
    {kClipper, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kHpf, kCurveStepped, "HPF", 0.f, 6.f, 0.f, Decorators::_HPF2str},
    {kModulePower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kDisplayType, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr},
};

}  // namespace PulseEq
