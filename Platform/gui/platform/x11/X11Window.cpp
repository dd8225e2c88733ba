/*
 * Creates the frame's child window inside a host-supplied parent on a private Xlib connection,
 * then turns that connection's events into frame input records, key codes, exposed areas and focus
 * changes. Create opens the display and build makes the window, sets its XEmbed info and size
 * hints, and creates the blitter and the popup and modal drivers; on failure it logs one line and
 * returns null. beginWork and endWork nest one error trap around X calls, and onXError or
 * DestroyNotify clear alive, which most entry points check first. pumpEvents drains events in
 * batches, while waitForEvent and serveFrameWhileModal serve nested loops that run elsewhere.
 */
#include "X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <poll.h>

#include <cstdio>
#include <cstdint>

#include "Platform/gui/controls/TextEdit.h"
#include "Platform/gui/platform/InputTranslator.h"
#include "Platform/gui/platform/KeyTranslation.h"
#include "Platform/gui/view/Frame.h"
#include "X11ModalWindow.h"
#include "X11Popup.h"

namespace VSTGUI {
namespace detail {

namespace {

// Indexed directly by CCursorType value, so entry n is the shape for the cursor type whose value
// is n; setCursor rejects types outside kCursorDefault..kCursorHand before indexing, and the
// header's cursors array has the same ten slots.
const unsigned int kCursorShapes[10] = {
    XC_left_ptr,             // default
    XC_left_ptr,             // wait: the editors ask for it expecting the standard arrow
    XC_sb_h_double_arrow,    // horizontal size
    XC_sb_v_double_arrow,    // vertical size
    XC_fleur,                // size all
    XC_bottom_left_corner,   // NE-SW
    XC_bottom_right_corner,  // NW-SE
    XC_plus,                 // copy
    XC_X_cursor,             // not allowed
    XC_hand2,                // hand
};

// Coordinates are window-relative as X delivers them; the X timestamp is narrowed to unsigned long
// for the translator.
CInputRecord PointerRecord(CInputRecord::EType type, int x, int y, unsigned button, unsigned state, Time time)
{
    CInputRecord record;
    record.type = type;
    record.x = x;
    record.y = y;
    record.button = button;
    record.state = state;
    record.time = (unsigned long)time;
    return record;
}

}  // namespace

IPlatformFrame* CreateX11Platform(CFrame* frame, void* parentWindow, long width, long height)
{
    // The host passes its window id as a void pointer; it goes through uintptr_t to become an X
    // Window, and a zero id makes build fail.
    return CX11Window::Create(frame, (Window)(uintptr_t)parentWindow, width, height);
}

CX11Window* CX11Window::Create(CFrame* frame, Window parent, long width, long height)
{
    // Never XInitThreads: a plug-in cannot be the process's first Xlib caller.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "vxgui: no X display; the editor runs without a window\n");
        return nullptr;
    }
    // The constructor registers this object for the display before build runs; if build fails,
    // delete runs the destructor, which unregisters it and closes the display opened above.
    CX11Window* window = new CX11Window(frame, display);
    if (!window->build(parent, width, height))
    {
        std::fprintf(stderr, "vxgui: 0x%lx is not a window; the editor runs without a window\n",
                     (unsigned long)parent);
        delete window;
        return nullptr;
    }
    return window;
}

CX11Window::CX11Window(CFrame* frame, Display* display) : owner(frame), dpy(display)
{
    RegisterX11Connection(dpy, this);
}

bool CX11Window::build(Window parent, long width, long height)
{
    // The scoped trap covers every call in build; a bad parent id makes XGetWindowAttributes fail,
    // so build returns false before creating anything.
    CX11ErrorTrap scope(dpy);
    XWindowAttributes parentAttributes;
    if (!parent || !XGetWindowAttributes(dpy, parent, &parentAttributes))
        return false;
    const int screen = DefaultScreen(dpy);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // no flicker: we paint everything
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(dpy, screen);  // needed when the parent has another depth
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            StructureNotifyMask | FocusChangeMask;
    // Zero or negative sizes become 1 because X rejects zero-sized windows; the blitter and size
    // hints use the same clamped values.
    const unsigned w = width > 0 ? (unsigned)width : 1, h = height > 0 ? (unsigned)height : 1;
    win = XCreateWindow(dpy, parent, 0, 0, w, h, 0, DefaultDepth(dpy, screen), InputOutput,
                        DefaultVisual(dpy, screen), CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask,
                        &attributes);
    // XSync makes the server process the create request before the code relies on win.
    XSync(dpy, False);
    if (!win)
        return false;
    alive = true;

    const Atom xembed = XInternAtom(dpy, "_XEMBED_INFO", False);
    const long info[2] = {0, 1};  // version 0, mapped
    XChangeProperty(dpy, win, xembed, xembed, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(info),
                    2);
    if (XSizeHints* hints = XAllocSizeHints())
    {
        // Some hosts read the child's size here.
        hints->flags = PSize | PMinSize | PMaxSize | PBaseSize;
        hints->width = hints->min_width = hints->max_width = hints->base_width = (int)w;
        hints->height = hints->min_height = hints->max_height = hints->base_height = (int)h;
        XSetWMNormalHints(dpy, win, hints);
        XFree(hints);
    }
    XMapWindow(dpy, win);
    blitter.reset(new CX11Blitter(dpy, win, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), (int)w, (int)h));
    XFlush(dpy);
    popup.reset(new CX11PopupDriver(*this));
    modal.reset(new CX11ModalWindowDriver(*this));
    // If onXError ran for win during the calls above, alive is false here and Create discards the
    // window.
    return alive;
}

