#include "Parameters.h"


namespace Decorators {

std::string _gateExp2str(CBaseEffect*, float value)
{
    // Written as "below 0.5" so that a NaN falls on the expander side.
    return value < 0.5f ? "Gate" : "Expander";
}

}  // namespace Decorators
