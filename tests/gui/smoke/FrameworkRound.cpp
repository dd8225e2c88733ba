// The editor framework's round: its test editor in a real window, driven with XTest as a user
// would (drag a knob, Option-click one, double-click and type a value, choose from a list's
// popup), checked against what the recording host received.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "Platform/gui/platform/PlatformFrame.h"
#include "SmokeSupport.h"
#include "tests/gui/kit/FrameworkEditor.h"
#include "tests/gui/kit/TestArt.h"

namespace smoke {

namespace {

using namespace guitest;

// A view's centre, moved down by dy, in root coordinates.
void RootPoint(Display* dpy, Window child, VSTGUI::CView* view, int dy, int& x, int& y)
{
    const VSTGUI::CRect& r = view->getViewSize();
    VSTGUI::CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2 + dy);
    // localToFrame turns the view's local centre into frame coordinates, and RootPosition then
    // maps them from the child window to the root, where XTest pointer events are placed.
    view->localToFrame(p);
    RootPosition(dpy, child, (int)p.h, (int)p.v, x, y);
}

void Key(Display* dpy, KeySym keysym, bool down)
{
    // XFlush sends the fake key at once, instead of leaving it buffered while the caller goes on
    // idling the host.
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, keysym), down ? True : False, CurrentTime);
    XFlush(dpy);
}

// Waits for the popup in a child process, then moves down `downs` items with the keyboard and
// chooses with Return.
pid_t ChooseFromPopupLater(int downs)
{
    // The lambda captures downs by value because it runs in the child process, on that process's
    // own display connection.
    return WhenPopupOpens([downs](Display* own, const XWindowAttributes&) {
        for (int d = 0; d < downs; ++d)
            TypeKey(own, XK_Down);
        TypeKey(own, XK_Return);
    });
}

// Per index, every begin-edit has its end-edit, and none comes first.
bool Balanced(const std::vector<CHostCall>& calls)
{
    // One counter per parameter index 0 to 63; calls with any other index are skipped, so their
    // gestures are never checked.
    std::vector<int> open(64, 0);
    for (const CHostCall& call : calls)
    {
        if ((call.opcode != audioMasterBeginEdit && call.opcode != audioMasterEndEdit) || call.index < 0 ||
            call.index >= 64)
            continue;
        // For " b2 e2" slot 2 goes 1 then 0; for " e2 b2" it drops to -1 at once and the check
        // fails without looking further.
        open[call.index] += call.opcode == audioMasterBeginEdit ? 1 : -1;
        if (open[call.index] < 0)
            return false;
    }
    // Negatives already returned, so a non-zero slot here is a begin-edit with no matching
    // end-edit.
    for (int n : open)
        if (n != 0)
            return false;
    return true;
}

// "b1 a1 e1": begin-edit, automation and end-edit with their index, for failure messages.
std::string Gestures(const std::vector<CHostCall>& calls)
{
    std::string text;
    for (const CHostCall& call : calls)
        if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate ||
            call.opcode == audioMasterEndEdit)
            text += (call.opcode == audioMasterBeginEdit ? " b" : call.opcode == audioMasterEndEdit ? " e" : " a") +
                    std::to_string(call.index);
    return text;
}

size_t Count(const std::vector<CHostCall>& calls, VstInt32 opcode, int index)
{
    size_t n = 0;
    for (const CHostCall& call : calls)
        n += call.opcode == opcode && call.index == index;
    return n;
}

}  // namespace

