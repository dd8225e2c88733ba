/*
 * Lays out the preamp's wide panel as one flat list of rows with no shared strip parts. It holds
 * two kick buttons, the top bar with the effect's Power, a status line, four knobs, six switches
 * and two needle strips. VU CAL passes 19 because its stepped row covers each whole dB from -24 to
 * -6; the other knobs are continuous and pass 0.
 */
#include "Layout.h"

#include "Parameters.h"

using namespace PreAmp;
using namespace Layout;

namespace {

// A wide panel of its own: no meters, no analysis views; two needles show the preamp's levels.
constexpr auto ROWS = Rows(KickButton(1004, 19, 246, 80, 274, "VX-PreAmp", kInside),
                           KickButton(1005, 854, 257, 982, 268, "TESSELFORGE", kInside),
                           TopBar(kPower, 3, 2, 995, 30, 240, 22, "Tesselforge/VX-PreAmp/Plug-In Presets"),
                           StatusLine(35, 7, 255, 25, 1500, kNoAlignment),
                           Knob(kTubeDrive, 140, 107, "black_knob_big.png", 151, "TUBE DRIVE", kBelow, 0, "OFF|100"),
                           Knob(kOutput, 762, 107, "black_knob_big.png", 151, "OUTPUT", kBelow, 0, "-20|+20"),
                           Knob(kInputPad, 74, 82, "black_knob_tiny.png", 151, "INPUT PAD", kBelow, 0, "-20|+20"),
                           Knob(kVuCalibration, 484, 205, "black_knob_tiny.png", 151, "VU CAL", kBelow, 19, "-24|-6"),
                           OnOff(kMono, 74, 167, "on_off.png", "MONO", kRight),
                           OnOff(kPhase, 74, 199, "phase_reverse_switch.png", "PHASE", kRight),
                           OnOff(kTubeBias, 265, 120, "vintage_switch_2.png", "BIAS", kBelow, "OFF|ON"),
                           OnOff(kFatMode, 700, 120, "vintage_switch_2.png", "FAT", kBelow, "OFF|ON"),
                           OnOff(kClipper, 890, 120, "vintage_switch_2.png", "CLIPPER", kBelow, "OFF|ON"),
                           OnOff(kVuInOut, 467, 105, "preamp_prepost_switch.png", "VU SOURCE", kAbove, "IN|OUT"),
                           Movie(298, 74, "vu_meter.png", 151, "LEFT", kBelow),
                           Movie(535, 74, "vu_meter.png", 151, "RIGHT", kBelow));

}  // namespace

// The panel is 998 by 276, which the top bar's span out to x 995 fits, unlike the strip products'
// 230 by 692.
const CEditorLayout PREAMP_LAYOUT = {"VX-PreAmp", "TUBE PREAMP", 998, 276, ROWS.data(), (int)ROWS.size()};
