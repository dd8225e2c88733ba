/*
 * Supplies the helpers the GUI tests share: a process-wide folder of generated bitmaps, raw pixel
 * reads from cairo image surfaces, golden-picture comparison, a fixture that checks live library
 * objects, and recorders for listener calls and view events. CGuiTest::SetUp points CBitmap at the
 * art folder and snapshots the live-object counts, and TearDown compares against that snapshot.
 * Any frame a test builds must therefore be deleted before the base TearDown runs. CProbeView
 * instances write into a log vector the test hands them, so several probes can share one ordered
 * log. Press, Release and Motion build the pointer records that tests feed to a frame's platform
 * input translator.
 */
#include "GuiTestSupport.h"

#include <cairo/cairo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "tests/gui/kit/TestArt.h"
#include "tests/support/TempFolder.h"

using namespace VSTGUI;

namespace guitest {

// The folder is created and filled on the first call only. Later calls return the same path even
// if writing failed, because that failure is reported once, through ADD_FAILURE in whichever test
// made the first call, and is not retried.
const std::string& ArtFolder()
{
    // As a function-local static, the folder lives until process exit and is shared by every test.
    static std::unique_ptr<CTempFolder> folder;
    if (!folder)
    {
        folder.reset(new CTempFolder());
        if (!WriteTestArt(folder->Path()))
            ADD_FAILURE() << "cannot write the test art into " << folder->Path();
    }
    return folder->Path();
}

uint32_t Pixel(cairo_surface_t* surface, int x, int y)
{
    // Flushing makes pending drawing visible in the raw data before it is read.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Out-of-range coordinates return 0 instead of reading outside the buffer, so a probe off the
    // edge reads as fully transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are stride bytes apart, which can exceed width * 4, and each pixel is one 32-bit word;
    // with stride 800, pixel (3, 2) starts at byte 2 * 800 + 12 = 1612.
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

bool RegeneratingGoldens()
{
    // Unset, empty or "0" means compare; any other value, including "00" or "false", means
    // regenerate.
    const char* value = std::getenv("VX_REGENERATE_GOLDENS");
    return value && *value && std::string(value) != "0";
}

::testing::AssertionResult MatchesGolden(CFrame* frame, const std::string& name, double allowedFraction)
{
    const std::string path = std::string(VX_SOURCE_DIR) + "/tests/gui/golden/" + name + ".png";
    cairo_surface_t* actual = frame->getBackBuffer();
    cairo_surface_flush(actual);
    // In regenerate mode the current back buffer overwrites the golden in the source tree, and the
    // call succeeds without any comparison.
    if (RegeneratingGoldens())
    {
        if (cairo_surface_write_to_png(actual, path.c_str()) != CAIRO_STATUS_SUCCESS)
            return ::testing::AssertionFailure() << "cannot write " << path;
        std::printf("wrote golden %s\n", path.c_str());
        return ::testing::AssertionSuccess();
    }
    cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
    // The guard destroys the loaded golden on every return below, failure paths included.
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> guard(golden, cairo_surface_destroy);
    // A missing or unreadable file shows up as an error status on the returned surface.
    if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS)
        return ::testing::AssertionFailure() << "no golden " << path;
    const int width = cairo_image_surface_get_width(actual), height = cairo_image_surface_get_height(actual);
    // Sizes must match exactly; no scaling or cropping is tried.
    if (cairo_image_surface_get_width(golden) != width || cairo_image_surface_get_height(golden) != height)
        return ::testing::AssertionFailure() << "golden " << name << " has another size";

    cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* diffData = cairo_image_surface_get_data(diff);
    const int diffStride = cairo_image_surface_get_stride(diff);
    long different = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Opaque and transparent goldens alike: compare all four channels as stored.
            const uint32_t a = Pixel(actual, x, y), g = Pixel(golden, x, y);
            int largest = 0;
            // All four bytes of the word are checked, alpha included, and the largest difference
            // is kept; actual 0xFF102030 against golden 0xFF102034 gives 4.
            for (int shift = 0; shift < 32; shift += 8)
            {
                const int d = std::abs((int)((a >> shift) & 255) - (int)((g >> shift) & 255));
                largest = std::max(largest, d);
            }
            worst = std::max(worst, largest);
            uint32_t* out = reinterpret_cast<uint32_t*>(diffData + y * diffStride + x * 4);
            *out = largest > 3 ? 0xFFFF0000u : (0xFF000000u | ((g >> 2) & 0x3F3F3F));
            different += largest > 3 ? 1 : 0;
        }
    // Tells cairo that the diff's data was written directly, before it is saved as a PNG.
    cairo_surface_mark_dirty(diff);
    // This is differing pixels over all pixels; with the header's default of 0.001, a 200 by 100
    // frame (20000 pixels) may have up to 20 differing pixels.
    const double fraction = (double)different / ((double)width * height);
    if (fraction <= allowedFraction)
    {
        cairo_surface_destroy(diff);
        return ::testing::AssertionSuccess();
    }
    // On failure, the diff and the actual picture go to the test framework's temporary directory
    // under the golden's name, and both paths appear in the message; write errors here are not
    // checked.
    const std::string diffPath = ::testing::TempDir() + "gui-diff-" + name + ".png";
    const std::string actualPath = ::testing::TempDir() + "gui-actual-" + name + ".png";
    cairo_surface_write_to_png(diff, diffPath.c_str());
    cairo_surface_write_to_png(actual, actualPath.c_str());
    cairo_surface_destroy(diff);
    return ::testing::AssertionFailure() << different << " pixels of " << name << " differ (" << fraction * 100
                                         << " %, largest channel difference " << worst << "); see " << diffPath
                                         << " and " << actualPath;
}

