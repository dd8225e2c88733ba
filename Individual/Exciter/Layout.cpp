/*
 * Builds the exciter's rows at compile time. The strip head uses the effect's own Power, since
 * there is no module Power. Then come the gains, four knobs, three switches, three views stacked
 * on one rectangle, and the meters.
 */
#include "Layout.h"

#include "Parameters.h"

using namespace Exciter;
using namespace Layout;

namespace {

// One copy of the display's rectangle, so the EQ, spectrum and goniometer views all cover the same
// area.
constexpr CLayoutRect D = STRIP_DISPLAY;

// No list and no VU meter; the display's third view is the goniometer.
constexpr auto ROWS =
    Join(StripHead(kPower, "Tesselforge/VX-Exciter/Plug-In Presets", "VX-Exciter"), StripGains(kInput, kOutput),
         Rows(Knob(kStereoWidth, 84, 269, "black_knob_normal.png", 137, "STEREO WIDTH", kAbove, 0, "0|200"),
              Knob(kClarity, 84, 377, "black_knob_normal.png", 137, "CLARITY", kAbove, 0, "0|10"),
              Knob(kDiffuse, 84, 461, "black_knob_normal.png", 137, "DIFFUSE", kAbove, 0, "0|10"),
              Knob(kFullness, 84, 545, "black_knob_normal.png", 137, "FULLNESS", kAbove, 0, "0|10"),
              OnOff(kClipper, 127, 152, "clip_switch.png", "CLIPPER", kLeft),
              OnOff(kStereoWidthInOut, 82, 323, "vintage_switch_3.png", "WIDTH", kBelow, "OUT|IN"),
              OnOff(kExciterInOut, 49, 449, "vintage_switch.png", "EXCITER", kAbove, "OUT|IN"),
              EqView(D.left, D.top, D.right, D.bottom, false, 88200.f),
              View(EControlKind::kSpectrumView, D.left, D.top, D.right, D.bottom),
              View(EControlKind::kGoniometerView, D.left, D.top, D.right, D.bottom)),
         StripMeters());

}  // namespace

// Same 230 by 692 frame as the other strip products.
const CEditorLayout EXCITER_LAYOUT = {"VX-Exciter", "EXCITER", 230, 692, ROWS.data(), (int)ROWS.size()};
