/*
 * Turns an X keysym and state mask into a VstKeyCode. Modifiers map as in
 * CInputTranslator::modifiers: Control becomes MODIFIER_COMMAND and Super becomes
 * MODIFIER_CONTROL. Named keys set only a virtual key, keypad digits set both a virtual key and a
 * character, and printable Latin-1 keysyms set only the character. Any other keysym returns false,
 * with the modifiers still filled in.
 */
#include "KeyTranslation.h"

#include <X11/keysym.h>

#include "InputTranslator.h"
#include "Platform/gui/base/GuiTypes.h"

namespace VSTGUI {
namespace detail {

bool TranslateKey(unsigned long keysym, unsigned state, VstKeyCode& key)
{
    // All fields are cleared first, so a false return leaves no stale key.
    key.character = 0;
    key.virt = 0;
    key.modifier = 0;
    if (state & kXShiftMask)
        key.modifier |= MODIFIER_SHIFT;
    if (state & kXMod1Mask)
        key.modifier |= MODIFIER_ALTERNATE;
    if (state & kXControlMask)
        key.modifier |= MODIFIER_COMMAND;
    if (state & kXMod4Mask)
        key.modifier |= MODIFIER_CONTROL;

    switch (keysym)
    {
    case XK_Return:
        key.virt = VKEY_RETURN;
        return true;
    case XK_KP_Enter:
        key.virt = VKEY_ENTER;
        return true;
    case XK_Escape:
        key.virt = VKEY_ESCAPE;
        return true;
    case XK_BackSpace:
        key.virt = VKEY_BACK;
        return true;
    case XK_Delete:
    case XK_KP_Delete:
        key.virt = VKEY_DELETE;
        return true;
    case XK_Tab:
    // Shift+Tab arrives as ISO_Left_Tab; both give VKEY_TAB, and Shift stays in the modifier.
    case XK_ISO_Left_Tab:
        key.virt = VKEY_TAB;
        return true;
    case XK_Left:
    case XK_KP_Left:
        key.virt = VKEY_LEFT;
        return true;
    case XK_Right:
    case XK_KP_Right:
        key.virt = VKEY_RIGHT;
        return true;
    case XK_Up:
    case XK_KP_Up:
        key.virt = VKEY_UP;
        return true;
    case XK_Down:
    case XK_KP_Down:
        key.virt = VKEY_DOWN;
        return true;
    case XK_Home:
    case XK_KP_Home:
        key.virt = VKEY_HOME;
        return true;
    case XK_End:
    case XK_KP_End:
        key.virt = VKEY_END;
        return true;
    case XK_space:
        key.virt = VKEY_SPACE;
        key.character = ' ';
        return true;
    case XK_KP_Subtract:
        key.virt = VKEY_SUBTRACT;
        key.character = '-';
        return true;
    case XK_KP_Decimal:
        key.virt = VKEY_DECIMAL;
        key.character = '.';
        return true;
    default:
        break;
    }
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9)
    {
        // The X keypad digit keysyms are consecutive, so XK_KP_7 gives VKEY_NUMPAD0 + 7 and the
        // character '7'.
        key.virt = (unsigned char)(VKEY_NUMPAD0 + (keysym - XK_KP_0));
        key.character = (VstInt32)('0' + (keysym - XK_KP_0));
        return true;
    }
    // Printable Latin-1: the keysym is the code point.
    if ((keysym >= 0x21 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    {
        key.character = (VstInt32)keysym;
        return true;
    }
    return false;
}

}  // namespace detail
}  // namespace VSTGUI
