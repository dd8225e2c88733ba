// The art the build draws, checked against the editors' own lists: every bitmap an editor or its
// top bar loads, by name, frame count and size (names and frame counts are the editors', the sizes
// are the art's), each bundle's Resources folder holding exactly what its editor loads, and every
// layout fitting its window with the bitmaps as drawn.
#include <cairo/cairo.h>
#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Individual/BusComp/Layout.h"
#include "Individual/BusComp/Parameters.h"
#include "Individual/Comp/Layout.h"
#include "Individual/Comp/Parameters.h"
#include "Individual/Exciter/Layout.h"
#include "Individual/Exciter/Parameters.h"
#include "Individual/Gate/Layout.h"
#include "Individual/Gate/Parameters.h"
#include "Individual/PreAmp/Layout.h"
#include "Individual/PreAmp/Parameters.h"
#include "Individual/Products.h"
#include "Individual/PulseEq/Layout.h"
#include "Individual/PulseEq/Parameters.h"
#include "Platform/gui/draw/Bitmap.h"
#include "PlexSDK/BaseEditor.h"
#include "tests/support/TempFolder.h"

namespace {

// One row of the expected-art table: a PNG strip in the shared art folder, whose image must be
// width pixels wide and frames * frameHeight tall. For example, black_knob_normal.png with 137
// frames of 52 rows is 52 by 7124 pixels.
struct CExpectedBitmap
{
    const char* name;
    int frames;  // images stacked vertically
    int width;
    // The height of one frame. The tests multiply it by frames to get the whole image's height,
    // and use it as the row offset between neighbouring frames.
    int frameHeight;
};

// What an editor's open loads, then what its top bar loads.
const CExpectedBitmap kBitmaps[] = {
    {"black_knob_normal.png", 137, 52, 52},
    {"black_knob_big.png", 151, 72, 72},
    {"black_knob_normal_5.png", 5, 52, 52},
    {"black_knob_small.png", 137, 44, 44},
    {"black_knob_tiny.png", 151, 32, 32},
    {"modules_panel.png", 1, 120, 40},
    {"on_off.png", 2, 30, 16},
    {"in_out.png", 2, 30, 16},
    {"fast_attack.png", 2, 30, 16},
    {"phase_reverse_switch.png", 2, 30, 16},
    {"vintage_switch.png", 2, 22, 34},
    {"vintage_switch_2.png", 2, 26, 40},
    {"vintage_switch_3.png", 2, 52, 24},
    {"LevelMeter.png", 1, 3, 96},  // one LED per pixel row: 96 LEDs
    {"RmsMeter.png", 1, 3, 96},
    {"PeakLevelMeter.png", 74, 3, 96},
    {"LevelOverload.png", 15, 5, 3},
    {"VU_SSL_20db.png", 151, 113, 22},
    {"VU_SSL_40db.png", 151, 113, 22},
    {"g_switch.png", 2, 30, 16},
    {"exp_switch.png", 2, 30, 16},
    {"eq_mode_hf.png", 2, 30, 16},
    {"eq_mode_lf.png", 2, 30, 16},
    {"eq_mode_mf.png", 2, 30, 16},
    {"knee_switch.png", 2, 30, 16},
    {"listen.png", 2, 18, 14},
    {"clip_switch.png", 2, 30, 16},
    {"preamp_view.png", 1, 160, 48},
    {"preamp_switch.png", 2, 22, 34},
    {"preamp_prepost_switch.png", 2, 48, 24},
    {"vu_meter.png", 151, 136, 76},
    {"Power.png", 2, 20, 20},
    {"Settings.png", 2, 20, 20},
    {"PrevPreset.png", 2, 16, 22},
    {"NextPreset.png", 2, 16, 22},
};

// Looks a bitmap up by file name in kBitmaps. A name that is not in the table records a non-fatal
// test failure and returns the first row, so the caller can go on with a valid reference.
const CExpectedBitmap& Expected(const char* name)
{
    for (const CExpectedBitmap& b : kBitmaps)
        if (std::strcmp(b.name, name) == 0)
            return b;
    ADD_FAILURE() << "no expected bitmap " << name;
    return kBitmaps[0];
}

// Per-product facts that the art tests need beside the layout itself.
struct CProductArt
{
    EProduct product;
    // Points at the product's static layout table. Its product string also names the bundle folder
    // and the art subfolder.
    const CEditorLayout* layout;
    int minWidth, minHeight;  // what the layout needs at least
    std::set<int> unplaced;   // parameters no control of the layout serves
};

// Built once, on the first call, as a function-local static and shared by every test. Four
// products leave power and display type unplaced, the exciter leaves only display type, and the
// preamp places every parameter.
const std::vector<CProductArt>& Products()
{
    static const std::vector<CProductArt> products = {
        {kProductComp, &COMP_LAYOUT, 230, 692, {Comp::kPower, Comp::kDisplayType}},
        {kProductGate, &GATE_LAYOUT, 230, 692, {Gate::kPower, Gate::kDisplayType}},
        {kProductPulseEq, &PULSE_EQ_LAYOUT, 230, 692, {PulseEq::kPower, PulseEq::kDisplayType}},
        {kProductBusComp, &BUS_COMP_LAYOUT, 230, 692, {BusComp::kPower, BusComp::kDisplayType}},
        {kProductExciter, &EXCITER_LAYOUT, 230, 692, {Exciter::kDisplayType}},
        {kProductPreAmp, &PREAMP_LAYOUT, 995, 274, {}},
    };
    return products;
}

// Owns a cairo image surface decoded from a PNG file. It is not copyable, so the destructor
// releases each surface exactly once.
class CPng
{
public:
    // cairo returns an error surface rather than null for a missing or unreadable file, so there
    // is always a surface to destroy, and Ok() tells whether decoding worked.
    explicit CPng(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~CPng() { cairo_surface_destroy(surface); }
    CPng(const CPng&) = delete;
    CPng& operator=(const CPng&) = delete;

    bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int Width() const { return cairo_image_surface_get_width(surface); }
    int Height() const { return cairo_image_surface_get_height(surface); }
    // Rows are addressed through the stride, which may be larger than width * 4. Each pixel is one
    // 32-bit word, which the tests read as alpha in bits 24..31 and red in bits 16..23, as in
    // cairo's ARGB32 layout.
    const uint32_t* Row(int y) const
    {
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                 size_t(y) * cairo_image_surface_get_stride(surface));
    }
    // Compares count consecutive rows starting at row a with those starting at row b, byte for
    // byte over the visible width only, so any stride padding never counts. Callers keep a + count
    // and b + count within the image height.
    bool SameRows(int a, int b, int count) const
    {
        for (int i = 0; i < count; ++i)
            if (std::memcmp(Row(a + i), Row(b + i), size_t(Width()) * 4) != 0)
                return false;
        return true;
    }

