// VX-Comp's parameter table, in declaration order.
#pragma once

#include "PlexSDK/ProductSetting.h"

constexpr int COMP_PARAMETER_ROWS = 15;
extern const CParameterRow COMP_PARAMETERS[];
