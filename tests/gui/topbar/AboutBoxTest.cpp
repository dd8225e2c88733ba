// The about box: its fields, the credits markup, its picture, and one real window under Xvfb
// closed as a user closes it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Platform/gui/platform/ModalWindow.h"
#include "Platform/gui/platform/PlatformFrame.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/TopBar/AboutDialog.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/XvfbServer.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestProduct.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

class AboutBox : public CGuiTest
{
protected:
    CScopedTestProduct product{kProductComp};
};

TEST_F(AboutBox, VersionLineNamesTheFormatThatHostsTheEffect)
{
    struct CCase
    {
        int format;
        const char* line;
    };
    // The cases pin format 21 to VST2, 41 to AU, 61 to AAX and 81 to RTAS; -1 and 22 are not among
    // them, so their line drops the format field, e.g. "Version v1.02 | 64-bit".
    const CCase cases[] = {
        {21, "Version v1.02 | VST2 | 64-bit"}, {41, "Version v1.02 | AU | 64-bit"},
        {61, "Version v1.02 | AAX | 64-bit"},  {81, "Version v1.02 | RTAS | 64-bit"},
        {-1, "Version v1.02 | 64-bit"},        {22, "Version v1.02 | 64-bit"},
    };
    // This product replaces the fixture's VX-Comp while the loop runs, which is why every case
    // expects the name "VX-Gate".
    CScopedTestProduct gate(kProductGate);
    for (const CCase& c : cases)
    {
        CBaseEffect effect(nullptr);
        effect.SetWrapperFormat(c.format);
        AboutDialog dialog;
        dialog.setBaseEffect(&effect);
        // Each dialog builds its window before its fields are read.
        dialog.window();
        EXPECT_STREQ(dialog.GetVersion(), c.line) << c.format;
        EXPECT_STREQ(dialog.GetName(), "VX-Gate");
    }
    // With no effect set, the line matches that of a format not among the named ones.
    AboutDialog withoutEffect;
    withoutEffect.window();
    EXPECT_STREQ(withoutEffect.GetVersion(), "Version v1.02 | 64-bit");
}

// Headings between "#" marks are grey Helvetica 10, names between "*" marks black
// Helvetica-Bold 12, everything else black Helvetica 12; the marks themselves never show.
TEST_F(AboutBox, CreditsMarkupGivesHeadingsNamesAndPlainText)
{
    AboutDialog dialog;
    dialog.window();
    const std::vector<AboutDialog::CTeamRun>& team = dialog.GetTeam();
    // Five runs at least: the first four are checked by index, and the last is checked separately.
    ASSERT_GE(team.size(), 5u);
    auto expectRun = [&](size_t i, const char* text, long size, long style, CColor color) {
        EXPECT_EQ(team[i].text, text) << i;
        EXPECT_STREQ(team[i].attributes.fontName, "Helvetica") << i;
        EXPECT_EQ(team[i].attributes.fontSize, size) << i;
        EXPECT_EQ(team[i].attributes.fontStyle, style) << i;
        EXPECT_TRUE(team[i].attributes.color == color) << i;
    };
    const CColor grey = {128, 128, 128, 255}, black = {0, 0, 0, 255};
    expectRun(0, "Tesselforge", 10, kNormalFace, grey);
    expectRun(1, "\n", 12, kNormalFace, black);
    expectRun(2, "Mara Lindqvist", 12, kBoldFace, black);
    expectRun(3, " Signal processing\n", 12, kNormalFace, black);
    // The closing run is a heading, so it is grey at size 10 like the first one.
    expectRun(team.size() - 1, "Tesselforge products are distributed by Kestrelmark Audio", 10, kNormalFace, grey);
    for (const AboutDialog::CTeamRun& run : team)
        EXPECT_EQ(run.text.find_first_of("#*"), std::string::npos) << run.text;
    EXPECT_NE(std::string(dialog.GetCopyright()).find("Tesselforge"), std::string::npos);
}

TEST_F(AboutBox, RendersHeadlessAndMatchesItsPicture)
{
    CBaseEffect effect(nullptr);
    effect.SetWrapperFormat(21);
    AboutDialog dialog;
    dialog.setBaseEffect(&effect);
    CFrame* window = dialog.window();
    // The window may differ from the golden picture by the 0.001 tolerance; a regeneration run
    // also rewrites the picture kept in the docs.
    EXPECT_TRUE(MatchesGolden(window, "about-box", 0.001));
    if (RegeneratingGoldens())
    {
        EXPECT_TRUE(window->writePNG(VX_SOURCE_DIR "/docs/about-box.png"));
    }
}

TEST_F(AboutBox, RunsModallyOverTheEditorsFrame)
{
    // No parent handle, so this frame has no window and the first runModal has nothing to run
    // over.
    CFrame* editorFrame = new CFrame(CRect(0, 0, 200, 100), nullptr, nullptr);
    AboutDialog dialog;
    EXPECT_FALSE(dialog.runModal(editorFrame));  // a headless editor shows no window

    // With a driver set, runModal goes through it, and the driver records each title and picture
    // it is handed.
    CRecordingModalDriver driver;
    editorFrame->setModalWindowDriver(&driver);
    EXPECT_TRUE(dialog.runModal(editorFrame));
    EXPECT_FALSE(dialog.IsOpen());
    ASSERT_EQ(driver.titles.size(), 1u);
    EXPECT_EQ(driver.titles[0], "About VX-Comp");
    // The picture handed over is the dialog's own back buffer, the same surface the headless
    // window draws into.
    EXPECT_EQ(driver.pictures[0], dialog.window()->getBackBuffer());
    // Drops the reference taken by new; the frame is not deleted directly.
    editorFrame->forget();
}

