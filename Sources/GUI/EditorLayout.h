// A product editor's layout as data: one row per control the editor creates, in creation order,
// with the legend the panel art prints for it. The shared product editor builds its controls from
// these rows and the art generator labels each product's background from them, so neither keeps a
// copy of the other's numbers. Plain data: no GUI or engine dependency.
#pragma once

#include <array>
#include <cstddef>

enum class EControlKind
{
    kKickButton,  // no bitmap; the panel art shows the button
    kTopBar,      // tag: the power parameter
    kStatusLine,
    kKnob,         // AddKnob; a stepped parameter gets the stepped knob
    kOnOffButton,  // AddOnOffButton; the bitmap holds off above on
    kListControl,  // AddListControl
    kMovieBitmap,  // VU strip or needle
    kDynamicsView,
    kSpectrumView,
    kOctaveBandView,
    kEqView,
    kGoniometerView,
    kLevelMeter,    // CDecibelMeter, one LED per pixel row of its bitmap
    kRmsMeter,      // CDecibelMeter
    kPeakMeter,     // CMultiDecibelMeter
    kOverloadLamp,  // CMovieBitmap
};

// The analysis views share the display; one of them at most is shown.
constexpr bool IsAnalysisView(EControlKind kind)
{
    return kind == EControlKind::kDynamicsView || kind == EControlKind::kSpectrumView ||
           kind == EControlKind::kOctaveBandView || kind == EControlKind::kEqView ||
           kind == EControlKind::kGoniometerView;
}

enum class EListDelegate
{
    kNone,
    kSlope,  // CSlopeMenuDelegate
    kHpf,    // CHpfMenuDelegate
};

// Where the art prints a control's legend, relative to the control's rectangle.
enum class ELegendPlace
{
    kNone,
    kBelow,
    kAbove,
    kLeft,
    kRight,
    kInside,  // the text is the face of a bitmap-less button
};

// A rectangle edge that the bitmap sets: its width, or the height of one frame.
constexpr int kFromBitmap = -1;
// The status line's horizontal alignment when the layout sets none.
constexpr int kNoAlignment = -1;
constexpr int kTagNone = -1;

constexpr int kEditorFontSmall = 10;  // "Arial" 10: status line, lists, top bar status
constexpr int kEditorFontLarge = 12;  // "Arial" 12: preset browser

struct CEditorLayoutRow
{
    EControlKind kind;
    long tag;
    int left, top, right, bottom;  // right and bottom may be kFromBitmap
    const char* bitmap;            // resource name, null for none
    int frames;                    // images in the bitmap's vertical strip, 0 without a bitmap

    // Settings of the kinds that have them; zero elsewhere.
    long style;                     // on/off buttons: the last argument; LED meters: 2 (vertical)
    int fontSize;                   // lists, status line
    bool popupOnClick;              // lists
    EListDelegate delegate;         // lists
    int messageTimeMs;              // status line
    int alignment;                  // status line: 2 right, kNoAlignment
    int presetWidth, presetHeight;  // top bar: the preset browser's area
    const char* userFolder;         // top bar
    const char* presetsSubPath;     // top bar
    const char* extension;          // top bar
    float maxDb, minDb;             // meters
    bool inverted;                  // meters
    float decreaseStep;             // level meters, 0 for none
    bool autoRange;                 // EQ view
    float sampleRate;               // EQ view

    // Art only.
    const char* legend;
    ELegendPlace legendPlace;
    int steps;          // positions of a stepped control's scale, 0 for a continuous one
    const char* scale;  // optional scale texts around a knob, '|' between them
};

struct CEditorLayout
{
    const char* product;  // "VX-Comp"
    const char* title;    // the panel's caption
    int width, height;    // "Background.png", hence the window
    const CEditorLayoutRow* rows;
    int rowCount;
};

struct CLayoutRect
{
    int left, top, right, bottom;
};

// The rectangle a row's control gets once its bitmap is loaded (width and height of the whole
// strip); a strip of n frames is n images of height / n stacked vertically.
inline CLayoutRect ResolveRect(const CEditorLayoutRow& row, int bitmapWidth, int bitmapHeight)
{
    const int frames = row.frames > 0 ? row.frames : 1;
    CLayoutRect r{row.left, row.top, row.right, row.bottom};
    if (r.right == kFromBitmap)
        r.right = r.left + bitmapWidth;
    if (r.bottom == kFromBitmap)
        r.bottom = r.top + bitmapHeight / frames;
    return r;
}

