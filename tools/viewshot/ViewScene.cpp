/*
 * Renders one analysis view off-screen, fed by a product's processing module running in this
 * process. Build makes the plugin for the chosen product, sets "Display Type" and the requested
 * parameters, then puts the view on a frame of the requested size. Run makes the test signal,
 * pushes it through the plugin in sub-blocks and calls Refresh at the editor's idle interval.
 * Refresh decays the meters and hands the module's data to the view. Draw then paints into the
 * frame's back buffer, which WritePng reads, so the calls must come in the order Build, Run, Draw,
 * WritePng.
 */
#include "ViewScene.h"

#include <cairo/cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Platform/gui/vstgui.h"
#include "Sources/GUI/View/DynamicsView.h"
#include "Sources/GUI/View/EqView.h"
#include "Sources/GUI/View/GoniometerView.h"
#include "Sources/GUI/View/OctaveBandView.h"
#include "Sources/GUI/View/SpectrumView.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/ProcessingModule.h"
#include "Sources/Processing/RackExciter.h"
#include "tools/vsthost/DemoSignal.h"

using namespace VSTGUI;

namespace
{

// The product that CurrentProduct() answers in this program, chosen before the effect is built.
EProduct g_product = kProductComp;

// Run passes the plugin at most this many samples per Process call, and Build reports the same
// size through SetBlockSize; the last piece of the signal may be shorter.
constexpr int SUB_BLOCK = 16;
// The products build their EQ view on this grid rate, whatever the host's rate.
constexpr float EQ_VIEW_RATE = 88200.f;
// A dark display behind the view; the product editors draw their panel there instead.
const CColor DISPLAY_BACKGROUND = {16, 20, 24, 255};

// Indexed by EViewKind, so the order must follow the enum; ParseViewKind and ViewKindName both
// read this table.
const char* const VIEW_NAMES[kNumViewKinds] = {"dynamics", "eq", "spectrum", "bands", "goniometer"};

// The "Display Type" that selects a view in each product's editor; 0 where the editor places
// no such view (the preamp places none).
int DisplayMode(EProduct product, EViewKind view)
{
    static const EViewKind DYNAMICS_PRODUCT[3] = {kViewDynamics, kViewSpectrum, kViewBands};
    static const EViewKind PULSE_EQ[3] = {kViewEq, kViewSpectrum, kViewBands};
    static const EViewKind EXCITER[3] = {kViewEq, kViewSpectrum, kViewGoniometer};
    const EViewKind* modes = nullptr;
    switch (product)
    {
    case kProductComp:
    case kProductGate:
    case kProductBusComp:
        modes = DYNAMICS_PRODUCT;
        break;
    case kProductPulseEq:
        modes = PULSE_EQ;
        break;
    case kProductExciter:
        modes = EXCITER;
        break;
    // The preamp and any other product end here, so Build refuses every view for them.
    default:
        return 0;
    }
    // The answer is the view's 1-based position in the product's list: the pulse EQ's spectrum
    // view gives 2 and the exciter's goniometer gives 3.
    for (int m = 0; m < 3; ++m)
        if (modes[m] == view)
            return m + 1;
    return 0;
}

bool MakeSignal(const CSceneSettings& s, std::vector<float>& left, std::vector<float>& right, std::string* error)
{
    // Truncated frame count for noise and sine: 2 s at 48000 Hz gives 96000. The demo branch sizes
    // its buffers itself.
    const size_t n = static_cast<size_t>(s.seconds * s.sampleRate);
    if (s.signal == "demo")
    {
        GenerateDemoSignal(s.sampleRate, s.seconds, left, right);
        return true;
    }
    left.assign(n, 0.f);
    right.assign(n, 0.f);
    if (s.signal == "noise")
    {
        // Same seed and step as the demo signal's noise, so every run draws the same samples; each
        // step keeps the top 24 bits of the state and maps them onto [-1, 1).
        uint32_t state = 0x5EED1234u;
        auto next = [&] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) * (2.f / 16777216.f) - 1.f;
        };
        for (size_t i = 0; i < n; ++i)
        {
            // Left and right take alternate draws, so the two channels differ.
            left[i] = 0.25f * next();
            right[i] = 0.25f * next();
        }
        return true;
    }
    if (s.signal.rfind("sine:", 0) == 0)
    {
        char* end = nullptr;
        // Parsing starts after the five characters of "sine:", and the end pointer must reach the
        // string's end: "sine:1k" fails, and "sine:" alone parses as 0 and then fails the
        // frequency test.
        const double frequency = std::strtod(s.signal.c_str() + 5, &end);
        // At 48000 Hz, sine:1000 passes and sine:24000 fails because it is not below half the
        // rate.
        if (end && !*end && frequency > 0.0 && frequency < s.sampleRate * 0.5)
        {
            for (size_t i = 0; i < n; ++i)
                left[i] = right[i] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * frequency * static_cast<double>(i) / s.sampleRate));
            return true;
        }
    }
    // Reached by unknown names and by sine frequencies that failed to parse or fell out of range.
    if (error)
        *error = "unknown signal '" + s.signal + "' (demo, noise or sine:<Hz> below half the rate)";
    return false;
}

}  // namespace

