/*
 * Shows a picture in its own top-level window on the frame's X connection, blocking in a nested
 * event loop until the window is closed. run creates the dialog and marks it as a fixed-size modal
 * dialog transient for the host's top-level window. It then paints exposed areas from the picture
 * through a blitter. Each event goes first to the CX11Window's serveFrameWhileModal; of the rest,
 * Expose paints, Escape, the close button or destruction end the loop, and everything else is
 * dropped. Keyboard focus taken when the dialog maps is handed back on exit.
 */
#include "X11ModalWindow.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstring>
#include <memory>

#include "X11Blit.h"
#include "X11Window.h"

namespace VSTGUI {
namespace detail {

namespace {

// The host's top-level window that holds the frame, for the window manager's transient hint.
Window TopLevelOf(Display* dpy, Window window)
{
    // Climbs parents until reaching a window whose parent is the root; if XQueryTree fails, the
    // window reached so far is returned.
    for (;;)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (!parent || parent == root)
            return window;
        window = parent;
    }
}

void SetAtomProperty(Display* dpy, Window window, const char* name, const char* value)
{
    const Atom property = XInternAtom(dpy, name, False);
    const Atom atom = XInternAtom(dpy, value, False);
    // The value is one 32-bit atom and replaces any earlier value.
    XChangeProperty(dpy, window, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&atom),
                    1);
}

void SetTitle(Display* dpy, Window window, const char* title)
{
    // XStoreName sets the legacy WM_NAME; _NET_WM_NAME carries the same bytes as UTF-8 for window
    // managers that read it.
    XStoreName(dpy, window, title);
    XChangeProperty(dpy, window, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title), (int)std::strlen(title));
}

}  // namespace

bool CX11ModalWindowDriver::run(const char* title, cairo_surface_t* picture)
{
    // The picture's size and pixels are read as an image surface, so other surface types are
    // refused.
    if (!window.isAlive() || !picture || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    const int width = cairo_image_surface_get_width(picture);
    const int height = cairo_image_surface_get_height(picture);
    if (width <= 0 || height <= 0)
        return false;
    // Everything up to the return runs inside one bracket of platform work.
    CPlatformWork work(&window);
    Display* dpy = window.display();
    const Window frameWindow = window.window();
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);

    XSetWindowAttributes attributes{};
    // With no background, the server does not clear the window, and the picture is drawn on
    // Expose.
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(dpy, screen);
    attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    // Centred: a 400×300 picture on a 1920×1080 screen goes to (760, 390); a picture larger than
    // the screen is pinned at 0.
    const int x = (DisplayWidth(dpy, screen) - width) / 2;
    const int y = (DisplayHeight(dpy, screen) - height) / 2;
    const Window dialog =
        XCreateWindow(dpy, root, x > 0 ? x : 0, y > 0 ? y : 0, (unsigned)width, (unsigned)height, 0,
                      DefaultDepth(dpy, screen), InputOutput, DefaultVisual(dpy, screen),
                      CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    if (!dialog)
        return false;
    SetTitle(dpy, dialog, title ? title : "");
    Atom deleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    // With WM_DELETE_WINDOW, the window manager's close button sends a ClientMessage handled below
    // instead of destroying the window.
    XSetWMProtocols(dpy, dialog, &deleteWindow, 1);
    XSetTransientForHint(dpy, dialog, TopLevelOf(dpy, frameWindow));
    SetAtomProperty(dpy, dialog, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
    SetAtomProperty(dpy, dialog, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
    if (XSizeHints* hints = XAllocSizeHints())
    {
        // Fixed size, and the centred place asked for kept.
        hints->flags = PPosition | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(dpy, dialog, hints);
        XFree(hints);
    }
    std::unique_ptr<CX11Blitter> blitter(
        new CX11Blitter(dpy, dialog, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), width, height));
    // Mapped and flushed before the loop, so the MapNotify and the first Expose arrive through
    // waitForEvent.
    XMapRaised(dpy, dialog);
    XFlush(dpy);

    Window previousFocus = 0;
    bool holdsFocus = false;
    bool done = false;
    XEvent event;
    while (!done && window.waitForEvent(event))
    {
        // Events that serveFrameWhileModal takes are not looked at here.
        if (window.serveFrameWhileModal(event))
            continue;
        switch (event.type)
        {
        case MapNotify:
            // Escape needs the keyboard, also where no window manager gives it.
            if (event.xmap.window == dialog && !holdsFocus)
            {
                int revert = 0;
                // Focus is taken once per run, and the window that had it is remembered for the
                // restore below.
                XGetInputFocus(dpy, &previousFocus, &revert);
                XSetInputFocus(dpy, dialog, RevertToParent, CurrentTime);
                holdsFocus = true;
            }
            break;
        case Expose:
            if (event.xexpose.window == dialog)
                blitter->copy(picture, {CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                             event.xexpose.y + event.xexpose.height)});
            break;
        case KeyPress:
            // Keysym index 0 ignores Shift, so Shift+Escape also closes.
            if (event.xkey.window == dialog && XLookupKeysym(&event.xkey, 0) == XK_Escape)
                done = true;
            break;
        case ClientMessage:
            // The window manager's delete request carries the protocol atom in data.l[0].
            if (event.xclient.window == dialog && event.xclient.format == 32 &&
                (Atom)event.xclient.data.l[0] == deleteWindow)
                done = true;
            break;
        case DestroyNotify:
            // The loop also ends if something else destroyed the dialog.
            if (event.xdestroywindow.window == dialog)
                done = true;
            break;
        default:
            // Nothing reaches the editor while the dialog is open.
            break;
        }
    }

    if (holdsFocus)
    {
        int revert = 0;
        Window current = 0;
        XGetInputFocus(dpy, &current, &revert);
        // Focus goes back only while the dialog still has it, and only to a real window: None (0)
        // and PointerRoot (1) are both excluded.
        if (current == dialog && previousFocus > PointerRoot)
            XSetInputFocus(dpy, previousFocus, RevertToParent, CurrentTime);
    }
    // The blitter's GC or cairo surface refers to the dialog, so it is released before the window
    // is destroyed.
    blitter.reset();
    XDestroyWindow(dpy, dialog);
    // Synced so errors from the teardown arrive inside the work bracket.
    XSync(dpy, False);
    return true;
}

}  // namespace detail
}  // namespace VSTGUI