// What every product editor's open loads, in this order, whether its layout places it or not.
constexpr const char* EDITOR_BITMAPS[] = {
    "black_knob_normal.png",
    "black_knob_big.png",
    "black_knob_normal_5.png",
    "black_knob_small.png",
    "black_knob_tiny.png",
    "modules_panel.png",
    "on_off.png",
    "in_out.png",
    "fast_attack.png",
    "phase_reverse_switch.png",
    "vintage_switch.png",
    "vintage_switch_2.png",
    "vintage_switch_3.png",
    "LevelMeter.png",
    "RmsMeter.png",
    "PeakLevelMeter.png",
    "LevelOverload.png",
    "VU_SSL_20db.png",
    "VU_SSL_40db.png",
    "g_switch.png",
    "exp_switch.png",
    "eq_mode_hf.png",
    "eq_mode_lf.png",
    "eq_mode_mf.png",
    "knee_switch.png",
    "listen.png",
    "clip_switch.png",
    "preamp_view.png",
    "preamp_switch.png",
    "preamp_prepost_switch.png",
    "vu_meter.png",
};
constexpr int EDITOR_BITMAP_COUNT = sizeof(EDITOR_BITMAPS) / sizeof(EDITOR_BITMAPS[0]);

// What the top bar loads: power switch, settings button, previous and next preset buttons.
constexpr const char* TOP_BAR_BITMAPS[] = {"Power.png", "Settings.png", "PrevPreset.png", "NextPreset.png"};
constexpr int TOP_BAR_BITMAP_COUNT = sizeof(TOP_BAR_BITMAPS) / sizeof(TOP_BAR_BITMAPS[0]);

constexpr const char* EDITOR_BACKGROUND = "Background.png";

