// VX-BusComp's parameter table, in declaration order, and its own text formatters.
#pragma once

#include <string>

#include "PlexSDK/ProductSetting.h"

constexpr int BUS_COMP_PARAMETER_ROWS = 12;
extern const CParameterRow BUS_COMP_PARAMETERS[];

namespace Decorators {

// Each shows entry 0..6 of its table by the value's whole part, or an empty text outside it.
std::string _busAttack2str(CBaseEffect* effect, float value);
std::string _busRelease2str(CBaseEffect* effect, float value);
std::string _busRatio2str(CBaseEffect* effect, float value);

}  // namespace Decorators
