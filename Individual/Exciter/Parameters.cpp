/*
 * Prints the two In/Out switches, with only values strictly above 0.5 counting as In.
 */
#include "Parameters.h"


namespace Decorators {

std::string _inOut2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "In" : "Out";
}

}  // namespace Decorators
