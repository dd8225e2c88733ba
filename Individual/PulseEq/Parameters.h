// VX-PulseEq's parameter table, in declaration order, and its own text formatters.
#pragma once

#include <string>

#include "PlexSDK/ProductSetting.h"

constexpr int PULSE_EQ_PARAMETER_ROWS = 15;
extern const CParameterRow PULSE_EQ_PARAMETERS[];

namespace Decorators {

// Each shows the band chosen by the value's whole part, or an empty text outside the band list.
std::string _pulseHiCutFreq2str(CBaseEffect* effect, float value);
std::string _pulseHiFreq2str(CBaseEffect* effect, float value);
std::string _pulseLoFreq2str(CBaseEffect* effect, float value);
std::string _HPF2str(CBaseEffect* effect, float value);

}  // namespace Decorators
