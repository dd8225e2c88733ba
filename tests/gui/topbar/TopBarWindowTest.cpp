// The top bar in a real window under Xvfb: the preset menu opens as real popup panels, a user
// walks into a folder with the keyboard and leaves with Escape (the picture taken meanwhile, with
// the product's own art, is the one docs/ shows, written there when goldens are made again), and
// every row is drawn whatever the names hold.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "PlexSDK/TopBar/PresetMenu.h"
#include "PresetTestSupport.h"
#include "tests/gui/XvfbServer.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Viewable override-redirect windows on the root: the open popup panels, oldest first.
std::vector<Window> PopupPanels(Display* dpy)
{
    std::vector<Window> panels;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return panels;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(dpy, children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable)
            panels.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return panels;
}

bool WaitForPanels(Display* dpy, size_t n, std::vector<Window>& panels)
{
    for (int i = 0; i < 500; ++i)
    {
        panels = PopupPanels(dpy);
        if (panels.size() >= n)
            return true;
        usleep(10000);
    }
    return false;
}

// The screen over the host's window, popups included, as a PNG.
bool Photograph(Display* dpy, Window host, const std::string& png)
{
    XWindowAttributes attributes;
    Window child = 0;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(dpy, host, &attributes) ||
        !XTranslateCoordinates(dpy, host, DefaultRootWindow(dpy), 0, 0, &x, &y, &child))
        return false;
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), x, y, (unsigned)attributes.width,
                              (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < attributes.height; ++row)
        for (int column = 0; column < attributes.width; ++column)
            reinterpret_cast<uint32_t*>(data + row * stride)[column] = (uint32_t)XGetPixel(image, column, row) & 0xFFFFFF;
    cairo_surface_mark_dirty(surface);
    const bool written = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    XDestroyImage(image);
    return written;
}

// Pixels of a panel row (tops as the popup lays them out) dark enough to be its text.
int InkInRow(XImage* image, int top)
{
    int ink = 0;
    for (int y = top; y < top + 20 && y < image->height; ++y)
        for (int x = 22; x < image->width - 20; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            ink += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
        }
    return ink;
}

// What the user does once the menu's first panel is open, on a connection of its own; answers
// the number of failures.
using CUser = std::function<int(Display*, std::vector<Window>&)>;

class TopBarWindow : public CPresetWorld
{
protected:
    // The editor with its top bar in a real window on a private Xvfb; false when there is none.
    bool OpenInWindow()
    {
        if (const std::string why = StartXvfb(server); !why.empty())
        {
            skipped = why;
            return false;
        }
        display = std::make_unique<CScopedEnv>("DISPLAY", server.display.c_str());
        editor->withTopBar = true;
        host = std::make_unique<CHostWindow>(server.display, 440, 300, 0x202326);
        EXPECT_NE(host->dpy, nullptr);
        EXPECT_TRUE(editor->open((void*)(uintptr_t)host->window));
        frame = editor->getFrame();
        EXPECT_TRUE(frame->isWindowed());
        for (int i = 0; i < 5; ++i)
            editor->idle();
        return host->dpy && frame;
    }
    // A click on the preset browser opens its menu as real popup panels, a modal loop that
    // returns once the user, in a process of its own, has chosen or left; the user's failures.
    int ClickTheBrowserWhile(const CUser& user)
    {
        const pid_t child = fork();
        if (child == 0)
        {
            Display* dpy = XOpenDisplay(server.display.c_str());
            if (!dpy)
                _exit(10);
            std::vector<Window> panels;
            if (!WaitForPanels(dpy, 1, panels))
                _exit(11);
            const int failures = user(dpy, panels);
            XCloseDisplay(dpy);
            _exit(failures);
        }
        if (child < 0)
            return -1;
        CPresetMenu* browser = editor->topBar->GetPresetMenu();
        CPoint at(browser->getViewSize().left + 20, browser->getViewSize().top + 10);
        browser->localToFrame(at);
        alarm(60);  // a popup nobody closes would hold the test forever
        frame->onMouseDown(at, kLButton);
        alarm(0);
        return WaitFor(child, 30);
    }
    CXvfb server;
    std::string skipped;
    std::unique_ptr<CScopedEnv> display;
    std::unique_ptr<CHostWindow> host;
};

