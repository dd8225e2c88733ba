/*
 * Builds the bus compressor's control rows at compile time. It joins the shared strip head, with
 * the module's Power on its top bar, and the input and output gains. Then come this product's
 * knobs, clipper switch, slope list and gain-reduction strip, followed by the dynamics display and
 * meters. The layout below hands the rows out by pointer and count.
 */
#include "Layout.h"

#include "Parameters.h"

using namespace BusComp;
using namespace Layout;

namespace {

// Attack, Release and Ratio are stepped parameters on the 137-frame knob.
constexpr auto ROWS =
    Join(StripHead(kModulePower, "Tesselforge/VX-BusComp/Plug-In Presets", "VX-BusComp"), StripGains(kInput, kOutput),
         Rows(Knob(kThreshold, 51, 321, "black_knob_normal.png", 137, "THRESHOLD", kBelow, 0, "-20|+20"),
              Knob(kAttack, 115, 384, "black_knob_normal.png", 137, "ATTACK", kBelow, 7, ".1|.3|1|2.5|5|15|30"),
              Knob(kRelease, 51, 453, "black_knob_normal.png", 137, "RELEASE", kBelow, 7, ".1|.2|.4|.8|1.6|2|A"),
              Knob(kRatio, 116, 516, "black_knob_normal.png", 137, "RATIO", kBelow, 7, "1.5|2|3|4|5|8|10"),
              Knob(kScFreq, 56, 555, "black_knob_small.png", 137, "SC FREQ", kBelow, 0, "20|800"),
              OnOff(kClipper, 127, 152, "clip_switch.png", "CLIPPER", kLeft),
              List(kScSlope, 63, 531, 99, 546, EListDelegate::kSlope, "SC SLOPE", kAbove, 5),
              Movie(58, 248, "VU_SSL_20db.png", 151, "GAIN REDUCTION", kBelow)),
         DynamicsDisplay(), StripMeters());

}  // namespace

// ROWS has static storage, so the pointer from data() stays valid for as long as the layout is
// read.
const CEditorLayout BUS_COMP_LAYOUT = {"VX-BusComp", "BUS COMPRESSOR", 230,
                                       692,          ROWS.data(),      (int)ROWS.size()};
