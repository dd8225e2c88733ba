// Reference counting shared by views, bitmaps, fonts, menu items and draw contexts.
#pragma once

#include "GuiTypes.h"

namespace VSTGUI {

class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : nbReference(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    // A new object has one reference, its creator's.
    virtual void remember() { ++nbReference; }
    // Deletes the object when the last reference goes.
    virtual void forget();
    long getNbReference() const { return nbReference; }

    virtual CMessageResult notify(CBaseObject* sender, const char* message);

protected:
    // Objects with static storage (the global fonts) are never deleted.
    void makePermanent() { permanent = true; }

private:
    long nbReference = 1;
    bool permanent = false;
};

// Counts of live library objects, for tests that check nothing leaks or is freed twice.
struct CLiveObjects
{
    long views;
    long bitmaps;
    long fonts;
    long menuItems;

    static CLiveObjects Now();
    bool operator==(const CLiveObjects& o) const
    {
        return views == o.views && bitmaps == o.bitmaps && fonts == o.fonts && menuItems == o.menuItems;
    }
    bool operator!=(const CLiveObjects& o) const { return !(*this == o); }
};

namespace detail {
enum ELiveKind
{
    kLiveView,
    kLiveBitmap,
    kLiveFont,
    kLiveMenuItem,
};
void CountLive(ELiveKind kind, int delta);
}  // namespace detail

}  // namespace VSTGUI