TEST_F(TopBarWindow, PresetMenuOpensAsRealPopupPanelsUnderXvfb)
{
    WritePreset("00-User Presets/My Bus Glue.preset", 1.f);
    WritePreset("Bass/Round.preset", 2.f);
    WritePreset("Drums/Kick Punch.preset", 3.f);
    const std::string snare = WritePreset("Drums/Snare Crack.preset", 4.f);
    WritePreset("Drums/Toms.preset", 5.f);
    WritePreset("Vocals/Lead Even.preset", 6.f);
    WritePreset("Vocals/Backing Soft.preset", 7.f);
    WritePreset("Gentle Glue.preset", 8.f);
    effect->LoadPreset(snare.c_str());
    // The product's own art, as its bundle holds it.
    CBitmap::setResourceFolder(VX_BUNDLE_DIR "/VX-Comp.bundle/Contents/Resources");
    editor->LoadBackground("Background.png", false);
    if (!OpenInWindow())
        GTEST_SKIP() << skipped;

    // Down the menu to the folder of the current preset, into it, onto the preset, a picture,
    // then Escape.
    CTempFolder pictures;
    const std::string png = pictures.Path() + "/top-bar-preset-menu.png";
    const Window hostWindow = host->window;
    const CUser walk = [&](Display* dpy, std::vector<Window>& panels) {
        // Default Preset, the four actions, "00-User Presets", "Bass", "Drums".
        for (int i = 0; i < 8; ++i)
            PressKey(dpy, panels[0], XK_Down);
        PressKey(dpy, panels[0], XK_Right);
        int failures = 0;
        if (!WaitForPanels(dpy, 2, panels))
        {
            std::fprintf(stderr, "the folder's submenu did not open\n");
            ++failures;
        }
        PressKey(dpy, panels[0], XK_Down);
        usleep(100000);
        if (!Photograph(dpy, hostWindow, png))
        {
            std::fprintf(stderr, "no picture\n");
            ++failures;
        }
        PressKey(dpy, panels[0], XK_Escape);
        return failures;
    };
    EXPECT_EQ(ClickTheBrowserWhile(walk), 0);
    EXPECT_TRUE(std::filesystem::exists(png));
    EXPECT_FLOAT_EQ(Mark(), 4.f);  // Escape chose nothing
    EXPECT_EQ(GetX11ErrorCount(), 0);
    if (RegeneratingGoldens())
        std::filesystem::copy_file(png, VX_SOURCE_DIR "/docs/top-bar-preset-menu.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

// A name that is not UTF-8 (Latin-1, from an old archive) is drawn cleaned; it neither blanks
// its row nor the rows after it, and choosing it loads the file under its own name.
TEST_F(TopBarWindow, ANameThatIsNotUtf8LeavesEveryRowOfTheMenuDrawn)
{
    const std::string latin1 = WritePreset("Caf\xE9 Latin.preset", 2.f);
    WritePreset("Zed.preset", 3.f);
    if (!OpenInWindow())
        GTEST_SKIP() << skipped;

    const CUser read = [](Display* dpy, std::vector<Window>& panels) {
        usleep(100000);
        XWindowAttributes attributes;
        XGetWindowAttributes(dpy, panels[0], &attributes);
        XImage* image = XGetImage(dpy, panels[0], 0, 0, (unsigned)attributes.width,
                                  (unsigned)attributes.height, AllPlanes, ZPixmap);
        if (!image)
            return 12;
        int failures = 0;
        // Default Preset, the four actions, "00-User Presets", then the two presets
        // (separators are 7 high).
        for (int top : {4, 31, 51, 71, 91, 118, 138, 158})
            if (InkInRow(image, top) < 20)
            {
                std::fprintf(stderr, "the row at %d drew no text\n", top);
                ++failures;
            }
        XDestroyImage(image);
        for (int i = 0; i < 7; ++i)
            PressKey(dpy, panels[0], XK_Down);
        PressKey(dpy, panels[0], XK_Return);
        return failures;
    };
    EXPECT_EQ(ClickTheBrowserWhile(read), 0);
    EXPECT_FLOAT_EQ(Mark(), 2.f);
    EXPECT_EQ(ProgramPath(), latin1);
}

}  // namespace
