// Who shows an option menu and lets the user choose: the X11 popup for windowed frames,
// a dismissing one for headless frames, a scripted one in tests.
#pragma once

#include "Platform/gui/base/GuiTypes.h"

namespace VSTGUI {

class COptionMenu;
class CMenuItem;

class IPopupDriver
{
public:
    virtual ~IPopupDriver() = default;
    // Shows `top` at anchorInFrame (the menu view's rectangle in frame coordinates) and returns
    // once the user chose (true, with the menu holding the item and its index counting
    // separators) or dismissed (false).
    virtual bool run(COptionMenu& top, const CRect& anchorInFrame, COptionMenu*& owner, long& index) = 0;
};

class CDismissPopupDriver : public IPopupDriver
{
public:
    bool run(COptionMenu&, const CRect&, COptionMenu*&, long&) override { return false; }
};

namespace detail {

// Separators, disabled items, titles and submenu holders cannot be chosen.
bool IsChoosable(const CMenuItem* item);
// Whether a popup shows a check mark at the item: each item's flag in multiple-check style,
// the current entry in check style, none otherwise.
bool IsMarkShown(const COptionMenu& menu, long index);
// menu is top or one of its submenus, at any depth.
bool MenuHolds(const COptionMenu& top, const COptionMenu* menu);

}  // namespace detail
}  // namespace VSTGUI