CX11Window::~CX11Window()
{
    {
        CX11ErrorTrap scope(dpy);
        // Order matters: the drivers go first while the window and connection still exist, then
        // focus is handed back, cursors freed, blitter dropped and window destroyed, all under one
        // trap; the work trap and registration go before the display is closed last.
        popup.reset();
        modal.reset();
        releaseKeyboardFocus();
        for (Cursor& cursor : cursors)
            if (cursor)
            {
                XFreeCursor(dpy, cursor);
                cursor = 0;
            }
        blitter.reset();
        // A window already reported gone is not destroyed a second time.
        if (alive && win)
            XDestroyWindow(dpy, win);
        alive = false;
    }
    trap.reset();
    UnregisterX11Connection(dpy);
    XCloseDisplay(dpy);
}

void CX11Window::onXError(const XErrorEvent& error)
{
    // Only errors naming this window mark it gone; errors about other resources change nothing
    // here.
    if ((error.error_code == BadWindow || error.error_code == BadDrawable) && error.resourceid == win)
        alive = false;
}

void CX11Window::beginWork()
{
    // Nested begin/end pairs share one trap: the first begin installs it and the last end removes
    // it. Example: begin, begin, end leaves workDepth at 1 and the trap in place.
    if (workDepth++ == 0)
        trap.reset(new CX11ErrorTrap(dpy));
}

void CX11Window::endWork()
{
    // An end with no matching begin does nothing, so workDepth never goes negative.
    if (workDepth > 0 && --workDepth == 0)
        trap.reset();
}

void CX11Window::pumpEvents()
{
    if (!alive)
        return;
    // Events are collected first so each motion can be compared with the one after it. Example:
    // Motion, Motion, Press, Motion delivers the second motion, the press, then the last motion.
    std::vector<XEvent> events;
    while (XPending(dpy) > 0)
    {
        XEvent event;
        XNextEvent(dpy, &event);
        events.push_back(event);
    }
    // A motion directly followed by another is stale; nothing else is dropped or reordered.
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (events[i].type == MotionNotify && i + 1 < events.size() && events[i + 1].type == MotionNotify)
            continue;
        handleFrameEvent(events[i]);
        // Once a handler marks the window gone, the rest of the batch is discarded.
        if (!alive)
            break;
    }
}

void CX11Window::handleFrameEvent(const XEvent& event)
{
    // Expose, FocusOut and DestroyNotify are checked against win; pointer and key events are
    // forwarded as they come.
    CInputTranslator& input = owner->getPlatformInput();
    switch (event.type)
    {
    case Expose:
        if (event.xexpose.window == win)
            owner->exposed(CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                                 event.xexpose.y + event.xexpose.height));
        break;
    case ButtonPress:
        input.handle(PointerRecord(CInputRecord::kPress, event.xbutton.x, event.xbutton.y, event.xbutton.button,
                                   event.xbutton.state, event.xbutton.time));
        break;
    case ButtonRelease:
        input.handle(PointerRecord(CInputRecord::kRelease, event.xbutton.x, event.xbutton.y, event.xbutton.button,
                                   event.xbutton.state, event.xbutton.time));
        break;
    case MotionNotify:
        input.handle(PointerRecord(CInputRecord::kMotion, event.xmotion.x, event.xmotion.y, 0, event.xmotion.state,
                                   event.xmotion.time));
        break;
    case EnterNotify:
        // Crossings caused by grabs are ignored so that a popup's pointer grab does not look like
        // the pointer leaving or entering the frame.
        if (event.xcrossing.mode == NotifyNormal)
            input.handle(PointerRecord(CInputRecord::kEnter, event.xcrossing.x, event.xcrossing.y, 0,
                                       event.xcrossing.state, event.xcrossing.time));
        break;
    case LeaveNotify:
        if (event.xcrossing.mode == NotifyNormal)
            input.handle(PointerRecord(CInputRecord::kLeave, event.xcrossing.x, event.xcrossing.y, 0,
                                       event.xcrossing.state, event.xcrossing.time));
        break;
    case KeyPress:
    case KeyRelease:
    {
        // XLookupString takes a non-const event, hence the copy; only the keysym is used, and keys
        // TranslateKey rejects are dropped.
        XKeyEvent copy = event.xkey;
        char text[16];
        KeySym keysym = NoSymbol;
        XLookupString(&copy, text, sizeof(text), &keysym, nullptr);
        VstKeyCode key;
        if (TranslateKey((unsigned long)keysym, event.xkey.state, key))
        {
            if (event.type == KeyPress)
                owner->onKeyDown(key);
            else
                owner->onKeyUp(key);
        }
        break;
    }
    case FocusOut:
        // Our own grabs move the focus too; only a real focus change ends text editing.
        if (event.xfocus.window == win && event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyInferior &&
            event.xfocus.detail != NotifyPointer && holdsFocus)
        {
            // Cleared first so a later releaseKeyboardFocus does not try to restore focus the
            // frame no longer has.
            holdsFocus = false;
            if (CTextEdit* edit = owner->getActiveTextEdit())
                edit->looseFocus();
        }
        break;
    case DestroyNotify:
        if (event.xdestroywindow.window == win)
            alive = false;
        break;
    default:
        break;
    }
}

