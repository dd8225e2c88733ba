/*
 * Builds the compressor's control rows at compile time, placing its own knobs, four switches,
 * slope list and gain-reduction strip between the shared strip head, gains, display and meters.
 * Every knob passes 0 steps because none of their rows is stepped, while the list's 5 matches SC
 * Slope's steps 0 to 4.
 */
#include "Layout.h"

#include "Parameters.h"

using namespace Comp;
using namespace Layout;

namespace {

// Threshold is labelled +10 first because its row runs from 10 down to -20.
constexpr auto ROWS =
    Join(StripHead(kModulePower, "Tesselforge/VX-Comp/Plug-In Presets", "VX-Comp"), StripGains(kInput, kOutput),
         Rows(Knob(kThreshold, 51, 320, "black_knob_normal.png", 137, "THRESHOLD", kBelow, 0, "+10|-20"),
              Knob(kRatio, 117, 385, "black_knob_normal.png", 137, "RATIO", kBelow, 0, "1|10"),
              Knob(kRelease, 51, 453, "black_knob_normal.png", 137, "RELEASE", kBelow, 0, "0.1|4s"),
              Knob(kDirect, 119, 518, "black_knob_normal.png", 137, "DIRECT", kBelow, 0, "0|100"),
              Knob(kScFreq, 56, 555, "black_knob_small.png", 137, "SC FREQ", kBelow, 0, "20|800"),
              OnOff(kFastAttack, 56, 403, "fast_attack.png", "FAST ATTACK", kBelow),
              OnOff(kLinRelease, 133, 471, "on_off.png", "LIN RELEASE", kBelow),
              OnOff(kKnee, 133, 338, "knee_switch.png", "SOFT KNEE", kBelow),
              OnOff(kClipper, 127, 152, "clip_switch.png", "CLIPPER", kLeft),
              List(kScSlope, 62, 531, 98, 546, EListDelegate::kSlope, "SC SLOPE", kAbove, 5),
              Movie(58, 248, "VU_SSL_20db.png", 151, "GAIN REDUCTION", kBelow)),
         DynamicsDisplay(), StripMeters());

}  // namespace

const CEditorLayout COMP_LAYOUT = {"VX-Comp", "COMPRESSOR", 230, 692, ROWS.data(), (int)ROWS.size()};
