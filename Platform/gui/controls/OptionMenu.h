// Popup menus: entries (items, separators, submenus) numbered from 0 counting separators,
// run modally from takeFocus through the frame's popup driver.
#pragma once

#include <string>
#include <vector>

#include "ParamDisplay.h"

namespace VSTGUI {

class COptionMenu;

// A menu entry: a title, an optional key equivalent, an icon, a submenu pointer and a flag word
// that can mark it disabled, a title, checked or a separator.
class CMenuItem : public CBaseObject
{
public:
    // The flags are single bits, so they combine in one value; kDisabled | kChecked is 5, and then
    // isEnabled() returns false while isChecked() returns true.
    enum Flags
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    CMenuItem(const char* title, long flags = kNoFlags, const char* keycode = 0, long keyModifiers = 0,
              CBitmap* icon = 0);
    CMenuItem(const char* title, COptionMenu* submenu, CBitmap* icon = 0);
    CMenuItem(const CMenuItem& item);
    ~CMenuItem() override;

    virtual void setTitle(const char* title);
    virtual void setSubmenu(COptionMenu* submenu);
    virtual void setKey(const char* keycode, long keyModifiers = 0);
    virtual void setEnabled(bool state = true);
    virtual void setChecked(bool state = true);
    virtual void setIsTitle(bool state = true);
    virtual void setIsSeparator(bool state = true);
    virtual void setIcon(CBitmap* icon);

    // Each query tests one bit of flags on its own, so the states are independent; a separator can
    // still carry kChecked, for example.
    bool isEnabled() const { return !(flags & kDisabled); }
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    // These point into the stored std::string, so they stay valid only until the matching setter
    // changes it or the item is destroyed.
    const char* getTitle() const { return title.c_str(); }
    COptionMenu* getSubmenu() const { return submenu; }
    const char* getKeycode() const { return keycode.c_str(); }
    long getKeyModifiers() const { return keyModifiers; }
    CBitmap* getIcon() const { return icon; }
    long getFlags() const { return flags; }

    // Not owned; null by default; copied with the item.
    void setUserData(void* data) { userData = data; }
    void* getUserData() const { return userData; }

protected:
    std::string title;
    std::string keycode;
    // Null when the entry opens no submenu; getSubmenu returns it as stored.
    COptionMenu* submenu = nullptr;
    CBitmap* icon = nullptr;
    long flags = kNoFlags;
    long keyModifiers = 0;
    void* userData = nullptr;
};

// A popup control built on the parameter display; it keeps its entries in items and records the
// current entry and the last choice.
class COptionMenu : public CParamDisplay
{
public:
    COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = 0,
                CBitmap* bgWhenClick = 0, const long style = 0);
    COptionMenu(const COptionMenu& other);
    ~COptionMenu() override;

    // "-" appends a separator (index ignored).
    virtual CMenuItem* addEntry(const char* title, long index = -1, long itemFlags = CMenuItem::kNoFlags);
    virtual CMenuItem* addEntry(COptionMenu* submenu, const char* title);
    // Takes over the item's reference.
    virtual CMenuItem* addEntry(CMenuItem* item, long index = -1);
    virtual CMenuItem* addSeparator(long index = -1);
    virtual CMenuItem* getCurrent() const;
    // The defaults differ from setCurrent: this one skips separators unless asked to count them,
    // while setCurrent counts them unless told not to. Pass the flag explicitly when feeding one
    // method's result to the other.
    virtual long getCurrentIndex(bool countSeparator = false) const;
    virtual bool setCurrent(long index, bool countSeparator = true);
    virtual CMenuItem* getEntry(long index) const;
    // Counts every entry, separators included.
    virtual long getNbEntries() const { return (long)items.size(); }
    COptionMenu* getSubMenu(long index) const;
    virtual bool removeEntry(long index);
    virtual bool removeAllEntry();
    virtual bool checkEntry(long index, bool state);
    virtual bool checkEntryAlone(long index);
    virtual bool isCheckEntry(long index) const;
    // Stays -1 until a popup ends in a choice.
    long getLastResult() const { return lastResult; }
    COptionMenu* getLastItemMenu(long& indexInMenu) const;
    void setValue(float val) override;

    virtual void setBgWhenClick(CBitmap* bitmap);
    CBitmap* getBgWhenClick() const { return bgWhenClick; }
    // Bit 0x0001 of the style: every item shows and toggles its own check mark.
    bool isMultipleCheckStyle() const { return (style & (kMultipleCheckStyle & ~kCheckStyle)) != 0; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    // Runs the popup and returns only after a choice or a dismissal, with the choice applied.
    void takeFocus() override;
    void looseFocus() override;

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new COptionMenu(*this); }

protected:
    // Entries in menu order, starting at index 0; a separator takes an index like any other item.
    std::vector<CMenuItem*> items;
    CBitmap* bgWhenClick = nullptr;
    // -1 until an entry is made current.
    long currentIndex = -1;
    long lastResult = -1;
    COptionMenu* lastMenu = nullptr;
};

}  // namespace VSTGUI