    cairo_surface_t* surface;
};

// VX_ART_DIR is a compile-time macro; the bitmaps shared by all products lie in its shared
// subfolder.
std::string Shared(const std::string& name)
{
    return std::string(VX_ART_DIR) + "/shared/" + name;
}

// Lists the names in a folder, skipping any name that starts with a dot (so . and .. and hidden
// files are left out). A folder that cannot be opened gives an empty set, which then fails the
// equality checks instead of crashing.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// What a product's bundle must hold: everything its editor and top bar load, and its background.
std::set<std::string> ExpectedResources()
{
    // Every product expects the same set of names: the whole table plus its background.
    std::set<std::string> names{"Background.png"};
    for (const CExpectedBitmap& b : kBitmaps)
        names.insert(b.name);
    return names;
}

// Ties the table to the art in three ways: each file decodes at the listed size, the editors' own
// name lists equal the table's names, and the shared folder holds those files and nothing else.
TEST(Art, EveryBitmapHasItsNameFrameCountAndSize)
{
    std::set<std::string> expected;
    for (const CExpectedBitmap& b : kBitmaps)
    {
        expected.insert(b.name);
        CPng png(Shared(b.name));
        ASSERT_TRUE(png.Ok()) << b.name;
        EXPECT_EQ(png.Width(), b.width) << b.name;
        // Frames are stacked vertically, so the total height must be exactly frames times
        // frameHeight. For example, on_off.png must be 2 * 16 = 32 rows tall.
        EXPECT_EQ(png.Height(), b.frames * b.frameHeight) << b.name;
    }
    // The editors' and the top bar's lists name the same files as this table.
    std::set<std::string> loaded;
    for (const char* name : EDITOR_BITMAPS)
        loaded.insert(name);
    for (const char* name : TOP_BAR_BITMAPS)
        loaded.insert(name);
    // Comparing sets ignores order and any name that appears in both EDITOR_BITMAPS and
    // TOP_BAR_BITMAPS.
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(FilesIn(std::string(VX_ART_DIR) + "/shared"), expected);
}

// Compares each frame only with the next one, so two identical neighbouring steps fail.
// Single-frame strips skip the inner loop, since f + 1 < 1 never holds.
TEST(Art, NoTwoNeighbouringFramesOfAStripAreAlike)
{
    for (const CExpectedBitmap& b : kBitmaps)
    {
        CPng png(Shared(b.name));
        ASSERT_TRUE(png.Ok()) << b.name;
        for (int f = 0; f + 1 < b.frames; ++f)
            EXPECT_FALSE(png.SameRows(f * b.frameHeight, (f + 1) * b.frameHeight, b.frameHeight))
                << b.name << " frames " << f << " and " << f + 1;
    }
}

// The peak meter lies over the level and RMS meters at the same place: with no peak its image
// must let them show. The overload lamp fades from lit (last frame) to dark (first).
TEST(Art, AnEmptyPeakMeterIsClearAndTheOverloadLampFades)
{
    CPng peak(Shared("PeakLevelMeter.png"));
    ASSERT_TRUE(peak.Ok());
    // Frame 0 covers rows 0 to frameHeight - 1, and every pixel there must have alpha 0.
    const int h = Expected("PeakLevelMeter.png").frameHeight;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < peak.Width(); ++x)
            ASSERT_EQ(peak.Row(y)[x] >> 24, 0u) << "frame 0 at " << x << ", " << y;

