// VX-PreAmp's parameter table, in declaration order, and its own text formatters.
#pragma once

#include <string>

#include "PlexSDK/ProductSetting.h"

constexpr int PREAMP_PARAMETER_ROWS = 11;
extern const CParameterRow PREAMP_PARAMETERS[];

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
