// The frame's X11 child window: created in the host's window, events read and the back buffer
// presented only from the editor's opcodes, on the frame's own connection.
#pragma once

#include <X11/Xlib.h>
#include <cairo/cairo.h>

#include <memory>
#include <vector>

#include "Platform/gui/platform/PlatformFrame.h"
#include "X11Blit.h"
#include "X11ErrorTrap.h"

namespace VSTGUI {

class CFrame;

namespace detail {

class CX11PopupDriver;
class CX11ModalWindowDriver;

class CX11Window : public IPlatformFrame, public IX11ErrorSink
{
public:
    // Null (one line logged) without a display or when the parent is not a window.
    static CX11Window* Create(CFrame* frame, Window parent, long width, long height);
    ~CX11Window() override;

    bool isAlive() const override { return alive; }
    void beginWork() override;
    void endWork() override;
    void pumpEvents() override;
    void present(const std::vector<CRect>& rects) override;
    void setCursor(CCursorType type) override;
    bool queryPointer(CPoint& where, long& buttons) override;
    void takeKeyboardFocus() override;
    void releaseKeyboardFocus() override;
    IPopupDriver* popupDriver() override;
    IModalWindowDriver* modalWindowDriver() override;
    void onXError(const XErrorEvent& error) override;

    Display* display() const { return dpy; }
    Window window() const { return win; }
    CFrame* frame() const { return owner; }
    // Marks the window gone after its DestroyNotify.
    void windowDestroyed() { alive = false; }
    // The popup loop hands the frame window's events it does not eat back here.
    void handleFrameEvent(const XEvent& event);
    // Nested loops (popups, dialogs): waits for the connection's next event; false once the
    // window is gone.
    bool waitForEvent(XEvent& event);
    // Nested loops: serves the frame window's Expose from the back buffer and notes its
    // destruction; true when the event was one of those.
    bool serveFrameWhileModal(const XEvent& event);

private:
    CX11Window(CFrame* frame, Display* display);
    bool build(Window parent, long width, long height);

    CFrame* owner;
    Display* dpy;
    Window win = 0;
    bool alive = false;
    int workDepth = 0;
    std::unique_ptr<CX11ErrorTrap> trap;
    std::unique_ptr<CX11Blitter> blitter;
    Cursor cursors[10] = {};
    Window previousFocus = 0;
    bool holdsFocus = false;
    std::unique_ptr<CX11PopupDriver> popup;
    std::unique_ptr<CX11ModalWindowDriver> modal;
};

}  // namespace detail
}  // namespace VSTGUI
