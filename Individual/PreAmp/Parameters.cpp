/*
 * Texts for the preamp's own controls. Numbers are written into a 255-byte buffer.
 */
#include "Parameters.h"

#include <cstdio>


namespace Decorators {

namespace {
constexpr int kTextSize = 255;
}

std::string _preAmp_PrePost_2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "Out" : "In";
}

std::string _inverted2str(CBaseEffect*, float value)
{
    return value > 0.5f ? "Inverted" : "Normal";
}

std::string _drive2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    // %.f rounds, so 1.4 shows "1 %" and 99.6 shows "100 %", while 0.9 is still "Off".
    if (value >= 1.f)
        snprintf(text, sizeof(text), "%.f %%", value);
    else
        snprintf(text, sizeof(text), "Off");
    return text;
}

std::string dB2str(CBaseEffect*, float value)
{
    char text[kTextSize] = {};
    // Negative zero also compares equal here, so it shows "0.00dB", while 0.001 still shows
    // "+0.00dB".
    if (value == 0.f)
        snprintf(text, sizeof(text), "0.00dB");
    else if (value > 0.f)
        snprintf(text, sizeof(text), "+%.2fdB", value);
    else
        snprintf(text, sizeof(text), "%.2fdB", value);
    return text;
}

}  // namespace Decorators
