// Text formatters shared by every product: effect and unscaled value in, display text out.
#pragma once

#include <string>

class CBaseEffect;

namespace Decorators {

std::string _onOff2str(CBaseEffect* effect, float value);
std::string _dB2str(CBaseEffect* effect, float value);
std::string _ratio2str(CBaseEffect* effect, float value);
std::string _ms2str(CBaseEffect* effect, float value);
std::string _percent2str(CBaseEffect* effect, float value);
std::string _Hz2str(CBaseEffect* effect, float value);
std::string _Q2str(CBaseEffect* effect, float value);
std::string _knee2str(CBaseEffect* effect, float value);

}  // namespace Decorators
