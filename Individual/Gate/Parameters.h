// VX-Gate's parameter table, in declaration order, and its own text formatter.
#pragma once

#include <string>

#include "PlexSDK/ProductSetting.h"

constexpr int GATE_PARAMETER_ROWS = 17;
extern const CParameterRow GATE_PARAMETERS[];

namespace Decorators {

// "Gate" below 0.5, else "Expander".
std::string _gateExp2str(CBaseEffect* effect, float value);

}  // namespace Decorators
