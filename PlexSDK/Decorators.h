// Text formatters shared by every product: effect and unscaled value in, display text out.
#pragma once

#include <string>

class CBaseEffect;

namespace Decorators {

// Entry k of a list for the value truncated to k; the empty text outside the list. Tested before
// the integer conversion, which NaN or a value beyond int would make undefined.
template <int K>
std::string ListText(const char* const (&texts)[K], float value)
{
    if (!(value > -1.f && value < float(K)))
        return std::string();
    return texts[static_cast<int>(value)];
}

std::string _onOff2str(CBaseEffect* effect, float value);
std::string _dB2str(CBaseEffect* effect, float value);
std::string _ratio2str(CBaseEffect* effect, float value);
std::string _ms2str(CBaseEffect* effect, float value);
std::string _percent2str(CBaseEffect* effect, float value);
std::string _Hz2str(CBaseEffect* effect, float value);
std::string _Q2str(CBaseEffect* effect, float value);
std::string _knee2str(CBaseEffect* effect, float value);

}  // namespace Decorators
