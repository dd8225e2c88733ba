// VX-PreAmp's parameters: the names of their indexes, which the module reads and the editor's
// controls carry as tags, and the table the effect declares, in declaration order.
#pragma once

#include <string>

#include "PlexSDK/Decorators.h"
#include "PlexSDK/ProductSetting.h"

namespace Decorators {

// VU source: "Out" above 0.5, else "In".
std::string _preAmp_PrePost_2str(CBaseEffect* effect, float value);
// "Inverted" above 0.5, else "Normal".
std::string _inverted2str(CBaseEffect* effect, float value);
// "<n> %" from 1 upward, else "Off".
std::string _drive2str(CBaseEffect* effect, float value);
// Signed, two decimals, no blank ("+3.00dB"); unlike the shared _dB2str.
std::string dB2str(CBaseEffect* effect, float value);

}  // namespace Decorators

namespace PreAmp {

enum EParameter
{
    kPower = POWER_PARAMETER,  // the effect's Power
    kVuInOut = 1,
    kMono = 2,
    kPhase = 3,
    kInputPad = 4,
    kTubeDrive = 5,
    kOutput = 6,
    kClipper = 7,
    kTubeBias = 8,
    kFatMode = 9,
    kVuCalibration = 10,
    kNumParameters = 11,  // N
};

// Declared in index order; index 0 is the only Power. VU In/Out and VU Calibration are read by
// the editor alone.
inline constexpr CParameterRow PARAMETERS[] = {
    {kPower, kCurveStepped, "Power", 0.f, 1.f, 1.f, Decorators::_onOff2str, kLocked},
    {kVuInOut, kCurveStepped, "VU In/Out", 0.f, 1.f, 0.f, Decorators::_preAmp_PrePost_2str},
    {kMono, kCurveStepped, "Mono", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kPhase, kCurveStepped, "Phase", 0.f, 1.f, 0.f, Decorators::_inverted2str},
    {kInputPad, kCurveLinear, "Input Pad", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kTubeDrive, kCurveLinear, "Tube Drive", 0.f, 100.f, 0.f, Decorators::_drive2str},
    {kOutput, kCurveLinear, "Output", -20.f, 20.f, 0.f, Decorators::_dB2str},
    {kClipper, kCurveStepped, "Clipper", 0.f, 1.f, 1.f, Decorators::_onOff2str},
    {kTubeBias, kCurveStepped, "Tube Bias", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kFatMode, kCurveStepped, "Fat Mode", 0.f, 1.f, 0.f, Decorators::_onOff2str},
    {kVuCalibration, kCurveStepped, "VU Calibration", -24.f, -6.f, -18.f, Decorators::dB2str},
};

}  // namespace PreAmp
