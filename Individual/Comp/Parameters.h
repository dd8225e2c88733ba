// VX-Comp's parameters: the names of their indexes, which the module reads and the editor's
// controls carry as tags, and the table the effect declares, in declaration order.
#pragma once

#include "PlexSDK/Decorators.h"
#include "PlexSDK/ProductSetting.h"

namespace Comp {

enum EParameter
{
    kPower = POWER_PARAMETER,  // the effect's Power
    kInput = 2,
    kOutput = 3,
    kThreshold = 4,
    kRatio = 5,
    kRelease = 6,
    kLinRelease = 7,
    kDirect = 8,
    kFastAttack = 9,
    kScFreq = 10,
    kScSlope = 11,
    kKnee = 12,
    kClipper = 13,
    kModulePower = 14,  // the module's own Power, which fades it in and out
    kDisplayType = 15,
    kNumParameters = 16,  // N
};

// Index 1 is never declared. Threshold's minimum lies above its maximum: it runs from 10 to -20.
inline constexpr CParameterRow PARAMETERS[] = {
    {kPower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kInput, kCurveLinear, "Input", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kOutput, kCurveLinear, "Output", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kThreshold, kCurveLinear, "Threshold", 10.f, -20.f, 0.f, Decorators::_dB2str},
    {kRatio, kCurveLog, "Ratio", 1.f, 10.f, 4.f, Decorators::_ratio2str},
    {kRelease, kCurveLog, "Release", 100.f, 4000.f, 100.f, Decorators::_ms2str},
    {kLinRelease, kCurveStepped, "Lin Release", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kDirect, kCurveLinear, "Direct", 0.f, 100.f, 0.f, Decorators::_percent2str},
    {kFastAttack, kCurveStepped, "Fast Attack", 0.f, 1.f, 1.f, Decorators::_onOff2str},
    {kScFreq, kCurveOctave, "SC Freq", 20.f, 800.f, 20.f, Decorators::_Hz2str},
    {kScSlope, kCurveStepped, "SC Slope", 0.f, 4.f, 0.f, Decorators::_Q2str},
    {kKnee, kCurveStepped, "Knee", 0.f, 1.f, 1.f, Decorators::_knee2str},
    {kClipper, kCurveStepped, "Clipper", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kModulePower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kDisplayType, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr},
};

}  // namespace Comp
