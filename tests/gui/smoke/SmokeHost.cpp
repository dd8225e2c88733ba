// A tiny X11 host for the smoke tests: maps a top-level window, opens an editor in it through
// the VST 2.4 editor opcodes, clicks, drags and types with XTest, reads the window's pixels
// back, checks what reached the host and closes. Without an argument it runs the GUI library's
// test editor (and a round that destroys its window before closing the editor); with
// "framework" the editor built on the editor framework. Prints one line per failed check; exit
// status 0 when all passed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "Platform/gui/platform/PlatformFrame.h"
#include "SmokeSupport.h"
#include "tests/gui/kit/TestArt.h"
#include "tests/gui/kit/TestEditor.h"
#include "tests/support/TempFolder.h"

using namespace guitest;
using namespace smoke;

namespace {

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
    DragUp50(dpy, host, x, y);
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

// In a child process with its own connection: waits for the popup, then picks the item at
// `item` (rows of 20 pixels below a 4-pixel margin), or presses Escape when item < 0.
pid_t PickFromPopupLater(int item)
{
    return WhenPopupOpens([item](Display* own, const XWindowAttributes& panel) {
        if (item < 0)
        {
            TypeKey(own, XK_Escape);
            return;
        }
        const int x = panel.x + 30, y = panel.y + 4 + 20 * item + 10;
        XTestFakeMotionEvent(own, DefaultScreen(own), x, y - 1, CurrentTime);
        XTestFakeMotionEvent(own, DefaultScreen(own), x, y, CurrentTime);
        XTestFakeButtonEvent(own, 1, True, CurrentTime);
        XTestFakeButtonEvent(own, 1, False, CurrentTime);
        XFlush(own);
    });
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

int main(int argc, char** argv)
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

    if (argc > 1 && std::strcmp(argv[1], "framework") == 0)
        RoundWithFrameworkEditor(dpy);
    else if (argc > 1 && std::strcmp(argv[1], "products") == 0)
        RoundWithProductEditors(dpy);
    else
    {
        RoundWithDrag(dpy);
        RoundWithPopupAndText(dpy);
        RoundWithParentDestroyedFirst(dpy);
    }

    XCloseDisplay(dpy);
    std::printf("%s (%d failed)\n", g_failures ? "SMOKE FAILED" : "SMOKE OK", g_failures);
    return g_failures ? 1 : 0;
}
