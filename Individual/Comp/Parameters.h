// VX-Comp's parameter table, in declaration order.
#pragma once

#include "Products.h"

constexpr int COMP_PARAMETER_ROWS = 15;
extern const CParameterRow COMP_PARAMETERS[];