void CGuiTest::SetUp()
{
    // Lets bitmaps created by file name, such as "probe_vu_on.png", be found in the generated art
    // folder.
    CBitmap::setResourceFolder(ArtFolder().c_str());
    // The snapshot is taken after the resource folder is set, and TearDown compares against it.
    before = CLiveObjects::Now();
}

void CGuiTest::TearDown()
{
    const CLiveObjects after = CLiveObjects::Now();
    // Counts must be equal for each kind; a difference in either direction fails.
    EXPECT_EQ(after.views, before.views) << "views leaked or freed twice";
    EXPECT_EQ(after.bitmaps, before.bitmaps) << "bitmaps leaked or freed twice";
    EXPECT_EQ(after.fonts, before.fonts) << "fonts leaked or freed twice";
    EXPECT_EQ(after.menuItems, before.menuItems) << "menu items leaked or freed twice";
    // Clears the resource folder so one test's setting does not carry into the next.
    CBitmap::setResourceFolder(nullptr);
}

void CRecordingListener::valueChanged(CControl* control)
{
    // Each callback appends one record with the control's tag, value and pointer at the moment of
    // the call, so tests can check both order and intermediate values.
    calls.push_back({"changed", control->getTag(), control->getValue(), control});
}

long CRecordingListener::controlModifierClicked(CControl* control, long buttons)
{
    // Here the value field carries the button flags converted to float, not the control's value.
    calls.push_back({"modifier", control->getTag(), (float)buttons, control});
    // Tests set modifierAnswer beforehand to choose what the control receives.
    return modifierAnswer;
}

void CRecordingListener::controlBeginEdit(CControl* control)
{
    calls.push_back({"begin", control->getTag(), control->getValue(), control});
}

void CRecordingListener::controlEndEdit(CControl* control)
{
    calls.push_back({"end", control->getTag(), control->getValue(), control});
}

// Only "changed" records contribute, in call order.
std::vector<float> CRecordingListener::Values() const
{
    std::vector<float> values;
    for (const CCall& call : calls)
        if (call.what == "changed")
            values.push_back(call.value);
    return values;
}

// Joins the record kinds with single spaces: begin, changed, end give "begin changed end", and no
// calls give an empty string.
std::string CRecordingListener::Sequence() const
{
    std::string out;
    for (const CCall& call : calls)
        out += (out.empty() ? "" : " ") + call.what;
    return out;
}

// The log starts null, so a probe records nothing until the test points it at a vector.
CProbeView::CProbeView(const CRect& size, const char* name, CMouseEventResult answer)
    : CView(size), log(nullptr), name(name), answer(answer)
{
}

void CProbeView::Record(const char* what, const CPoint& where, long buttons)
{
    if (!log)
        return;
    std::ostringstream text;
    // Produces lines such as "p.down:10,10:2": name, event, point, then the buttons in
    // hexadecimal.
    text << name << "." << what << ":" << where.h << "," << where.v << ":" << std::hex << buttons;
    log->push_back(text.str());
}

CMouseEventResult CProbeView::onMouseDown(CPoint& where, const long& buttons)
{
    Record("down", where, buttons);
    // Mouse-down returns the answer given at construction, which lets a test make the probe
    // decline a press.
    return answer;
}

CMouseEventResult CProbeView::onMouseUp(CPoint& where, const long& buttons)
{
    Record("up", where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CProbeView::onMouseMoved(CPoint& where, const long& buttons)
{
    Record("moved", where, buttons);
    // Move replies come from moveAnswer, which is set separately from the down answer.
    return moveAnswer;
}

CMouseEventResult CProbeView::onMouseEntered(CPoint& where, const long& buttons)
{
    Record("entered", where, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CProbeView::onMouseExited(CPoint& where, const long& buttons)
{
    Record("exited", where, buttons);
    return kMouseEventHandled;
}

bool CProbeView::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    std::ostringstream what;
    // The distance is folded into the event name, so a step of -1 logs as "p.wheel-1:" followed by
    // point and buttons.
    what << "wheel" << distance;
    Record(what.str().c_str(), where, buttons);
    return true;
}

void CProbeView::draw(CDrawContext* context)
{
    ++draws;
    // The default colour has zero alpha, so a probe paints nothing unless a test gives it a
    // colour; draws still counts every call.
    if (colour.alpha)
    {
        context->setFillColor(colour);
        context->drawRect(size, kDrawFilled);
    }
    // Marks the probe clean once it has drawn.
    setDirty(false);
}

// Fields not set here keep CInputRecord's defaults. Press, Release and Motion differ only in the
// record type and, for Motion, in setting no button.
CInputRecord Press(long x, long y, unsigned button, unsigned state, unsigned long time)
{
    CInputRecord r;
    r.type = CInputRecord::kPress;
    r.x = x;
    r.y = y;
    r.button = button;
    r.state = state;
    r.time = time;
    return r;
}

CInputRecord Release(long x, long y, unsigned button, unsigned state, unsigned long time)
{
    CInputRecord r;
    r.type = CInputRecord::kRelease;
    r.x = x;
    r.y = y;
    r.button = button;
    r.state = state;
    r.time = time;
    return r;
}

CInputRecord Motion(long x, long y, unsigned state, unsigned long time)
{
    CInputRecord r;
    r.type = CInputRecord::kMotion;
    r.x = x;
    r.y = y;
    r.state = state;
    r.time = time;
    return r;
}

}  // namespace guitest