// --- One real window ------------------------------------------------------------------------

Window FindWindowNamed(Display* dpy, const char* title)
{
    // Only direct children of the root are searched; the first one that has this name and is
    // viewable is returned, and 0 means none.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
    {
        for (unsigned i = 0; i < count && !found; ++i)
        {
            char* name = nullptr;
            XWindowAttributes attributes;
            if (XFetchName(dpy, children[i], &name) && name && std::strcmp(name, title) == 0 &&
                XGetWindowAttributes(dpy, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
    }
    return found;
}

// Pixels of the window that differ from the picture (RGB).
long DifferingPixels(Display* dpy, Window window, cairo_surface_t* picture)
{
    // The window is read at the picture's size, and only the low 24 bits are compared, so alpha
    // never counts; -1 means the window could not be read.
    const int width = cairo_image_surface_get_width(picture), height = cairo_image_surface_get_height(picture);
    XImage* image = XGetImage(dpy, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if ((XGetPixel(image, x, y) & 0xFFFFFF) != (Pixel(picture, x, y) & 0xFFFFFF))
                ++differing;
    XDestroyImage(image);
    return differing;
}

// The user's side, in a process of its own: waits for the window, checks what it shows and
// how it is set up, then closes it with Escape or with the window manager's close request.
int CloseAboutBoxAsAUser(const char* display, Window hostWindow, cairo_surface_t* picture, bool withEscape)
{
    // The child needs a connection of its own. Exit code 10 means no display, 11 means no dialog
    // found, and any other value counts failed checks.
    Display* dpy = XOpenDisplay(display);
    if (!dpy)
        return 10;
    Window dialog = 0;
    long differing = -1;
    // Polls every 10 ms, about ten seconds in all, until the dialog shows exactly the headless
    // picture; once found, the window is not searched for again.
    for (int i = 0; i < 1000 && differing != 0; ++i)
    {
        if (!dialog)
            dialog = FindWindowNamed(dpy, "About VX-Comp");
        if (dialog)
            differing = DifferingPixels(dpy, dialog, picture);
        usleep(10000);
    }
    int failures = 0;
    if (!dialog)
        return 11;
    if (differing != 0)
    {
        std::fprintf(stderr, "%ld pixels differ from the headless picture\n", differing);
        ++failures;
    }
    Window transientFor = 0;
    // The dialog must be transient for the host's window, the one the editor frame was created in.
    if (!XGetTransientForHint(dpy, dialog, &transientFor) || transientFor != hostWindow)
    {
        std::fprintf(stderr, "the about box is not transient for the host's window\n");
        ++failures;
    }
    if (withEscape)
        PressKey(dpy, dialog, XK_Escape);
    else
    {
        // The close request a window manager sends; with an empty event mask the server delivers
        // it to the client that created the dialog.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = dialog;
        event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = (long)XInternAtom(dpy, "WM_DELETE_WINDOW", False);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(dpy, dialog, False, NoEventMask, &event);
    }
    // Flushes the key or message to the server before the connection closes and the child exits.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return failures;
}

TEST_F(AboutBox, OpensAsARealWindowUnderXvfbAndClosesAsAUserClosesIt)
{
    CXvfb server;
    // An empty reason means the server started; any other text skips the test with that reason.
    if (const std::string why = StartXvfb(server); !why.empty())
        GTEST_SKIP() << why;
    CScopedEnv display("DISPLAY", server.display.c_str());

    CHostWindow host(server.display, 300, 200);
    ASSERT_NE(host.dpy, nullptr);
    const Window hostWindow = host.window;
    // The host window's id serves as the frame's parent handle, which makes the frame windowed.
    CFrame* editorFrame = new CFrame(CRect(0, 0, 300, 200), (void*)(uintptr_t)hostWindow, nullptr);
    ASSERT_TRUE(editorFrame->isWindowed());

    for (bool withEscape : {true, false})
    {
        AboutDialog dialog;
        // The picture is taken before the fork, so the child compares against its own copy of the
        // rendered surface.
        cairo_surface_t* picture = dialog.window()->getBackBuffer();
        // The fork comes first because runModal blocks until the child closes the dialog.
        const pid_t user = fork();
        if (user == 0)
            _exit(CloseAboutBoxAsAUser(server.display.c_str(), hostWindow, picture, withEscape));
        ASSERT_GT(user, 0);
        alarm(60);  // a window nobody closes would hold the test forever
        EXPECT_TRUE(dialog.runModal(editorFrame));
        alarm(0);
        // The child must exit within 30 seconds with no failed checks.
        EXPECT_EQ(WaitFor(user, 30), 0) << (withEscape ? "Escape" : "close button");
        XSync(host.dpy, False);
        // Once the server has caught up, no viewable window with the title may remain.
        EXPECT_EQ(FindWindowNamed(host.dpy, "About VX-Comp"), 0u);
    }
    // Both rounds together must raise no X errors.
    EXPECT_EQ(GetX11ErrorCount(), 0);

    editorFrame->forget();
}

}  // namespace
