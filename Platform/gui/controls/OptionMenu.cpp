/*
 * Implements menu items and the option menu that owns them. A CMenuItem holds a title, key, flags
 * and counted references to an optional submenu and icon. COptionMenu keeps its items in a vector,
 * takes ownership of each one added, forgets it on removal and copies items deeply. currentIndex
 * marks the current entry, and getCurrentIndex and setCurrent translate between positions that
 * count separators and positions that skip them. A click opens an edit; takeFocus then runs the
 * platform popup, applies and reports the choice, and closes the edit.
 */
#include "OptionMenu.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"
#include "Platform/gui/platform/PopupDriver.h"
#include "Platform/gui/view/Frame.h"

namespace VSTGUI {

// A null title or keycode becomes an empty string.
CMenuItem::CMenuItem(const char* title, long flags, const char* keycode, long keyModifiers, CBitmap* icon)
    : title(title ? title : ""), keycode(keycode ? keycode : ""), flags(flags), keyModifiers(keyModifiers)
{
    // Every constructor adds one to the live count and the destructor takes one away.
    detail::CountLive(detail::kLiveMenuItem, 1);
    setIcon(icon);
}

CMenuItem::CMenuItem(const char* title, COptionMenu* submenu, CBitmap* icon) : title(title ? title : "")
{
    detail::CountLive(detail::kLiveMenuItem, 1);
    setSubmenu(submenu);
    setIcon(icon);
}

// The copy shares the submenu and icon, and each gains a reference through the setters.
CMenuItem::CMenuItem(const CMenuItem& item)
    : CBaseObject(item),
      title(item.title),
      keycode(item.keycode),
      flags(item.flags),
      keyModifiers(item.keyModifiers),
      userData(item.userData)
{
    detail::CountLive(detail::kLiveMenuItem, 1);
    setSubmenu(item.submenu);
    setIcon(item.icon);
}

CMenuItem::~CMenuItem()
{
    // Clearing through the setters forgets the submenu and icon held.
    setSubmenu(nullptr);
    setIcon(nullptr);
    detail::CountLive(detail::kLiveMenuItem, -1);
}

void CMenuItem::setTitle(const char* newTitle)
{
    title = newTitle ? newTitle : "";
}

void CMenuItem::setSubmenu(COptionMenu* menu)
{
    // Remembering before forgetting keeps the menu alive when the current submenu is set again.
    if (menu)
        menu->remember();
    if (submenu)
        submenu->forget();
    submenu = menu;
}

void CMenuItem::setKey(const char* newKeycode, long modifiers)
{
    keycode = newKeycode ? newKeycode : "";
    keyModifiers = modifiers;
}

void CMenuItem::setEnabled(bool state)
{
    // Only the kDisabled bit changes; the other flags stay as they were.
    flags = state ? (flags & ~kDisabled) : (flags | kDisabled);
}

void CMenuItem::setChecked(bool state)
{
    flags = state ? (flags | kChecked) : (flags & ~kChecked);
}

void CMenuItem::setIsTitle(bool state)
{
    flags = state ? (flags | kTitle) : (flags & ~kTitle);
}

void CMenuItem::setIsSeparator(bool state)
{
    flags = state ? (flags | kSeparator) : (flags & ~kSeparator);
}

void CMenuItem::setIcon(CBitmap* newIcon)
{
    if (newIcon)
        newIcon->remember();
    if (icon)
        icon->forget();
    icon = newIcon;
}

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         CBitmap* bgWhenClick, const long style)
    : CParamDisplay(size, background, style), bgWhenClick(bgWhenClick)
{
    // Set here because the CParamDisplay base constructor takes neither.
    this->listener = listener;
    this->tag = tag;
    if (bgWhenClick)
        bgWhenClick->remember();
}

