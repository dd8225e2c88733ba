// What the Xvfb tests share: the server (the host library's), a host's window and key presses.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "tools/vsthost/Xvfb.h"

namespace guitest {

using vxhost::CXvfb;
using vxhost::FindInPath;
using vxhost::WaitFor;

// Finds and starts Xvfb: empty when it runs, else why it does not (the test skips).
inline std::string StartXvfb(CXvfb& server)
{
    const std::string program = FindInPath("Xvfb");
    if (program.empty())
        return "Xvfb is not installed";
    return server.Start(program) ? std::string() : std::string("Xvfb did not start");
}

// A host's mapped top-level window on the server, on a connection of its own; both go with the
// object.
class CHostWindow
{
public:
    CHostWindow(const std::string& display, unsigned width, unsigned height, unsigned long background = 0)
        : dpy(XOpenDisplay(display.c_str()))
    {
        if (!dpy)
            return;
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 10, 10, width, height, 0, 0, background);
        XMapWindow(dpy, window);
        XSync(dpy, False);
    }
    ~CHostWindow()
    {
        if (!dpy)
            return;
        XDestroyWindow(dpy, window);
        XCloseDisplay(dpy);
    }
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    Display* dpy;
    Window window = 0;
};

// A key press sent to a window as a user's keyboard would send it, then a moment for the client.
inline void PressKey(Display* dpy, Window window, KeySym key)
{
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.display = dpy;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(dpy);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(dpy, key);
    XSendEvent(dpy, window, True, KeyPressMask, &event);
    XSync(dpy, False);
    usleep(20000);
}

}  // namespace guitest
