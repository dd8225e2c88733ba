// A tiny X11 host for the smoke test: maps a top-level window, opens the test editor in it
// through the VST 2.4 editor opcodes, clicks and drags with XTest, reads the window's pixels
// back, checks what reached the host, closes; then a second round destroys its window before
// closing the editor. Prints one line per failed check; exit status 0 when all passed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "TestArt.h"
#include "TestEditor.h"
#include "gui/platform/PlatformFrame.h"
#include "vsthost/VstHost.h"

using namespace guitest;

namespace {

int g_failures = 0;
int g_hostXErrors = 0;

int CountHostErrors(Display*, XErrorEvent*)
{
    ++g_hostXErrors;
    return 0;
}

void Check(bool ok, const std::string& what)
{
    if (!ok)
    {
        ++g_failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

// Idles the editor until done() holds or about two seconds pass.
bool IdleUntil(CVstHost& host, const std::function<bool()>& done)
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

void IdleFor(CVstHost& host, int passes)
{
    for (int i = 0; i < passes; ++i)
    {
        host.Dispatch(effEditIdle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Window MakeHostWindow(Display* dpy, int width, int height)
{
    const int screen = DefaultScreen(dpy);
    Window window = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 20, 20, (unsigned)width, (unsigned)height, 0,
                                        BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XSelectInput(dpy, window, StructureNotifyMask);
    XMapWindow(dpy, window);
    XEvent event;
    do
        XNextEvent(dpy, &event);
    while (event.type != MapNotify);
    return window;
}

Window FirstChild(Display* dpy, Window parent)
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
long DifferingPixels(Display* dpy, Window child, VSTGUI::CFrame* frame)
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
uint32_t WindowPixel(Display* dpy, Window child, int x, int y)
{
    XImage* image = XGetImage(dpy, child, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFu;
    const uint32_t pixel = (uint32_t)XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void ClickAt(Display* dpy, int x, int y)
{
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
}

void RootPosition(Display* dpy, Window child, int x, int y, int& rootX, int& rootY)
{
    Window unused = 0;
    XTranslateCoordinates(dpy, child, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &unused);
}

void RoundWithDrag(Display* dpy)
{
    CVstHost host;
    Check(host.Attach(TestGuiPluginMain), "attach the test effect");
    CTestEditor* editor = TestEffectOf(host.Effect())->testEditor();

    ERect* rect = nullptr;
    host.Dispatch(effEditGetRect, 0, 0, &rect);
    Check(rect && rect->right - rect->left == kEditorWidth && rect->bottom - rect->top == kEditorHeight,
          "effEditGetRect gives the editor's size");
    Window hostWindow = MakeHostWindow(dpy, kEditorWidth, kEditorHeight);
    host.Dispatch(effEditIdle);  // before open: nothing
    Check(host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow)) != 0, "effEditOpen answers 1");
    VSTGUI::CFrame* frame = editor->getFrame();
    Check(frame && frame->isWindowed(), "the frame has a window");
    if (!frame || !frame->isWindowed())
        return;
    const Window child = FirstChild(dpy, hostWindow);
    Check(child != 0, "a child window in the host's window");

    // Painted at the first idles: the window shows what the back buffer holds.
    Check(IdleUntil(host, [&] { return DifferingPixels(dpy, child, frame) == 0; }),
          "the window shows the editor after idling");

    // Not a blank window: the panel, the knob and the on/off lamp differ.
    const VSTGUI::CRect onOffRect = editor->onOff->getViewSize();
    const uint32_t panelPixel = WindowPixel(dpy, child, 300, 280);
    const uint32_t lampOff = WindowPixel(dpy, child, (int)onOffRect.left + 20, (int)onOffRect.top + 10);
    Check(panelPixel != WindowPixel(dpy, child, 5, 5) && lampOff != panelPixel, "the window shows the editor's art");

    // A click on the on/off switch toggles it, with its gesture reported to the host.
    host.ClearCalls();
    int cx = 0, cy = 0;
    RootPosition(dpy, child, (int)onOffRect.left + 20, (int)onOffRect.top + 10, cx, cy);
    ClickAt(dpy, cx, cy);
    Check(IdleUntil(host, [&] { return editor->onOff->getValue() == 1.f; }), "a click turns the switch on");
    Check(host.CountCalls(audioMasterBeginEdit) == 1 && host.CountCalls(audioMasterEndEdit) == 1,
          "the click is one gesture");
    Check(IdleUntil(host, [&] {
              return WindowPixel(dpy, child, (int)onOffRect.left + 20, (int)onOffRect.top + 10) != lampOff;
          }),
          "the window shows the switch on");
    ClickAt(dpy, cx, cy);
    IdleUntil(host, [&] { return editor->onOff->getValue() == 0.f; });

    // Drag the animated knob up 50 pixels in linear mode: +0.25.
    host.Dispatch(effSetEditKnobMode, 0, VSTGUI::kLinearMode);
    host.ClearCalls();
    const float before = editor->knob->getValue();
    const VSTGUI::CRect knob = editor->knob->getViewSize();
    int x = 0, y = 0;
    RootPosition(dpy, child, (int)(knob.left + knob.right) / 2, (int)(knob.top + knob.bottom) / 2, x, y);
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
    IdleUntil(host, [&] { return editor->knob->getValue() >= before + 0.249f; });
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    IdleUntil(host, [&] { return host.CountCalls(audioMasterEndEdit) > 0; });
    const float after = editor->knob->getValue();
    Check(after > before + 0.24f && after < before + 0.26f,
          "the drag moved the knob by a quarter (" + std::to_string(before) + " -> " + std::to_string(after) + ")");

    // The host saw begin-edit, automation of parameter 0, end-edit, in that order.
    std::vector<int> order;
    bool automationOfKnob = true;
    for (const CHostCall& call : host.Calls())
    {
        if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterEndEdit ||
            call.opcode == audioMasterAutomate)
        {
            if (order.empty() || order.back() != call.opcode)
                order.push_back(call.opcode);
            automationOfKnob &= call.index == kParamKnob;
        }
    }
    Check(order == std::vector<int>({audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}),
          "begin-edit, automation and end-edit arrive in order");
    Check(automationOfKnob, "every gesture call names the knob's parameter");

    // The window shows the new picture.
    Check(IdleUntil(host, [&] { return DifferingPixels(dpy, child, frame) == 0; }),
          "the window shows the moved knob");

    // A parameter set from another thread shows at the next idle.
    std::thread automation([&] { host.SetParameter(kParamVSwitch, 1.f); });
    automation.join();
    IdleFor(host, 2);
    Check(editor->verticalSwitch->getValue() == 1.f, "a host parameter change reaches the control at idle");

    host.Dispatch(effEditClose);
    IdleFor(host, 3);
    host.Dispatch(effEditClose);
    IdleFor(host, 3);
    Check(FirstChild(dpy, hostWindow) == 0, "closing removes the child window");
    XDestroyWindow(dpy, hostWindow);
    XSync(dpy, False);
    Check(g_hostXErrors == 0, "no X error reached the host");
    Check(VSTGUI::GetX11ErrorCount() == 0,
          "no X error in the library (" + std::to_string(VSTGUI::GetX11ErrorCount()) + ")");
}

void TypeKey(Display* dpy, KeySym keysym)
{
    const KeyCode code = XKeysymToKeycode(dpy, keysym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

// The mapped override-redirect windows (popup panels) on the screen.
std::vector<XWindowAttributes> Panels(Display* dpy)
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

// In a child process with its own connection: waits for the popup, then picks the item at
// `item` (rows of 20 pixels below a 4-pixel margin), or presses Escape when item < 0.
pid_t PickFromPopupLater(int item)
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
            if (item < 0)
                TypeKey(own, XK_Escape);
            else
            {
                const int x = panels[0].x + 30, y = panels[0].y + 4 + 20 * item + 10;
                XTestFakeMotionEvent(own, DefaultScreen(own), x, y - 1, CurrentTime);
                XTestFakeMotionEvent(own, DefaultScreen(own), x, y, CurrentTime);
                XTestFakeButtonEvent(own, 1, True, CurrentTime);
                XTestFakeButtonEvent(own, 1, False, CurrentTime);
                XFlush(own);
            }
            status = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (own)
        XCloseDisplay(own);
    _exit(status);
}

void RoundWithPopupAndText(Display* dpy)
{
    CVstHost host;
    Check(host.Attach(TestGuiPluginMain), "attach for the popup");
    CTestEditor* editor = TestEffectOf(host.Effect())->testEditor();
    Window hostWindow = MakeHostWindow(dpy, kEditorWidth, kEditorHeight);
    host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow));
    IdleFor(host, 3);
    const Window child = FirstChild(dpy, hostWindow);
    VSTGUI::CFrame* frame = editor->getFrame();
    if (!frame || !child)
        return;

    // The menu's popup: a real panel window, chosen from by a click in it.
    const VSTGUI::CRect menu = editor->menu->getViewSize();
    int x = 0, y = 0;
    RootPosition(dpy, child, (int)menu.left + 10, (int)menu.top + 10, x, y);
    const pid_t picker = PickFromPopupLater(1);
    ClickAt(dpy, x, y);
    IdleUntil(host, [&] { return editor->menu->getValue() == 1.f; });
    int status = 0;
    waitpid(picker, &status, 0);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the popup panel appeared");
    Check(editor->menu->getValue() == 1.f, "choosing \"Square\" in the popup sets the menu");
    Check(Panels(dpy).empty(), "the popup panel is gone after the choice");
    Check(frame->getFocusView() == nullptr, "the menu no longer has the focus");

    // Escape dismisses and changes nothing.
    const pid_t escaper = PickFromPopupLater(-1);
    ClickAt(dpy, x, y);
    IdleFor(host, 5);  // returns once the popup is dismissed
    waitpid(escaper, &status, 0);
    Check(editor->menu->getValue() == 1.f && Panels(dpy).empty(), "Escape dismisses the popup");

    // The text field takes the keyboard while it edits.
    const VSTGUI::CRect text = editor->textEdit->getViewSize();
    RootPosition(dpy, child, (int)text.left + 10, (int)text.top + 10, x, y);
    ClickAt(dpy, x, y);
    IdleUntil(host, [&] { return editor->textEdit->isEditing(); });
    Check(editor->textEdit->isEditing(), "a click opens the text field");
    IdleFor(host, 3);
    TypeKey(dpy, XK_4);
    TypeKey(dpy, XK_2);
    TypeKey(dpy, XK_Return);
    IdleUntil(host, [&] { return !editor->textEdit->isEditing(); });
    Check(std::string(editor->textEdit->getText()) == "42",
          std::string("typed text reaches the field (\"") + editor->textEdit->getText() + "\")");
    Check(!editor->changes.empty() && editor->changes.back().first == kTagTextEdit, "Return reports the text");

    host.Dispatch(effEditClose);
    XDestroyWindow(dpy, hostWindow);
    XSync(dpy, False);
    Check(g_hostXErrors == 0, "no X error reached the host (popup round)");
    Check(VSTGUI::GetX11ErrorCount() == 0, "no X error in the library (popup round)");
}

void RoundWithParentDestroyedFirst(Display* dpy)
{
    CVstHost host;
    Check(host.Attach(TestGuiPluginMain), "attach again");
    Window hostWindow = MakeHostWindow(dpy, kEditorWidth, kEditorHeight);
    host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow));
    host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow));  // twice: one window remains
    IdleFor(host, 3);
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(dpy, hostWindow, &root, &up, &children, &count);
    if (children)
        XFree(children);
    Check(count == 1, "a second open without close leaves one child window");

    XDestroyWindow(dpy, hostWindow);
    XSync(dpy, False);
    IdleFor(host, 5);
    CTestEditor* editor = TestEffectOf(host.Effect())->testEditor();
    Check(editor->getFrame() && !editor->getFrame()->isWindowed(), "the frame knows its window is gone");
    host.Dispatch(effEditClose);
    IdleFor(host, 2);
}

}  // namespace

int main()
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
    {
        std::printf("FAILED: no display\n");
        return 1;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
    {
        std::printf("FAILED: no XTest\n");
        return 1;
    }
    XSetErrorHandler(CountHostErrors);
    CTempFolder art;
    if (!WriteTestArt(art.Path()))
        std::printf("FAILED: test art\n");
    VSTGUI::CBitmap::setResourceFolder(art.Path().c_str());

    RoundWithDrag(dpy);
    RoundWithPopupAndText(dpy);
    RoundWithParentDestroyedFirst(dpy);

    XCloseDisplay(dpy);
    std::printf("%s (%d failed)\n", g_failures ? "SMOKE FAILED" : "SMOKE OK", g_failures);
    return g_failures ? 1 : 0;
}