void RoundWithFrameworkEditor(Display* dpy)
{
    CVstHost host;
    Check(host.Attach(FrameworkPluginMain), "attach the framework test effect");
    CFrameworkEffect* effect = FrameworkEffectOf(host.Effect());
    // A failed attach was already recorded by Check; without an effect there is nothing more to
    // test.
    if (!effect)
        return;
    CFrameworkEditor* editor = effect->Editor();
    // scaled gives the value a knob holds, compared with getValue below; unscaled gives the
    // parameter in its own units, such as 4 for Ratio or -6 for Gain.
    auto scaled = [&](int index) { return effect->GetParameterScaled(index, false, false); };
    auto unscaled = [&](int index) { return effect->GetParameterUnscaled(index, false, false); };

    Window hostWindow = MakeHostWindow(dpy, kFrameworkWidth, kFrameworkHeight);
    Check(host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow)) == 1, "effEditOpen answers 1");
    VSTGUI::CFrame* frame = editor->getFrame();
    Check(frame && frame->isWindowed(), "the framework editor has a window");
    const Window child = FirstChild(dpy, hostWindow);
    if (!frame || !child)
        return;
    // Idles until no pixel of the child window differs from what the frame draws.
    Check(IdleUntil(host, [&] { return DifferingPixels(dpy, child, frame) == 0; }),
          "the window shows the framework editor");

    // Drag the Gain knob 50 pixels up: a quarter of its range, as one gesture.
    host.ClearCalls();
    const float gainBefore = scaled(kFwGain);
    int x = 0, y = 0;
    RootPoint(dpy, child, editor->gain, 0, x, y);
    DragUp50(dpy, host, x, y);
    const float gainAfter = scaled(kFwGain);
    // Up 50 pixels is expected to move Gain by 0.25 of its range, within 0.01.
    Check(std::fabs(gainAfter - gainBefore - 0.25f) < 0.01f,
          "the drag moved Gain by a quarter (" + std::to_string(gainBefore) + " -> " + std::to_string(gainAfter) + ")");
    std::vector<CHostCall> calls = host.Calls();
    Check(Count(calls, audioMasterBeginEdit, kFwGain) == 1 && Count(calls, audioMasterEndEdit, kFwGain) == 1 &&
              Count(calls, audioMasterAutomate, kFwGain) > 0,
          "the drag is one gesture of Gain with automation inside");
    // Begin-edit must come first, so no automation reaches the host before the gesture opens.
    Check(!calls.empty() && calls.front().opcode == audioMasterBeginEdit && Balanced(calls),
          "begin-edit comes first and every gesture ends:" + Gestures(calls));

    // Option-click (Alt) on Ratio: back to its default, begin, automation, end.
    host.SetParameter(kFwRatio, 0.9f);
    // Idling before ClearCalls keeps the calls made by this set out of the Option-click's record.
    IdleFor(host, 2);
    host.ClearCalls();
    RootPoint(dpy, child, editor->ratio, 0, x, y);
    // The pointer moves first so the press lands on the knob, and Alt stays held across both press
    // and release.
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    Key(dpy, XK_Alt_L, true);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    Key(dpy, XK_Alt_L, false);
    // At least two end-edits are awaited, because the Option-click is expected to close more than
    // one gesture.
    Check(IdleUntil(host, [&] { return host.CountCalls(audioMasterEndEdit) >= 2; }), "Option-click ends its gestures");
    calls = host.Calls();
    Check(std::fabs(unscaled(kFwRatio) - 4.f) < 1e-3f, "Option-click resets Ratio to 4 (" +
                                                             std::to_string(unscaled(kFwRatio)) + ")");
    Check(!calls.empty() && calls.back().opcode == audioMasterEndEdit && Balanced(calls),
          "the reset's gesture is balanced:" + Gestures(calls));
    Check(IdleUntil(host, [&] { return editor->ratio->getValue() == scaled(kFwRatio); }), "the knob shows the default");

    // Double-click Gain, type -6 and Return: the value without automation.
    host.ClearCalls();
    RootPoint(dpy, child, editor->gain, 0, x, y);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    // Two press/release pairs with no pause between them, so they count as a double-click.
    for (int click = 0; click < 2; ++click)
    {
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    }
    XFlush(dpy);
    Check(IdleUntil(host, [&] { return editor->GetEditBox()->isEditing(); }), "a double-click opens the edit box");
    // A few idles let the edit box settle before the keys are typed.
    IdleFor(host, 3);
    calls = host.Calls();
    // Any gesture the double-click opened on Gain must be closed before typing starts.
    Check(Balanced(calls), "the double-click's gestures end:" + Gestures(calls));
    // Clearing here keeps the typed value's calls apart from the double-click's calls.
    host.ClearCalls();
    TypeKey(dpy, XK_minus);
    TypeKey(dpy, XK_6);
    TypeKey(dpy, XK_Return);
    Check(IdleUntil(host, [&] { return !editor->GetEditBox()->isEditing(); }), "Return closes the edit box");
    // The sum is near 0 only when Gain is -6.
    Check(std::fabs(unscaled(kFwGain) + 6.f) < 1e-4f, "the typed value is Gain's (" +
                                                          std::to_string(unscaled(kFwGain)) + ")");
    Check(IdleUntil(host, [&] { return editor->gain->getValue() == scaled(kFwGain); }), "the knob shows it");
    calls = host.Calls();
    Check(Count(calls, audioMasterAutomate, kFwGain) == 0, "typing sends no automation:" + Gestures(calls));

    // The Slope list pops up on a click; the keyboard picks "48 dB", the last of its steps.
    host.ClearCalls();
    RootPoint(dpy, child, editor->slope, 0, x, y);
    // The chooser is forked before the click so it is already waiting when the popup opens;
    // meanwhile the parent keeps idling the host.
    const pid_t chooser = ChooseFromPopupLater(5);
    ClickAt(dpy, x, y);
    // The result is not checked here; the checks after waitpid report the outcome.
    IdleUntil(host, [&] { return unscaled(kFwSlope) == 4.f; });
    int status = 0;
    // Reaping the child gives its exit status; 0 means it saw the popup and made the choice.
    waitpid(chooser, &status, 0);
    Check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the list's popup appeared");
    Check(unscaled(kFwSlope) == 4.f, "choosing \"48 dB\" sets Slope to 4");
    Check(Panels(dpy).empty(), "the popup is gone after the choice");
    calls = host.Calls();
    // The popup choice must be exactly one begin-edit and one automation of Slope, with every
    // gesture closed.
    Check(Count(calls, audioMasterBeginEdit, kFwSlope) == 1 && Count(calls, audioMasterAutomate, kFwSlope) == 1 &&
              Balanced(calls),
          "the popup choice is one balanced gesture:" + Gestures(calls));
    Check(IdleUntil(host, [&] { return DifferingPixels(dpy, child, frame) == 0; }),
          "the window shows the editor after the popup");

    host.Dispatch(effEditClose);
    IdleFor(host, 2);
    // After effEditClose and two idles, the host window must have no child left.
    Check(FirstChild(dpy, hostWindow) == 0, "closing removes the framework editor's window");
    XDestroyWindow(dpy, hostWindow);
    // XSync makes the server report any error from the destroy to the handler before g_hostXErrors
    // is read.
    XSync(dpy, False);
    Check(g_hostXErrors == 0, "no X error reached the host (framework round)");
    Check(VSTGUI::GetX11ErrorCount() == 0, "no X error in the library (framework round)");
}

}  // namespace smoke
