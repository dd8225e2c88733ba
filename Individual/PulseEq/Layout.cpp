/*
 * Builds the pulse EQ editor's control table at compile time and publishes it. Join concatenates
 * the shared strip head, the input and output gains, this product's own knobs, switch, list and
 * display views, and the shared meters into one constant array. PULSE_EQ_LAYOUT then points at
 * that array and gives its element count.
 */
#include "Layout.h"

#include "Parameters.h"

using namespace PulseEq;
using namespace Layout;

namespace {

// One copy of the strip display rectangle, so the EQ curve, spectrum and octave-band views below
// all take the same bounds and lie over one another.
constexpr CLayoutRect D = STRIP_DISPLAY;

// No VU meter: nothing stands where the compressor has its VU.
constexpr auto ROWS = Join(
    StripHead(kModulePower, "Tesselforge/VX-PulseEq/Plug-In Presets", "VX-PulseEq"), StripGains(kInput, kOutput),
    Rows(Knob(kHfCut, 50, 259, "black_knob_normal.png", 137, "HF CUT", kBelow, 0, "0|10"),
         Knob(kHfCutFreq, 117, 295, "black_knob_normal_5.png", 5, "CUT FREQ", kBelow, 5, "3k|4k|5k|10k|20k"),
         Knob(kHfBoost, 50, 346, "black_knob_normal.png", 137, "HF BOOST", kBelow, 0, "0|10"),
         Knob(kHfFreq, 117, 382, "black_knob_normal.png", 137, "HF FREQ", kBelow, 7, "3k|4k|5k|8k|10k|12k|16k"),
         Knob(kHfBandwidth, 50, 430, "black_knob_normal.png", 137, "BANDWIDTH", kBelow, 0, "SHARP|BROAD"),
         Knob(kLfCut, 116, 469, "black_knob_normal.png", 137, "LF CUT", kBelow, 0, "0|10"),
         Knob(kLfCutFreq, 50, 517, "black_knob_normal.png", 137, "LF FREQ", kBelow, 7, "20|30|60|100|200|400|800"),
         Knob(kLfBoost, 116, 555, "black_knob_normal.png", 137, "LF BOOST", kBelow, 0, "0|10"),
         OnOff(kClipper, 127, 152, "clip_switch.png", "CLIPPER", kLeft),
         List(kHpf, 69, 583, 105, 598, EListDelegate::kHpf, "HPF", kLeft, 7),
         EqView(D.left, D.top, D.right, D.bottom, true, 88200.f),
         View(EControlKind::kSpectrumView, D.left, D.top, D.right, D.bottom),
         View(EControlKind::kOctaveBandView, D.left, D.top, D.right, D.bottom)),
    StripMeters());

}  // namespace

// The layout keeps a pointer into ROWS rather than a copy. This works because ROWS is a
// namespace-scope constant that lives as long as the program.
const CEditorLayout PULSE_EQ_LAYOUT = {"VX-PulseEq", "PULSE EQUALISER", 230,
                                       692,          ROWS.data(),       (int)ROWS.size()};