    CPng lamp(Shared("LevelOverload.png"));
    ASSERT_TRUE(lamp.Ok());
    const int lh = Expected("LevelOverload.png").frameHeight;
    // Starting at -1 lets frame 0 pass even when its red sum is zero. Each later frame's red sum
    // must then be strictly greater than the one before.
    long previous = -1;
    // 15 is LevelOverload.png's frame count in kBitmaps.
    for (int f = 0; f < 15; ++f)
    {
        long red = 0;
        for (int y = f * lh; y < (f + 1) * lh; ++y)
            for (int x = 0; x < lamp.Width(); ++x)
                red += (lamp.Row(y)[x] >> 16) & 255;
        EXPECT_GT(red, previous) << "frame " << f;
        previous = red;
    }
}

// For each product, the bundle's Resources folder must list exactly the expected names, and each
// of them must load through VSTGUI's CBitmap by bare name.
TEST(Art, EachBundleHoldsExactlyWhatItsEditorLoads)
{
    for (const CProductArt& p : Products())
    {
        const std::string resources =
            std::string(VX_BUNDLE_DIR) + "/" + p.layout->product + ".bundle/Contents/Resources";
        EXPECT_EQ(FilesIn(resources), ExpectedResources()) << p.layout->product;

        // Loaded as the editor loads them: by name from the bundle, none of them empty.
        VSTGUI::CBitmap::setResourceFolder(resources.c_str());
        for (const std::string& name : ExpectedResources())
        {
            // Each bitmap is created by this test and released with forget() once it has been
            // checked.
            VSTGUI::CBitmap* bitmap = new VSTGUI::CBitmap(name.c_str());
            EXPECT_TRUE(bitmap->isLoaded()) << p.layout->product << " " << name;
            EXPECT_GT(bitmap->getWidth(), 0) << name;
            EXPECT_GT(bitmap->getHeight(), 0) << name;
            // Only the background must match the layout's window size, and that size must reach
            // the product's minimum, for example 995 by 274 for the preamp.
            if (name == EDITOR_BACKGROUND)
            {
                EXPECT_EQ(bitmap->getWidth(), p.layout->width) << p.layout->product;
                EXPECT_EQ(bitmap->getHeight(), p.layout->height) << p.layout->product;
                EXPECT_GE(bitmap->getWidth(), p.minWidth) << p.layout->product;
                EXPECT_GE(bitmap->getHeight(), p.minHeight) << p.layout->product;
            }
            bitmap->forget();
        }
        // Resets the resource folder so that nothing loaded later comes from the last product's
        // bundle.
        VSTGUI::CBitmap::setResourceFolder("");
    }
}

