// X keysyms to VstKeyCode, with the modifiers mapped as the mouse buttons are.
#pragma once

#include "Platform/vst2/AEffect.h"

namespace VSTGUI {
namespace detail {

// False for keys the library does not pass on (modifier keys alone, function keys, ...).
bool TranslateKey(unsigned long keysym, unsigned state, VstKeyCode& key);

}  // namespace detail
}  // namespace VSTGUI
