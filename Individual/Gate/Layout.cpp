/*
 * Builds the gate's rows at compile time around the shared strip head, gains, display and meters.
 * Knob labels follow the rows: Threshold -30 to +10, Hold and Release up to 4000 ms, and Range 0
 * to 40. The two sidechain filter knobs pass no steps or end labels. The 40 dB strip matches the
 * editor's 0.025 scale.
 */
#include "Layout.h"

#include "Parameters.h"

using namespace Gate;
using namespace Layout;

namespace {

// Both slope lists share the editor's one slope delegate.
constexpr auto ROWS =
    Join(StripHead(kModulePower, "Tesselforge/VX-Gate/Plug-In Presets", "VX-Gate"), StripGains(kInput, kOutput),
         Rows(Knob(kThreshold, 50, 321, "black_knob_normal.png", 137, "THRESHOLD", kBelow, 0, "-30|+10"),
              Knob(kHold, 117, 357, "black_knob_normal.png", 137, "HOLD", kBelow, 0, "0|4s"),
              Knob(kRelease, 51, 429, "black_knob_normal.png", 137, "RELEASE", kBelow, 0, "0.1|4s"),
              Knob(kRange, 116, 465, "black_knob_normal.png", 137, "RANGE", kBelow, 0, "0|40"),
              Knob(kScHpf, 57, 555, "black_knob_small.png", 137, "SC HPF", kLeft),
              Knob(kScLpf, 121, 555, "black_knob_small.png", 137, "SC LPF", kRight),
              OnOff(kFastAttack, 56, 390, "fast_attack.png", "FAST ATTACK", kBelow),
              OnOff(kMode, 132, 606, "exp_switch.png", "EXPANDER", kBelow),
              OnOff(kScListen, 108, 539, "listen.png", "LISTEN", kAbove),
              OnOff(kClipper, 127, 152, "clip_switch.png", "CLIPPER", kLeft),
              List(kScHpfSlope, 63, 532, 99, 547, EListDelegate::kSlope, "SLOPE", kLeft, 5),
              List(kScLpfSlope, 128, 532, 164, 547, EListDelegate::kSlope, "SLOPE", kRight, 5),
              Movie(58, 248, "VU_SSL_40db.png", 151, "GAIN CHANGE", kBelow)),
         DynamicsDisplay(), StripMeters());

}  // namespace

// The title names both modes that the Mode switch selects.
const CEditorLayout GATE_LAYOUT = {"VX-Gate", "GATE EXPANDER", 230, 692, ROWS.data(), (int)ROWS.size()};
