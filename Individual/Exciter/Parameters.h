// VX-Exciter's parameters: the names of their indexes, which the module reads and the editor's
// controls carry as tags, and the table the effect declares, in declaration order.
#pragma once

#include <string>

#include "PlexSDK/Decorators.h"
#include "PlexSDK/ProductSetting.h"

namespace Decorators {

// "In" above 0.5, else "Out".
std::string _inOut2str(CBaseEffect* effect, float value);

}  // namespace Decorators

namespace Exciter {

enum EParameter
{
    kPower = POWER_PARAMETER,  // the effect's Power
    kInput = 2,
    kOutput = 3,
    kStereoWidth = 4,
    kStereoWidthInOut = 5,
    kExciterInOut = 6,
    kClarity = 7,
    kDiffuse = 8,
    kFullness = 9,
    kClipper = 10,
    kDisplayType = 11,
    kNumParameters = 12,  // N
};

// Index 1 is never declared and there is no module Power: the two In/Out switches decide.
// "Exciter In/Out" (6) is declared after index 10, and that order is kept.
inline constexpr CParameterRow PARAMETERS[] = {
    {kPower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kInput, kCurveLinear, "Input", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kOutput, kCurveLinear, "Output", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kStereoWidth, kCurveLinear, "Stereo Width", 0.f, 200.f, 0.f, Decorators::_percent2str},
    {kStereoWidthInOut, kCurveStepped, "Stereo Width In/Out", 0.f, 1.f, 0.f, Decorators::_inOut2str},
    {kClarity, kCurveLinear, "Exciter Clarity", 0.f, 10.f, 0.f, nullptr},
    {kDiffuse, kCurveLinear, "Exciter Diffuse", 0.f, 10.f, 0.f, nullptr},
    {kFullness, kCurveLinear, "Exciter Fullness", 0.f, 10.f, 0.f, nullptr},
    {kClipper, kCurveStepped, "Exciter Clipper", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kExciterInOut, kCurveStepped, "Exciter In/Out", 0.f, 1.f, 0.f, Decorators::_inOut2str},
    {kDisplayType, kCurveStepped, "Display Type", 0.f, 3.f, 1.f, nullptr},
};

}  // namespace Exciter