bool CX11Window::waitForEvent(XEvent& event)
{
    const int fd = ConnectionNumber(dpy);
    // Events Xlib already queued are taken before polling, since poll only sees unread socket
    // data; the flush sends queued requests before sleeping, and the 250 ms timeout rechecks
    // alive, which onXError can clear.
    while (alive)
    {
        if (XPending(dpy) > 0)
        {
            XNextEvent(dpy, &event);
            return true;
        }
        XFlush(dpy);
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, 250);
    }
    return false;
}

bool CX11Window::serveFrameWhileModal(const XEvent& event)
{
    // Expose queues the area and paintAndPresent copies it from the back buffer at once, because
    // the frame's own loop is not running.
    if (event.type == Expose && event.xexpose.window == win)
    {
        // The frame paints nothing new meanwhile.
        owner->exposed(CRect(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                             event.xexpose.y + event.xexpose.height));
        owner->paintAndPresent();
        return true;
    }
    if (event.type == DestroyNotify && event.xdestroywindow.window == win)
    {
        alive = false;
        return true;
    }
    return false;
}

void CX11Window::present(const std::vector<CRect>& rects)
{
    // A dead window, a missing blitter or an empty list returns before touching the connection.
    if (!alive || !blitter || rects.empty())
        return;
    blitter->copy(owner->getBackBuffer(), rects);
    XFlush(dpy);
}

void CX11Window::setCursor(CCursorType type)
{
    if (!alive || type < kCursorDefault || type > kCursorHand)
        return;
    CPlatformWork work(this);
    Cursor& cursor = cursors[type];
    // Each font cursor is created on first use and cached per type; the destructor frees the
    // cache.
    if (!cursor)
        cursor = XCreateFontCursor(dpy, kCursorShapes[type]);
    XDefineCursor(dpy, win, cursor);
    XFlush(dpy);
}

bool CX11Window::queryPointer(CPoint& where, long& buttons)
{
    if (!alive)
        return false;
    CPlatformWork work(this);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned mask = 0;
    if (!XQueryPointer(dpy, win, &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;
    where(x, y);
    // Both the held buttons and the modifier flags come from the same mask reported by the server.
    buttons = CInputTranslator::heldButtons(mask) | CInputTranslator::modifiers(mask);
    return true;
}

void CX11Window::takeKeyboardFocus()
{
    if (!alive || holdsFocus)
        return;
    CPlatformWork work(this);
    int revert = 0;
    Window current = 0;
    XGetInputFocus(dpy, &current, &revert);
    // The frame's own window is never remembered, so release cannot hand focus back to it.
    previousFocus = current == win ? 0 : current;
    XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    holdsFocus = true;
}

void CX11Window::releaseKeyboardFocus()
{
    if (!holdsFocus)
        return;
    // Cleared even when the window is gone, so a second call returns at once.
    holdsFocus = false;
    if (!alive)
        return;
    CPlatformWork work(this);
    int revert = 0;
    Window current = 0;
    XGetInputFocus(dpy, &current, &revert);
    // Give it back only if we still have it.
    if (current == win && previousFocus > PointerRoot)
        XSetInputFocus(dpy, previousFocus, RevertToParent, CurrentTime);
    previousFocus = 0;
}

IPopupDriver* CX11Window::popupDriver()
{
    // The window owns both drivers; the pointers stay valid until it is destroyed.
    return popup.get();
}

IModalWindowDriver* CX11Window::modalWindowDriver()
{
    return modal.get();
}

}  // namespace detail
}  // namespace VSTGUI
