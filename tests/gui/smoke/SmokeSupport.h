// What the smoke host's rounds share: checks that print one line per failure, idling a host's
// editor, the host's top-level window, pointer and key events through XTest, pixels read back.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/gui/vstgui.h"
#include "tools/vsthost/EditorSession.h"
#include "tools/vsthost/VstHost.h"

namespace smoke {

inline int g_failures = 0;
inline int g_hostXErrors = 0;

inline int CountHostErrors(Display*, XErrorEvent*)
{
    ++g_hostXErrors;
    return 0;
}

inline void Check(bool ok, const std::string& what)
{
    if (!ok)
    {
        ++g_failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Idles the editor until done() holds or about two seconds pass.
inline bool IdleUntil(CVstHost& host, const std::function<bool()>& done)
{
    for (int i = 0; i < 400; ++i)
    {
        host.Dispatch(effEditIdle);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

inline void IdleFor(CVstHost& host, int passes)
{
    for (int i = 0; i < passes; ++i)
    {
        host.Dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline Window MakeHostWindow(Display* dpy, int width, int height)
{
    const int screen = DefaultScreen(dpy);
    Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 20, 20, (unsigned)width, (unsigned)height, 0,
                                        BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    MapWindowAndWait(dpy, window);
    return window;
}

inline Window FirstChild(Display* dpy, Window parent)
{
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window child = 0;
    if (XQueryTree(dpy, parent, &root, &up, &children, &count) && count > 0)
        child = children[0];
    if (children)
        XFree(children);
    return child;
}

// Pixels of the child window that differ from the frame's back buffer.
inline long DifferingPixels(Display* dpy, Window child, VSTGUI::CFrame* frame)
{
    cairo_surface_t* back = frame->getBackBuffer();
    cairo_surface_flush(back);
    const int width = cairo_image_surface_get_width(back), height = cairo_image_surface_get_height(back);
    XImage* image = XGetImage(dpy, child, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    const unsigned char* data = cairo_image_surface_get_data(back);
    const int stride = cairo_image_surface_get_stride(back);
    long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t expected = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
            const uint32_t actual = (uint32_t)XGetPixel(image, x, y) & 0xFFFFFF;
            differing += expected != actual;
        }
    XDestroyImage(image);
    return differing;
}

// A pixel of the child window, 0x00RRGGBB.
inline uint32_t WindowPixel(Display* dpy, Window child, int x, int y)
{
    XImage* image = XGetImage(dpy, child, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFu;
    const uint32_t pixel = (uint32_t)XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

inline void ClickAt(Display* dpy, int x, int y)
{
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
}

inline void RootPosition(Display* dpy, Window child, int x, int y, int& rootX, int& rootY)
{
    Window unused = 0;
    XTranslateCoordinates(dpy, child, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &unused);
}

inline void TypeKey(Display* dpy, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

// The mapped override-redirect windows (popup panels) on the screen.
inline std::vector<XWindowAttributes> Panels(Display* dpy)
{
    std::vector<XWindowAttributes> panels;
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &up, &children, &count))
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, children[i], &a) && a.override_redirect && a.map_state == IsViewable)
                panels.push_back(a);
        }
    if (children)
        XFree(children);
    return panels;
}

// Presses the left button at (x, y) in root coordinates, drags 50 pixels up in ten steps with
// idles between, and releases, waiting for the host's begin-edit and end-edit.
inline void DragUp50(Display* dpy, CVstHost& host, int x, int y)
{
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    XFlush(dpy);
    IdleFor(host, 5);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XFlush(dpy);
    IdleUntil(host, [&] { return host.CountCalls(audioMasterBeginEdit) > 0; });
    for (int step = 1; step <= 10; ++step)
    {
        XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y - 5 * step, CurrentTime);
        XFlush(dpy);
        IdleFor(host, 2);
    }
    IdleFor(host, 5);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    IdleUntil(host, [&] { return host.CountCalls(audioMasterEndEdit) > 0; });
}

// In a child process with its own connection: waits for a popup panel to appear, lets `act` play
// the user on it, and exits 0 (2 when no panel came). The parent gets the child's id at once.
inline pid_t WhenPopupOpens(const std::function<void(Display*, const XWindowAttributes&)>& act)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    Display* own = XOpenDisplay(nullptr);
    int status = 2;
    for (int i = 0; own && i < 500; ++i)
    {
        const std::vector<XWindowAttributes> panels = Panels(own);
        if (!panels.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            act(own, panels[0]);
            status = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (own)
        XCloseDisplay(own);
    _exit(status);
}

// Rounds, each with its own host and window.
void RoundWithFrameworkEditor(Display* dpy);
void RoundWithProductEditors(Display* dpy);

}  // namespace smoke
