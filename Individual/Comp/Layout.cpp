#include "Layout.h"

using namespace Layout;

namespace {

constexpr auto ROWS =
    Join(StripHead(14, "Tesselforge/VX-Comp/Plug-In Presets", "VX-Comp"), StripGains(),
         Rows(Knob(4, 51, 320, "black_knob_normal.png", 137, "THRESHOLD", kBelow, 0, "+10|-20"),
              Knob(5, 117, 385, "black_knob_normal.png", 137, "RATIO", kBelow, 0, "1|10"),
              Knob(6, 51, 453, "black_knob_normal.png", 137, "RELEASE", kBelow, 0, "0.1|4s"),
              Knob(8, 119, 518, "black_knob_normal.png", 137, "DIRECT", kBelow, 0, "0|100"),
              Knob(10, 56, 555, "black_knob_small.png", 137, "SC FREQ", kBelow, 0, "20|800"),
              OnOff(9, 56, 403, "fast_attack.png", "FAST ATTACK", kBelow),
              OnOff(7, 133, 471, "on_off.png", "LIN RELEASE", kBelow),
              OnOff(12, 133, 338, "knee_switch.png", "SOFT KNEE", kBelow),
              OnOff(13, 127, 152, "clip_switch.png", "CLIPPER", kLeft),
              List(11, 62, 531, 98, 546, EListDelegate::kSlope, "SC SLOPE", kAbove, 5),
              Movie(58, 248, "VU_SSL_20db.png", 151, "GAIN REDUCTION", kBelow)),
         DynamicsDisplay(), StripMeters());

}  // namespace

const CEditorLayout COMP_LAYOUT = {"VX-Comp", "COMPRESSOR", 230, 692, ROWS.data(), (int)ROWS.size()};
