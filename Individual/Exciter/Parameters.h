// VX-Exciter's parameter table, in declaration order, and its own text formatter.
#pragma once

#include <string>

#include "PlexSDK/ProductSetting.h"

constexpr int EXCITER_PARAMETER_ROWS = 11;
extern const CParameterRow EXCITER_PARAMETERS[];

namespace Decorators {

// "In" above 0.5, else "Out".
std::string _inOut2str(CBaseEffect* effect, float value);

}  // namespace Decorators