COptionMenu::COptionMenu(const COptionMenu& other)
    : CParamDisplay(other),
      bgWhenClick(other.bgWhenClick),
      currentIndex(other.currentIndex),
      lastResult(-1),
      lastMenu(nullptr)
{
    if (bgWhenClick)
        bgWhenClick->remember();
    // Each item is copied, so the copy starts with items of its own; lastResult and lastMenu start
    // empty.
    for (CMenuItem* item : other.items)
        items.push_back(new CMenuItem(*item));
}

COptionMenu::~COptionMenu()
{
    removeAllEntry();
    if (bgWhenClick)
        bgWhenClick->forget();
}

bool COptionMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "COptionMenu") == 0)
        return true;
    return CParamDisplay::isTypeOf(s);
}

void COptionMenu::setBgWhenClick(CBitmap* bitmap)
{
    if (bitmap)
        bitmap->remember();
    if (bgWhenClick)
        bgWhenClick->forget();
    bgWhenClick = bitmap;
    setDirty();
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, long index)
{
    if (!item)
        return nullptr;
    // An index out of range appends the item, and an index equal to the count also lands at the
    // end. The menu then owns the item.
    if (index < 0 || index > (long)items.size())
        items.push_back(item);
    else
        items.insert(items.begin() + index, item);
    return item;
}

CMenuItem* COptionMenu::addEntry(const char* title, long index, long itemFlags)
{
    // A title of "-" makes a separator, and itemFlags are then ignored.
    if (title && std::strcmp(title, "-") == 0)
        return addSeparator();
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const char* title)
{
    return addEntry(new CMenuItem(title, submenu));
}

CMenuItem* COptionMenu::addSeparator(long index)
{
    return addEntry(new CMenuItem("", CMenuItem::kSeparator), index);
}

CMenuItem* COptionMenu::getEntry(long index) const
{
    if (index < 0 || index >= (long)items.size())
        return nullptr;
    return items[(size_t)index];
}

CMenuItem* COptionMenu::getCurrent() const
{
    return getEntry(currentIndex);
}

long COptionMenu::getCurrentIndex(bool countSeparator) const
{
    if (countSeparator)
        return currentIndex;
    long separators = 0;
    // Counts separators up to and including the current entry. Example with [A, -, B, C] and B
    // current at 2: one separator, so 1 is returned.
    const long last = currentIndex < 0 ? (long)items.size() - 1 : currentIndex;
    for (long i = 0; i <= last && i < (long)items.size(); ++i)
        separators += items[(size_t)i]->isSeparator() ? 1 : 0;
    return currentIndex - separators;
}

bool COptionMenu::setCurrent(long index, bool countSeparator)
{
    long position = -1;
    if (countSeparator)
    {
        CMenuItem* item = getEntry(index);
        if (!item || item->isSeparator())
            return false;
        position = index;
    }
    else
    {
        // Skips separators while counting: index 1 in [A, -, B, C] finds B at position 2. An index
        // past the last item leaves position at -1 and fails.
        long counted = 0;
        for (long i = 0; i < (long)items.size(); ++i)
        {
            if (items[(size_t)i]->isSeparator())
                continue;
            if (counted++ == index)
            {
                position = i;
                break;
            }
        }
        if (position < 0)
            return false;
    }
    currentIndex = position;
    // In multiple-check style, selecting toggles the entry's check instead of setting it.
    if (isMultipleCheckStyle())
        items[(size_t)position]->setChecked(!items[(size_t)position]->isChecked());
    setDirty();
    return true;
}

COptionMenu* COptionMenu::getSubMenu(long index) const
{
    CMenuItem* item = getEntry(index);
    return item ? item->getSubmenu() : nullptr;
}

bool COptionMenu::removeEntry(long index)
{
    CMenuItem* item = getEntry(index);
    if (!item)
        return false;
    items.erase(items.begin() + index);
    item->forget();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    std::vector<CMenuItem*> old;
    // The list is emptied before any item is released.
    old.swap(items);
    for (CMenuItem* item : old)
        item->forget();
    currentIndex = -1;
    return true;
}