// Edges that only touch (a.right == b.left) do not count as overlap, and a rectangle of zero width
// or height never overlaps anything.
bool Overlap(const CLayoutRect& a, const CLayoutRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Exact equality of all four edges, used to allow controls that are deliberately stacked at one
// place.
bool Same(const CLayoutRect& a, const CLayoutRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsMeter(EControlKind kind)
{
    return kind == EControlKind::kLevelMeter || kind == EControlKind::kRmsMeter ||
           kind == EControlKind::kPeakMeter;
}

// A row without a bitmap uses the rectangle written in the layout. A row with a bitmap is resolved
// by ResolveRect from the bitmap's full pixel width and height, that is, the whole strip's height
// and not one frame's.
CLayoutRect Placed(const CEditorLayoutRow& row)
{
    if (!row.bitmap)
        return {row.left, row.top, row.right, row.bottom};
    // Caches sizes by bitmap name across all calls and tests, so each PNG is decoded once. A
    // failed decode is cached too, and only its first use records the failure.
    static std::map<std::string, std::pair<int, int>> sizes;
    auto found = sizes.find(row.bitmap);
    if (found == sizes.end())
    {
        CPng png(Shared(row.bitmap));
        EXPECT_TRUE(png.Ok()) << row.bitmap;
        found = sizes.emplace(row.bitmap, std::make_pair(png.Width(), png.Height())).first;
    }
    return ResolveRect(row, found->second.first, found->second.second);
}

// The top bar's own controls, placed from its rectangle and bitmaps as the top bar places them.
std::vector<CLayoutRect> TopBarControls(const CEditorLayoutRow& bar)
{
    // Recomputes the top bar's children in bar-local coordinates, then shifts them by the bar's
    // origin, so the status-line check can compare them with rectangles in window coordinates.
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    const CExpectedBitmap& power = Expected("Power.png");
    const CExpectedBitmap& settings = Expected("Settings.png");
    const CExpectedBitmap& prev = Expected("PrevPreset.png");
    const int ph = prev.frames * prev.frameHeight;
    // Power sits at the right edge, inset by half of what the bar's height leaves beside its
    // width. For a bar 40 high and the 20-pixel icon, px = w - 30 and py = 10.
    const int px = w - power.width - (h - power.width) / 2, py = (h - power.width) / 2;
    // Settings is square and sits at the left, with the same margin on its left and its top.
    const int m = (h - settings.width) / 2;
    // The preset arrows bracket a centred preset field presetWidth wide. The arrow strip holds two
    // frames, so ph / 2 is one arrow's height, and t centres that height vertically.
    const int l = (w - bar.presetWidth) / 2, r = (w + bar.presetWidth) / 2, t = (h - ph / 2) / 2;
    // The preset name box lies between the two arrows and is centred on presetHeight.
    const int bt = (h - bar.presetHeight) / 2;
    std::vector<CLayoutRect> places = {
        {px, py, px + power.width, py + power.frameHeight},
        {m, m, m + settings.width, m + settings.width},
        {l, t, l + prev.width, t + ph / 2},
        {r - prev.width, t, r, t + ph / 2},
        {l + prev.width, bt, r - prev.width, bt + bar.presetHeight},
    };
    // Moves each place from bar-local to window coordinates.
    for (CLayoutRect& p : places)
        p = {p.left + bar.left, p.top + bar.top, p.right + bar.left, p.bottom + bar.top};
    return places;
}

// Each row's rectangle must lie inside the window and must not be empty. Then no two rows may
// overlap, except meters or analysis views stacked at exactly one place, and a status line inside
// the top bar.
TEST(Art, EveryControlFitsItsWindowAndClearsItsNeighbours)
{
    for (const CProductArt& p : Products())
    {
        const CEditorLayout& layout = *p.layout;
        std::vector<CLayoutRect> rects;
        for (int i = 0; i < layout.rowCount; ++i)
        {
            const CLayoutRect r = Placed(layout.rows[i]);
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= layout.width && r.bottom <= layout.height &&
                        r.right > r.left && r.bottom > r.top)
                << layout.product << " row " << i + 1;
            rects.push_back(r);
        }
        for (int i = 0; i < layout.rowCount; ++i)
            for (int j = i + 1; j < layout.rowCount; ++j)
            {
                const CEditorLayoutRow& a = layout.rows[i];
                const CEditorLayoutRow& b = layout.rows[j];
                // Meters stack at one place and the views share the display.
                if ((IsMeter(a.kind) && IsMeter(b.kind) && Same(rects[i], rects[j])) ||
                    (IsAnalysisView(a.kind) && IsAnalysisView(b.kind) && Same(rects[i], rects[j])))
                    continue;
                // An overlap with the top bar is allowed only for a status line, and only where
                // the status line misses every one of the top bar's controls.
                if (a.kind == EControlKind::kTopBar || b.kind == EControlKind::kTopBar)
                {
                    // Inside the bar only the status line may lie, clear of the bar's controls.
                    const CEditorLayoutRow& bar = a.kind == EControlKind::kTopBar ? a : b;
                    const CLayoutRect& other = a.kind == EControlKind::kTopBar ? rects[j] : rects[i];
                    // Without an overlap there is nothing more to check for this pair.
                    if (!Overlap(rects[i], rects[j]))
                        continue;
                    EXPECT_EQ((a.kind == EControlKind::kTopBar ? b : a).kind, EControlKind::kStatusLine)
                        << layout.product << " rows " << i + 1 << " and " << j + 1;
                    for (const CLayoutRect& c : TopBarControls(bar))
                        EXPECT_FALSE(Overlap(c, other)) << layout.product << " status line and top bar";
                    continue;
                }
                EXPECT_FALSE(Overlap(rects[i], rects[j]))
                    << layout.product << " rows " << i + 1 << " and " << j + 1;
            }
    }
}

// Two transcriptions of one product checked against each other: the parameter table and the
// layout. Each parameter has exactly one control, save those the editor serves otherwise, and
// a stepped control shows as many steps as its parameter has.
TEST(Art, EachLayoutServesEveryParameterOnce)
{
    // For every parameter row in the product setting, counts the layout rows that serve it: knobs,
    // on/off buttons, list controls and the top bar, each with a matching tag.
    for (const CProductArt& p : Products())
    {
        const CProductSetting& setting = GetProductSetting(p.product);
        const CEditorLayout& layout = *p.layout;
        for (int k = 0; k < setting.numParameterRows; ++k)
        {
            const CParameterRow& parameter = setting.parameters[k];
            int controls = 0;
            for (int i = 0; i < layout.rowCount; ++i)
            {
                const CEditorLayoutRow& row = layout.rows[i];
                const bool serves =
                    row.kind == EControlKind::kKnob || row.kind == EControlKind::kOnOffButton ||
                    row.kind == EControlKind::kListControl || row.kind == EControlKind::kTopBar;
                if (!serves || row.tag != parameter.index)
                    continue;
                ++controls;
                // A top-bar row counts toward the total but has no steps or frames to compare.
                if (row.kind == EControlKind::kTopBar)
                    continue;
                // A stepped parameter running from 0 to 5 has 6 steps. Continuous parameters
                // expect 0, so a non-zero step count on their control fails.
                const int steps =
                    parameter.curve == kCurveStepped ? int(parameter.maximum - parameter.minimum) + 1 : 0;
                EXPECT_EQ(row.steps, steps) << layout.product << " " << parameter.name;
                // Knob strips under 100 frames are step strips with one frame per step, for
                // example black_knob_normal_5.png's 5 frames for a parameter running from 0 to 4.
                // The 137- and 151-frame strips are not checked here.
                if (row.kind == EControlKind::kKnob && row.frames < 100)
                {
                    EXPECT_EQ(row.frames, steps) << layout.product << " " << parameter.name;
                }
            }
            // A parameter listed in unplaced must have no control at all; every other parameter
            // must have exactly one.
            const int expected = p.unplaced.count(parameter.index) ? 0 : 1;
            EXPECT_EQ(controls, expected) << layout.product << " " << parameter.name;
        }
    }
}

// The layouts write the framework's fixed tags as numbers (they depend on nothing): they must be
// the framework's.
TEST(Art, FixedTagsAreTheFrameworks)
{
    // Kick buttons may carry only one of three framework tags, the k-th peak meter row in layout
    // order must carry TAG_PEAK_METER + k, and overload lamps must carry TAG_OVERLOAD_LED.
    for (const CProductArt& p : Products())
    {
        int peakMeters = 0;
        for (int i = 0; i < p.layout->rowCount; ++i)
        {
            const CEditorLayoutRow& row = p.layout->rows[i];
            if (row.kind == EControlKind::kKickButton)
            {
                EXPECT_TRUE(row.tag == TAG_MODULE_OPTION_MENU || row.tag == TAG_PRODUCT_LINK ||
                            row.tag == TAG_HOME_LINK)
                    << p.layout->product << " row " << i + 1;
            }
            if (row.kind == EControlKind::kPeakMeter)
            {
                // peakMeters counts in row order, so reordering the peak meter rows changes which
                // tag each of them must carry.
                EXPECT_EQ(row.tag, TAG_PEAK_METER + peakMeters++) << p.layout->product;
            }
            if (row.kind == EControlKind::kOverloadLamp)
            {
                EXPECT_EQ(row.tag, TAG_OVERLOAD_LED) << p.layout->product;
            }
        }
    }
}

// Reads the whole file as raw bytes. A missing file reads as an empty string.
std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Run again, the generator writes the very bytes the build wrote.
TEST(Art, TheGeneratorDrawsTheSameBytesOnEveryRun)
{
    // Runs the art generator named by VX_ARTGEN into a fresh temporary folder, then compares its
    // output byte for byte with what the build wrote.
    CTempFolder folder;
    std::string program = VX_ARTGEN;
    std::string target = folder.Path() + "/art";
    // posix_spawn takes a non-const argv. argv[0] is the program path, the only argument is the
    // output folder, and both strings outlive the call.
    char* argv[] = {&program[0], &target[0], nullptr};
    pid_t pid = 0;
    // Passing environ gives the generator the test's own environment.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A generator that crashes or exits with a non-zero status stops the test before any
    // comparison.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // The file list comes from the build's shared folder plus each product's background, so a file
    // the generator did not write reads as empty and fails the comparison.
    std::vector<std::string> files;
    for (const std::string& name : FilesIn(std::string(VX_ART_DIR) + "/shared"))
        files.push_back("shared/" + name);
    for (const CProductArt& p : Products())
        files.push_back(std::string(p.layout->product) + "/" + EDITOR_BACKGROUND);
    for (const std::string& file : files)
    {
        const std::string built = Bytes(std::string(VX_ART_DIR) + "/" + file);
        // Guards against both sides being empty and therefore equal.
        EXPECT_FALSE(built.empty()) << file;
        EXPECT_TRUE(built == Bytes(target + "/" + file)) << file;
    }
}

}  // namespace
