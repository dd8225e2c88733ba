/*
 * Helpers shared by the popup drivers: which items a user may choose, which show a check mark, and
 * whether a menu lies within a menu tree.
 */
#include "PopupDriver.h"

#include "Platform/gui/controls/OptionMenu.h"

namespace VSTGUI {
namespace detail {

bool IsChoosable(const CMenuItem* item)
{
    return item && !item->isSeparator() && item->isEnabled() && !item->isTitle() && !item->getSubmenu();
}

bool IsMarkShown(const COptionMenu& menu, long index)
{
    const CMenuItem* item = menu.getEntry(index);
    if (!item || item->isSeparator())
        return false;
    if (menu.isMultipleCheckStyle())
        return item->isChecked();
    if (menu.getStyle() & kCheckStyle)
        return index == menu.getCurrentIndex(true);
    return false;
}

namespace {
// Depth-first: true when top is menu itself or any chain of submenus below it reaches menu.
bool Holds(const COptionMenu& top, const COptionMenu* menu, int depth)
{
    if (&top == menu)
        return true;
    // Stopping past depth 32 ends the search as not found instead of recursing forever through a
    // self-holding menu.
    if (depth > 32)  // a menu that contains itself
        return false;
    for (long i = 0; i < top.getNbEntries(); ++i)
        if (const COptionMenu* sub = top.getSubMenu(i))
            if (Holds(*sub, menu, depth + 1))
                return true;
    return false;
}
}  // namespace

bool MenuHolds(const COptionMenu& top, const COptionMenu* menu)
{
    return menu && Holds(top, menu, 0);
}

}  // namespace detail
}  // namespace VSTGUI