const CProductSetting& CurrentProduct()
{
    return GetProductSetting(g_product);
}

bool ParseViewKind(const std::string& name, EViewKind& kind)
{
    for (int k = 0; k < kNumViewKinds; ++k)
        if (name == VIEW_NAMES[k])
        {
            kind = static_cast<EViewKind>(k);
            return true;
        }
    return false;
}

const char* ViewKindName(EViewKind kind)
{
    // Out-of-range kinds give an empty name, not a crash.
    return kind >= 0 && kind < kNumViewKinds ? VIEW_NAMES[kind] : "";
}

bool ParseProduct(const std::string& name, EProduct& product)
{
    // Compares against each product setting's exact name, case included, and takes the first
    // match.
    for (int p = 0; p < kNumProducts; ++p)
        if (name == GetProductSetting(static_cast<EProduct>(p)).name)
        {
            product = static_cast<EProduct>(p);
            return true;
        }
    return false;
}

CViewScene::CViewScene() = default;

CViewScene::~CViewScene()
{
    // Only the frame is deleted here; Build handed the view to it with addView. Before Build the
    // frame is null, and deleting null does nothing.
    delete frame;
}

bool CViewScene::Build(const CSceneSettings& s, std::string* error)
{
    settings = s;
    // Checked before anything is built, so a refused view leaves plugin, module and frame unset.
    const int displayMode = DisplayMode(s.product, s.view);
    if (displayMode == 0)
    {
        if (error)
            *error = std::string(GetProductSetting(s.product).name) + " shows no " + ViewKindName(s.view) + " view";
        return false;
    }
    // Both sides must lie in 16..4096 inclusive; 133x67 passes, while 8x67 and 5000x67 fail.
    if (s.width < 16 || s.height < 16 || s.width > 4096 || s.height > 4096)
    {
        if (error)
            *error = "the view size must lie between 16 and 4096 pixels";
        return false;
    }
    // Set before the plugin is made, so the module lookup below uses this product's module id.
    g_product = s.product;
    plugin = std::make_unique<CPlugin>(nullptr);
    plugin->SetSampleRate(s.sampleRate);
    plugin->SetBlockSize(SUB_BLOCK);
    plugin->Reset();
    module = plugin->GetModule(CurrentProduct().moduleId);

    // As the editor shows it: "Display Type" selects the view, then the settings asked for.
    std::vector<std::pair<std::string, float>> parameters = {{"Display Type", static_cast<float>(displayMode)}};
    // "Display Type" comes first and the caller's settings follow in the order given, so a later
    // entry for the same name, "Display Type" included, overrides an earlier one.
    parameters.insert(parameters.end(), s.parameters.begin(), s.parameters.end());
    char name[64];
    for (const auto& [wanted, value] : parameters)
    {
        int index = -1;
        // A linear search by name through the plugin's parameters; the loop stops at the first
        // match.
        for (int i = 0; i < plugin->GetNumParameters() && index < 0; ++i)
        {
            plugin->GetParameterName(i, name);
            if (wanted == name)
                index = i;
        }
        if (index < 0)
        {
            if (error)
                *error = std::string(CurrentProduct().name) + " has no parameter '" + wanted + "'";
            return false;
        }
        plugin->SetParameterUnscaled(index, value);
    }

    const CRect area(0, 0, s.width, s.height);
    // The frame and the view share one rectangle, so the back buffer is exactly the view's size.
    frame = new CFrame(area, nullptr, nullptr);
    frame->setBackgroundColor(DISPLAY_BACKGROUND);
    switch (s.view)
    {
    case kViewDynamics:
        view = new CDynamicsView(area, frame);
        break;
    case kViewEq:
        // The flag is true only when the product is the pulse EQ.
        view = new CEqView(area, frame, s.product == kProductPulseEq, EQ_VIEW_RATE);
        break;
    case kViewSpectrum:
        view = new CSpectrumView(area, frame);
        break;
    case kViewBands:
        view = new COctaveBandView(area, frame);
        break;
    default:
        // Only the goniometer reaches this case, because DisplayMode has already accepted the
        // view.
        view = new CGoniometerView(area, frame);
        break;
    }
    frame->addView(view);
    return true;
}

