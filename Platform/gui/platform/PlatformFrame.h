// What a frame needs of the window system; the X11 window implements it. A headless frame
// has none.
#pragma once

#include <vector>

#include "Platform/gui/base/GuiTypes.h"

namespace VSTGUI {

class CFrame;
class IPopupDriver;
class IModalWindowDriver;

// Errors of our X connections trapped so far (tests read it).
long GetX11ErrorCount();

namespace detail {

class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() = default;
    // False once the window is gone (the host destroyed its parent first).
    virtual bool isAlive() const = 0;
    // Brackets a block of window-system work (an error trap); blocks nest.
    virtual void beginWork() = 0;
    virtual void endWork() = 0;
    // Reads every pending event and hands it to the frame; never blocks.
    virtual void pumpEvents() = 0;
    // Copies these frame rectangles of the back buffer to the window.
    virtual void present(const std::vector<CRect>& rects) = 0;
    virtual void setCursor(CCursorType type) = 0;
    virtual bool queryPointer(CPoint& where, long& buttons) = 0;
    virtual void takeKeyboardFocus() = 0;
    virtual void releaseKeyboardFocus() = 0;
    virtual IPopupDriver* popupDriver() = 0;
    virtual IModalWindowDriver* modalWindowDriver() = 0;
};

// Null when there is no display or the parent is not a window (one line is logged).
IPlatformFrame* CreateX11Platform(CFrame* frame, void* parentWindow, long width, long height);

class CPlatformWork
{
public:
    explicit CPlatformWork(IPlatformFrame* platform) : platform(platform)
    {
        if (platform)
            platform->beginWork();
    }
    ~CPlatformWork()
    {
        if (platform)
            platform->endWork();
    }
    CPlatformWork(const CPlatformWork&) = delete;
    CPlatformWork& operator=(const CPlatformWork&) = delete;

private:
    IPlatformFrame* platform;
};

}  // namespace detail
}  // namespace VSTGUI
