/*
 * Texts for the three stepped knobs, each a table of seven entries for steps 0 to 6, in the same
 * order as the knobs' labels in Layout.cpp.
 */
#include "Parameters.h"


namespace Decorators {

std::string _busAttack2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"0.1 ms", "0.3 ms", "1 ms", "2.5 ms",
                                         "5 ms",   "15 ms",  "30 ms"};
    return ListText(kTexts, value);
}

std::string _busRelease2str(CBaseEffect*, float value)
{
    // "Auto" is step 6, which the knob labels as "A".
    static const char* const kTexts[] = {"0.1 s", "0.2 s", "0.4 s", "0.8 s",
                                         "1.6 s", "2 s",   "Auto"};
    return ListText(kTexts, value);
}

std::string _busRatio2str(CBaseEffect*, float value)
{
    static const char* const kTexts[] = {"1.5:1", "2:1", "3:1", "4:1", "5:1", "8:1", "10:1"};
    return ListText(kTexts, value);
}

}  // namespace Decorators