bool CViewScene::Run(std::string* error)
{
    std::vector<float> left, right;
    if (!MakeSignal(settings, left, right, error))
        return false;
    // Samples between refreshes: 48000 / 30 gives 1600, or 100 sub-blocks. The floor of 1 keeps a
    // refresh rate above the sample rate from producing a zero interval.
    const size_t idle = static_cast<size_t>(std::max(1.f, settings.sampleRate / settings.refreshRate));
    size_t sinceRefresh = 0;
    for (size_t position = 0; position < left.size(); position += SUB_BLOCK)
    {
        // A 100-sample signal runs as six pieces of 16 and one of 4.
        const int n = static_cast<int>(std::min<size_t>(SUB_BLOCK, left.size() - position));
        plugin->PreProcess(n);
        plugin->Process(left.data() + position, right.data() + position, n);
        sinceRefresh += static_cast<size_t>(n);
        if (sinceRefresh >= idle)
        {
            Refresh();
            // Subtracting keeps the remainder, so refreshes stay on schedule when the interval is
            // not a multiple of 16: at 44100 / 30 the interval is 1470, and the 10 samples of
            // overshoot carry into the next interval.
            sinceRefresh -= idle;
        }
    }
    // One more refresh after the loop, so the view reflects the end of the signal even when the
    // last interval was cut short.
    Refresh();
    return true;
}

void CViewScene::Refresh()
{
    // The decay time is one idle period in milliseconds: 1000 / 30 gives about 33.3 ms.
    module->MeterDecay(1000.f / settings.refreshRate);
    switch (settings.view)
    {
    case kViewDynamics:
        static_cast<CDynamicsView*>(view)->Update(module, module->GetVuMeter(), module->GetSidechainMeter());
        break;
    case kViewEq:
        static_cast<CEqView*>(view)->Update(module);
        break;
    case kViewSpectrum:
        static_cast<CSpectrumView*>(view)->Update(module->GetAnalysisRing(), module->GetSampleRate());
        break;
    case kViewBands:
        static_cast<COctaveBandView*>(view)->Update(module->GetAnalysisRing(), module->GetSampleRate());
        break;
    default:
    {
        // This cast is valid because DisplayMode gives the goniometer only to the exciter.
        const CRackExciter* exciter = static_cast<const CRackExciter*>(module);
        static_cast<CGoniometerView*>(view)->Update(exciter->GetLeftRing(), exciter->GetRightRing());
        break;
    }
    }
}

void CViewScene::Draw()
{
    // Idle paints the dirty views into the back buffer that WritePng reads, so call this after Run
    // and before WritePng.
    frame->idle();
}

bool CViewScene::WritePng(const std::string& path, int scale) const
{
    cairo_surface_t* source = frame->getBackBuffer();
    const int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
    // Clamped to 1..16 whatever the caller passes; 0 becomes 1.
    scale = std::max(1, std::min(scale, 16));
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w * scale, h * scale);
    cairo_t* cr = cairo_create(target);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source, 0, 0);
    // Nearest-neighbour filtering turns each source pixel into a sharp square: 133x67 at scale 4
    // becomes 532x268.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(target, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(target);
    return written;
}