// Row makers, so that each layout table reads like its list of controls.
namespace Layout {

constexpr ELegendPlace kBelow = ELegendPlace::kBelow;
constexpr ELegendPlace kAbove = ELegendPlace::kAbove;
constexpr ELegendPlace kLeft = ELegendPlace::kLeft;
constexpr ELegendPlace kRight = ELegendPlace::kRight;
constexpr ELegendPlace kInside = ELegendPlace::kInside;

template <typename... T> constexpr std::array<CEditorLayoutRow, sizeof...(T)> Rows(const T&... rows)
{
    return {{rows...}};
}

// The rows of several tables one after the other.
template <size_t A, size_t B>
constexpr std::array<CEditorLayoutRow, A + B> Join(const std::array<CEditorLayoutRow, A>& a,
                                                   const std::array<CEditorLayoutRow, B>& b)
{
    std::array<CEditorLayoutRow, A + B> out{};
    for (size_t i = 0; i < A; ++i)
        out[i] = a[i];
    for (size_t i = 0; i < B; ++i)
        out[A + i] = b[i];
    return out;
}

template <size_t A, size_t B, typename... Rest>
constexpr auto Join(const std::array<CEditorLayoutRow, A>& a, const std::array<CEditorLayoutRow, B>& b,
                    const Rest&... rest)
{
    return Join(Join(a, b), rest...);
}

constexpr CEditorLayoutRow Row(EControlKind kind, long tag, int left, int top, int right, int bottom,
                               const char* bitmap, int frames)
{
    CEditorLayoutRow row{};
    row.kind = kind;
    row.tag = tag;
    row.left = left;
    row.top = top;
    row.right = right;
    row.bottom = bottom;
    row.bitmap = bitmap;
    row.frames = frames;
    row.legendPlace = ELegendPlace::kNone;
    return row;
}

constexpr CEditorLayoutRow Labelled(CEditorLayoutRow row, const char* legend, ELegendPlace place)
{
    row.legend = legend;
    row.legendPlace = place;
    return row;
}

// A bitmap-less CKickButton, offset (0, 0).
constexpr CEditorLayoutRow KickButton(long tag, int left, int top, int right, int bottom, const char* legend,
                                      ELegendPlace place)
{
    return Labelled(Row(EControlKind::kKickButton, tag, left, top, right, bottom, nullptr, 0), legend, place);
}

// CTopBar with the preset browser's area and folders; the user folder and extension are the
// same for every product.
constexpr CEditorLayoutRow TopBar(long powerTag, int left, int top, int right, int bottom, int presetWidth,
                                  int presetHeight, const char* presetsSubPath)
{
    CEditorLayoutRow row = Row(EControlKind::kTopBar, powerTag, left, top, right, bottom, nullptr, 0);
    row.presetWidth = presetWidth;
    row.presetHeight = presetHeight;
    row.userFolder = "00-User Presets";
    row.presetsSubPath = presetsSubPath;
    row.extension = ".preset";
    return row;
}

// CreateStatusBar with "Arial" 10 and the text colour; then the alignment (unless none) and "".
constexpr CEditorLayoutRow StatusLine(int left, int top, int right, int bottom, int messageTimeMs,
                                      int alignment)
{
    CEditorLayoutRow row = Row(EControlKind::kStatusLine, kTagNone, left, top, right, bottom, nullptr, 0);
    row.fontSize = kEditorFontSmall;
    row.messageTimeMs = messageTimeMs;
    row.alignment = alignment;
    return row;
}

// AddKnob at a position, no read-out.
constexpr CEditorLayoutRow Knob(long tag, int x, int y, const char* bitmap, int frames, const char* legend,
                                ELegendPlace place, int steps = 0, const char* scale = nullptr)
{
    CEditorLayoutRow row = Labelled(
        Row(EControlKind::kKnob, tag, x, y, kFromBitmap, kFromBitmap, bitmap, frames), legend, place);
    row.steps = steps;
    row.scale = scale;
    return row;
}

// AddOnOffButton at a position with last argument 0; scale: the off and on texts, if any.
constexpr CEditorLayoutRow OnOff(long tag, int x, int y, const char* bitmap, const char* legend,
                                 ELegendPlace place, const char* scale = nullptr)
{
    CEditorLayoutRow row = Labelled(
        Row(EControlKind::kOnOffButton, tag, x, y, kFromBitmap, kFromBitmap, bitmap, 2), legend, place);
    row.steps = 2;
    row.scale = scale;
    return row;
}

// AddListControl: popup on any click, "Arial" 10, the text colour.
constexpr CEditorLayoutRow List(long tag, int left, int top, int right, int bottom, EListDelegate delegate,
                                const char* legend, ELegendPlace place, int steps)
{
    CEditorLayoutRow row =
        Labelled(Row(EControlKind::kListControl, tag, left, top, right, bottom, nullptr, 0), legend, place);
    row.fontSize = kEditorFontSmall;
    row.popupOnClick = true;
    row.delegate = delegate;
    row.steps = steps;
    return row;
}

// Library CMovieBitmap at a position, tag -1, offset (0, 0), value 0.
constexpr CEditorLayoutRow Movie(int x, int y, const char* bitmap, int frames, const char* legend,
                                 ELegendPlace place)
{
    return Labelled(Row(EControlKind::kMovieBitmap, kTagNone, x, y, kFromBitmap, kFromBitmap, bitmap, frames),
                    legend, place);
}

// An analysis view, created and not attached.
constexpr CEditorLayoutRow View(EControlKind kind, int left, int top, int right, int bottom)
{
    return Row(kind, kTagNone, left, top, right, bottom, nullptr, 0);
}

constexpr CEditorLayoutRow EqView(int left, int top, int right, int bottom, bool autoRange, float sampleRate)
{
    CEditorLayoutRow row = View(EControlKind::kEqView, left, top, right, bottom);
    row.autoRange = autoRange;
    row.sampleRate = sampleRate;
    return row;
}

// CDecibelMeter from "LevelMeter.png" (on-bitmap, no off-bitmap): 0 to -48 dB, not inverted,
// vertical, decrease step 0.08.
constexpr CEditorLayoutRow LevelMeter(int x, int y, const char* legend, ELegendPlace place)
{
    CEditorLayoutRow row = Labelled(
        Row(EControlKind::kLevelMeter, kTagNone, x, y, kFromBitmap, kFromBitmap, "LevelMeter.png", 1), legend,
        place);
    row.maxDb = 0.f;
    row.minDb = -48.f;
    row.style = 2;
    row.decreaseStep = 0.08f;
    return row;
}

// As the level meter from "RmsMeter.png", without a decrease step of its own.
constexpr CEditorLayoutRow RmsMeter(int x, int y)
{
    CEditorLayoutRow row =
        Row(EControlKind::kRmsMeter, kTagNone, x, y, kFromBitmap, kFromBitmap, "RmsMeter.png", 1);
    row.maxDb = 0.f;
    row.minDb = -48.f;
    row.style = 2;
    return row;
}

// CMultiDecibelMeter, 74 frames of "PeakLevelMeter.png", 0 to -48 dB, last argument false.
constexpr CEditorLayoutRow PeakMeter(long tag, int x, int y)
{
    CEditorLayoutRow row =
        Row(EControlKind::kPeakMeter, tag, x, y, kFromBitmap, kFromBitmap, "PeakLevelMeter.png", 74);
    row.maxDb = 0.f;
    row.minDb = -48.f;
    return row;
}

// CMovieBitmap of 15 frames of "LevelOverload.png", width fixed by the layout.
constexpr CEditorLayoutRow OverloadLamp(long tag, int x, int y, int width)
{
    return Row(EControlKind::kOverloadLamp, tag, x, y, x + width, kFromBitmap, "LevelOverload.png", 15);
}

// The channel strip that five products share: the two web-page buttons (the framework's tags
// 1004 and 1005), the top bar, the status line and the display menu button (1003) open it ...
constexpr std::array<CEditorLayoutRow, 5> StripHead(long powerTag, const char* presetsSubPath,
                                                    const char* productLegend)
{
    return Rows(KickButton(1004, 5, 664, 66, 692, productLegend, kInside),
                KickButton(1005, 119, 682, 225, 692, "TESSELFORGE", kInside),
                TopBar(powerTag, 1, 2, 230, 30, 160, 22, presetsSubPath),
                StatusLine(70, 660, 224, 677, 1500, 2), KickButton(1003, 169, 67, 180, 78, "DISPLAY", kLeft));
}

// ... the input and output gains follow it ...
constexpr std::array<CEditorLayoutRow, 2> StripGains(long inputTag, long outputTag)
{
    return Rows(Knob(inputTag, 61, 183, "black_knob_small.png", 137, "INPUT", kBelow),
                Knob(outputTag, 119, 183, "black_knob_small.png", 137, "OUTPUT", kBelow));
}

// ... the analysis display holds three views in one place ...
constexpr CLayoutRect STRIP_DISPLAY{48, 79, 181, 146};

constexpr std::array<CEditorLayoutRow, 3> DynamicsDisplay()
{
    const CLayoutRect d = STRIP_DISPLAY;
    return Rows(View(EControlKind::kDynamicsView, d.left, d.top, d.right, d.bottom),
                View(EControlKind::kSpectrumView, d.left, d.top, d.right, d.bottom),
                View(EControlKind::kOctaveBandView, d.left, d.top, d.right, d.bottom));
}

// ... and the sixteen meters close it: level, RMS and peak meters stacked in that order at four
// places (input left and right, output left and right), then the four overload lamps. The peak
// meters and lamps carry the framework's meter tags (10000 + place, 50000).
constexpr std::array<CEditorLayoutRow, 16> StripMeters()
{
    constexpr int y = 157;
    constexpr int lampY = 154;
    return Rows(LevelMeter(49, y, "IN", kAbove), LevelMeter(55, y, nullptr, ELegendPlace::kNone),
                LevelMeter(171, y, "OUT", kAbove), LevelMeter(177, y, nullptr, ELegendPlace::kNone),
                RmsMeter(49, y), RmsMeter(55, y), RmsMeter(171, y), RmsMeter(177, y), PeakMeter(10000, 49, y),
                PeakMeter(10001, 55, y), PeakMeter(10002, 171, y), PeakMeter(10003, 177, y),
                OverloadLamp(50000, 48, lampY, 5), OverloadLamp(50000, 54, lampY, 5),
                OverloadLamp(50000, 170, lampY, 5), OverloadLamp(50000, 176, lampY, 5));
}

}  // namespace Layout
