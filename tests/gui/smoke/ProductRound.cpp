// The products' round: each product's bundle loaded as a host loads it, its editor opened in a
// real window through the VST opcodes and used with XTest where its layout table places the
// controls; only the host's view (parameters, automation, pixels) is checked.
#include <cmath>

#include "Individual/BusComp/Layout.h"
#include "Individual/Comp/Layout.h"
#include "Individual/Exciter/Layout.h"
#include "Individual/Gate/Layout.h"
#include "Individual/PreAmp/Layout.h"
#include "Individual/PulseEq/Layout.h"
#include "SmokeSupport.h"

namespace smoke {

namespace {

struct CProductCase
{
    const char* name;
    const CEditorLayout* layout;
    int knob;    // dragged up 50 pixels
    int toggle;  // an on/off switch, clicked
};

const CProductCase PRODUCTS[] = {
    {"VX-Comp", &COMP_LAYOUT, 4, 13},         {"VX-Gate", &GATE_LAYOUT, 4, 15},
    {"VX-PulseEq", &PULSE_EQ_LAYOUT, 4, 12}, {"VX-BusComp", &BUS_COMP_LAYOUT, 4, 10},
    {"VX-Exciter", &EXCITER_LAYOUT, 4, 6},   {"VX-PreAmp", &PREAMP_LAYOUT, 5, 9},
};

const CEditorLayoutRow* RowOf(const CEditorLayout& layout, long tag)
{
    for (int r = 0; r < layout.rowCount; ++r)
        if (layout.rows[r].tag == tag)
            return &layout.rows[r];
    return nullptr;
}

// The centre of a bitmap control's first frame, from its row and its bitmap in the bundle.
bool ControlCentre(const std::string& resources, const CEditorLayoutRow& row, int& x, int& y)
{
    VSTGUI::CBitmap::setResourceFolder(resources.c_str());
    VSTGUI::CBitmap* bitmap = new VSTGUI::CBitmap(row.bitmap);
    const CLayoutRect r = ResolveRect(row, (int)bitmap->getWidth(), (int)bitmap->getHeight());
    const bool loaded = bitmap->isLoaded();
    bitmap->forget();
    x = (r.left + r.right) / 2;
    y = (r.top + r.bottom) / 2;
    return loaded;
}

void RoundWithProduct(Display* dpy, const CProductCase& product)
{
    const std::string bundle = std::string(VX_BUNDLE_DIR) + "/" + product.name + ".bundle";
    const std::string what = std::string(product.name) + ": ";
    CVstHost host;
    std::string error;
    Check(host.Load(bundle, &error), what + "load the bundle " + error);
    if (!host.Effect())
        return;
    host.Open();
    host.SetSampleRate(48000);
    host.SetBlockSize(512);
    host.Resume();
    Check((host.Effect()->flags & effFlagsHasEditor) != 0, what + "the effect has an editor");

    ERect* rect = nullptr;
    host.Dispatch(effEditGetRect, 0, 0, &rect);
    Check(rect && rect->right - rect->left == product.layout->width &&
              rect->bottom - rect->top == product.layout->height,
          what + "effEditGetRect gives the background's size");
    Window hostWindow = MakeHostWindow(dpy, product.layout->width, product.layout->height);
    Check(host.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(hostWindow)) == 1, what + "effEditOpen answers 1");
    IdleFor(host, 10);
    const Window child = FirstChild(dpy, hostWindow);
    Check(child != 0, what + "a child window in the host's window");

    // The panel is drawn: the art's face and a knob differ.
    const CEditorLayoutRow* knob = RowOf(*product.layout, product.knob);
    int kx = 0, ky = 0;
    Check(knob && ControlCentre(bundle + "/Contents/Resources", *knob, kx, ky), what + "the knob's bitmap");
    if (!knob || !child)
        return;
    Check(WindowPixel(dpy, child, kx, ky) != WindowPixel(dpy, child, 3, product.layout->height / 2),
          what + "the window shows the panel and its knob");

    // Drag the knob up 50 pixels in linear mode: a quarter of its range.
    host.Dispatch(effSetEditKnobMode, 0, VSTGUI::kLinearMode);
    host.ClearCalls();
    const float before = host.GetParameter(product.knob);
    int x = 0, y = 0;
    RootPosition(dpy, child, kx, ky, x, y);
    DragUp50(dpy, host, x, y);
    const float after = host.GetParameter(product.knob);
    Check(std::fabs(after - before - 0.25f) < 0.02f,
          what + "the drag moved the parameter a quarter (" + std::to_string(before) + " -> " + std::to_string(after) + ")");
    size_t automations = 0;
    for (const CHostCall& call : host.Calls())
        automations += call.opcode == audioMasterAutomate && call.index == product.knob;
    Check(automations > 0, what + "the host saw the knob's automation");
    Check(host.CountCalls(audioMasterBeginEdit) == 1 && host.CountCalls(audioMasterEndEdit) == 1,
          what + "the drag is one gesture");

    // A click on the switch turns it over.
    const CEditorLayoutRow* toggle = RowOf(*product.layout, product.toggle);
    int tx = 0, ty = 0;
    Check(toggle && ControlCentre(bundle + "/Contents/Resources", *toggle, tx, ty), what + "the switch's bitmap");
    if (toggle)
    {
        const float was = host.GetParameter(product.toggle);
        RootPosition(dpy, child, tx, ty, x, y);
        ClickAt(dpy, x, y);
        Check(IdleUntil(host, [&] { return host.GetParameter(product.toggle) != was; }),
              what + "a click turns the switch over");
    }

    host.Dispatch(effEditClose);
    IdleFor(host, 2);
    Check(FirstChild(dpy, hostWindow) == 0, what + "closing removes the child window");
    XDestroyWindow(dpy, hostWindow);
    XSync(dpy, False);
    host.Suspend();
    host.Close();
    Check(g_hostXErrors == 0, what + "no X error reached the host");
}

}  // namespace

void RoundWithProductEditors(Display* dpy)
{
    for (const CProductCase& product : PRODUCTS)
        RoundWithProduct(dpy, product);
}

}  // namespace smoke