bool COptionMenu::checkEntry(long index, bool state)
{
    CMenuItem* item = getEntry(index);
    if (!item)
        return false;
    item->setChecked(state);
    return true;
}

bool COptionMenu::checkEntryAlone(long index)
{
    // An index out of range unchecks every entry.
    for (long i = 0; i < (long)items.size(); ++i)
        items[(size_t)i]->setChecked(i == index);
    return true;
}

bool COptionMenu::isCheckEntry(long index) const
{
    CMenuItem* item = getEntry(index);
    return item && item->isChecked();
}

COptionMenu* COptionMenu::getLastItemMenu(long& indexInMenu) const
{
    if (!lastMenu)
    {
        indexInMenu = -1;
        return nullptr;
    }
    // takeFocus stored the chosen index in the owner's value, so this reads it back.
    indexInMenu = (long)lastMenu->getValue();
    return lastMenu;
}

void COptionMenu::setValue(float val)
{
    // Negative, NaN and too-large values are ignored. Fractions truncate, so 2.7 selects entry 2
    // while value keeps 2.7.
    if (!(val >= 0.f) || (long)val >= (long)items.size())
        return;
    currentIndex = (long)val;
    if (isMultipleCheckStyle())
        items[(size_t)currentIndex]->setChecked(!items[(size_t)currentIndex]->isChecked());
    value = val;
    setDirty();
}

void COptionMenu::draw(CDrawContext* context)
{
    CMenuItem* item = getCurrent();
    CFrame* frame = getFrame();
    // The pressed background is used only while this menu holds the frame's focus, which beginEdit
    // gives it on a click.
    CBitmap* newBack = (frame && frame->getFocusView() == this) ? bgWhenClick : nullptr;
    drawText(context, item ? item->getTitle() : nullptr, newBack);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint&, const long& buttons)
{
    // Only left-button, right-button or kApple clicks open the menu.
    if (!(buttons & (kLButton | kRButton | kApple)))
        return kMouseEventNotHandled;
    // The edit opened here is closed in takeFocus.
    beginEdit();
    if (bgWhenClick)
        invalid();
    takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void COptionMenu::looseFocus()
{
    invalid();
}

void COptionMenu::takeFocus()
{
    CFrame* frame = getFrame();
    if (!frame)
        return;
    // Cleared first, so a cancelled popup leaves no result.
    lastResult = -1;
    lastMenu = nullptr;
    if (!items.empty())
    {
        // Keep the menu alive while the user chooses: a listener may remove it.
        remember();
        // Paints the frame so the pressed look shows before the popup runs.
        frame->paintAndPresent();
        CPoint topLeft(size.left, size.top);
        localToFrame(topLeft);
        // The anchor is the control's rectangle in frame coordinates.
        const CRect anchor(topLeft.h, topLeft.v, topLeft.h + size.width(), topLeft.v + size.height());
        COptionMenu* owner = nullptr;
        long index = -1;
        IPopupDriver* driver = frame->getPopupDriver();
        // A choice is taken only if the driver returns one and names an owner, the entry passes
        // detail::IsChoosable, and detail::MenuHolds accepts that owner for this menu.
        if (driver && driver->run(*this, anchor, owner, index) && owner &&
            detail::IsChoosable(owner->getEntry(index)) && detail::MenuHolds(*this, owner))
        {
            lastMenu = owner;
            lastResult = index;
            owner->setValue((float)index);
            // The listener receives the owner, which may be a submenu rather than this menu.
            if (listener)
                listener->valueChanged(owner);
        }
        // Fetched again because the listener may have detached the menu.
        frame = getFrame();
        if (frame)
            frame->setFocusView(nullptr);
        endEdit();
        forget();
        return;
    }
    // An empty menu opens no popup but still closes the edit.
    frame->setFocusView(nullptr);
    endEdit();
}

}  // namespace VSTGUI
