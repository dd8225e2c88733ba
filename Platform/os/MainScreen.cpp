#include "MainScreen.h"

#include <X11/Xlib.h>

#include "Service.h"

namespace os {
namespace {

// The default screen of the display named by DISPLAY, opened for the one question.
class CX11MainScreen : public IMainScreen
{
public:
    int Width() override { return Query(true); }
    int Height() override { return Query(false); }

private:
    static int Query(bool width)
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return 0;
        int screen = DefaultScreen(display);
        int size = width ? DisplayWidth(display, screen) : DisplayHeight(display, screen);
        XCloseDisplay(display);
        return size;
    }
};

CX11MainScreen g_default;
CServiceSlot<IMainScreen> g_current(&g_default);

}  // namespace

IMainScreen& MainScreen()
{
    return g_current.Get();
}

IMainScreen* SetMainScreen(IMainScreen* screen)
{
    return g_current.Set(screen);
}

}  // namespace os
