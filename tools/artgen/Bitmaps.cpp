/*
 * Draws the editor's bitmap strips with cairo and writes them as PNG files. BITMAP_ART lists each
 * file's size, frame count, style, accent colour and a variant whose meaning depends on the style.
 * WriteBitmaps paints every frame of every entry through PaintFrame, which picks the painter for
 * that style. Painters turn the frame index either into a fraction of travel (knob angle, needle,
 * meter level, lamp brightness) or into off for frame 0 and on after. The layout helpers outside
 * the anonymous namespace, and PaintUnderlay, let other code draw the still parts of the needle VU
 * and the gain strip, since those frames hold only what moves.
 */
#include "Bitmaps.h"

#include <cmath>
#include <cstring>

namespace artgen {

namespace {

constexpr CRgb kAmber = Rgb(255, 176, 48);
constexpr CRgb kRed = Rgb(255, 62, 40);
constexpr CRgb kGreen = Rgb(96, 226, 104);
constexpr CRgb kYellow = Rgb(255, 222, 70);
constexpr CRgb kBlue = Rgb(92, 178, 255);
constexpr CRgb kCream = Rgb(244, 240, 228);

}  // namespace

// Sizes are ours; names and frame counts are the editors'. Knobs: 137 or 151 positions, one image
// per step for the five-step knob; switches: off above on.
const CBitmapArt BITMAP_ART[] = {
    {"black_knob_normal.png", 52, 52, 137, EArtStyle::kKnob, kCream, 0},
    {"black_knob_big.png", 72, 72, 151, EArtStyle::kKnob, kCream, 1},
    {"black_knob_normal_5.png", 52, 52, 5, EArtStyle::kKnob, kCream, 0},
    {"black_knob_small.png", 44, 44, 137, EArtStyle::kKnob, kCream, 0},
    {"black_knob_tiny.png", 32, 32, 151, EArtStyle::kKnob, kCream, 0},
    {"modules_panel.png", 120, 40, 1, EArtStyle::kModulePanel, kAmber, 0},
    {"on_off.png", 30, 16, 2, EArtStyle::kLedButton, kGreen, 0},
    {"in_out.png", 30, 16, 2, EArtStyle::kLedButton, kGreen, 0},
    {"fast_attack.png", 30, 16, 2, EArtStyle::kLedButton, kAmber, 0},
    {"phase_reverse_switch.png", 30, 16, 2, EArtStyle::kLedButton, kAmber, 0},
    {"vintage_switch.png", 22, 34, 2, EArtStyle::kToggle, kBlack, 0},
    {"vintage_switch_2.png", 26, 40, 2, EArtStyle::kToggle, kBlack, 1},
    {"vintage_switch_3.png", 52, 24, 2, EArtStyle::kSideToggle, kBlack, 0},
    {"LevelMeter.png", 3, kMeterHeight, 1, EArtStyle::kLevelMeter, kBlack, 0.62},
    {"RmsMeter.png", 3, kMeterHeight, 1, EArtStyle::kRmsMeter, kBlack, 1.0},
    {"PeakLevelMeter.png", 3, kMeterHeight, 74, EArtStyle::kPeakMeter, kBlack, 0},
    {"LevelOverload.png", 5, 3, 15, EArtStyle::kOverloadLamp, kRed, 0},
    {"VU_SSL_20db.png", 113, 22, 151, EArtStyle::kGainStrip, kAmber, 20},
    {"VU_SSL_40db.png", 113, 22, 151, EArtStyle::kGainStrip, kAmber, 40},
    {"g_switch.png", 30, 16, 2, EArtStyle::kLedButton, kAmber, 0},
    {"exp_switch.png", 30, 16, 2, EArtStyle::kLedButton, kGreen, 0},
    {"eq_mode_hf.png", 30, 16, 2, EArtStyle::kLedButton, kBlue, 0},
    {"eq_mode_lf.png", 30, 16, 2, EArtStyle::kLedButton, kBlue, 0},
    {"eq_mode_mf.png", 30, 16, 2, EArtStyle::kLedButton, kBlue, 0},
    {"knee_switch.png", 30, 16, 2, EArtStyle::kLedButton, kAmber, 0},
    {"listen.png", 18, 14, 2, EArtStyle::kLedButton, kYellow, 0},
    {"clip_switch.png", 30, 16, 2, EArtStyle::kLedButton, kRed, 0},
    {"preamp_view.png", 160, 48, 1, EArtStyle::kPreampView, kAmber, 0},
    {"preamp_switch.png", 22, 34, 2, EArtStyle::kToggle, kBlack, 0},
    {"preamp_prepost_switch.png", 48, 24, 2, EArtStyle::kSideToggle, kBlack, 1},
    {"vu_meter.png", 136, 76, 151, EArtStyle::kNeedleVu, kBlack, 0},
    {"Power.png", 20, 20, 2, EArtStyle::kPowerButton, kAmber, 0},
    {"Settings.png", 20, 20, 2, EArtStyle::kSettingsButton, kAmber, 0},
    {"PrevPreset.png", 16, 22, 2, EArtStyle::kPresetButton, kAmber, 0},
    {"NextPreset.png", 16, 22, 2, EArtStyle::kPresetButton, kAmber, 1},
};
// Element count taken from the array's size, so it follows the table as entries are added or
// removed; 35 entries as listed.
const int BITMAP_ART_COUNT = sizeof(BITMAP_ART) / sizeof(BITMAP_ART[0]);

// Linear search with strcmp on the whole name, so the match is exact and case-sensitive; returns
// the first entry with that name, or null when none matches. name must not be null.
const CBitmapArt* FindBitmapArt(const char* name)
{
    for (const CBitmapArt& art : BITMAP_ART)
        if (std::strcmp(art.name, name) == 0)
            return &art;
    return nullptr;
}

// Maps a fraction 0..1 of the knob's travel to radians clockwise from straight up, over 270
// degrees: 0 gives -135°, 0.5 gives 0 (pointer up), 1 gives +135°. Values outside 0..1 are not
// clamped.
double KnobAngle(double fraction)
{
    return (-135.0 + 270.0 * fraction) * M_PI / 180.0;
}

// Radius of the knurled skirt as a share of the bitmap size: 52 gives 20.02, 72 gives 27.72, 32
// gives 12.32.
double KnobBodyRadius(int size)
{
    return size * 0.385;
}

// Rows come in groups of four: rows 0–2 of each group are lit and row 3 stays dark, giving
// three-pixel segments with one-pixel gaps.
bool MeterRowLit(int row)
{
    return row % 4 != 3;
}

// Row 0 is the top of the meter at 0 dB, and each kMeterRowsPerDb rows go one decibel down. The
// comparisons are strict, so the row exactly at -6 dB is amber and the one exactly at -18 dB is
// green.
CRgb MeterColour(int row)
{
    const double db = -double(row) / kMeterRowsPerDb;
    if (db > -6.0)
        return kRed;
    if (db > -18.0)
        return kAmber;
    return kGreen;
}

// Left edge of LED number led: LEDs sit kGainLedWidth apart plus a one-pixel gap, and the row is
// centred in width; its span leaves out the gap after the last LED.
double GainLedLeft(int width, int led)
{
    const int pitch = kGainLedWidth + 1;
    return (width - (kGainLeds * pitch - 1)) / 2 + led * pitch;
}

// Needle travel 0..1 to radians clockwise from up, over a 92-degree swing: 0 is -46°, 0.5 is
// upright, 1 is +46°.
double NeedleAngle(double value)
{
    return (-46.0 + 92.0 * value) * M_PI / 180.0;
}

namespace {

// Light comes from above: a surface facing up at angle a (clockwise from up) catches this much.
double Light(double angle)
{
    // Facing up (0) gives 1, sideways (±π/2) gives 0.5, facing down (π) gives 0.
    return 0.5 + 0.5 * std::cos(angle);
}

// Adds a segment along the ray at angle, from radius r0 to r1, without stroking it; angle is
// clockwise from up, since cairo's y grows downwards. The move_to starts a new subpath, so
// successive calls build separate strokes.
void RadialLine(cairo_t* cr, double cx, double cy, double angle, double r0, double r1)
{
    const double dx = std::sin(angle);
    const double dy = -std::cos(angle);
    cairo_move_to(cr, cx + dx * r0, cy + dy * r0);
    cairo_line_to(cr, cx + dx * r1, cy + dy * r1);
}

void PaintKnob(cairo_t* cr, const CBitmapArt& art, int frame)
{
    const double c = art.width / 2.0;
    const double r = KnobBodyRadius(art.width);
    // frame/(frames-1) puts the first frame fully left and the last fully right: with 137 frames,
    // frame 68 gives 0.5 and a pointer straight up. The check on frames avoids dividing by zero
    // for a single frame.
    const double fraction = art.frames > 1 ? double(frame) / (art.frames - 1) : 0.0;
    const double angle = KnobAngle(fraction);

    CircleShadow(cr, c + 0.5, c + 1.8, r, 2.4, 0.8);

    // Skirt, shaded from above. Its knurls stay put, as the light does, so that each frame
    // compresses against the one before.
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    UsePattern(cr, Linear(0, c - r, 0, c + r,
                          {{0, {0.30, 0.30, 0.32}}, {0.5, {0.13, 0.13, 0.14}}, {1, {0.05, 0.05, 0.06}}}));
    cairo_fill(cr);

    // Skirts over 20 pixels in radius (the 52- and 72-pixel knobs) get 60 knurls and the smaller
    // ones 40. Each knurl is a dark line, with a lighter one half a knurl later whose brightness
    // comes from Light, so knurls on top catch more.
    const int knurls = r > 20 ? 60 : 40;
    cairo_set_line_width(cr, r > 20 ? 1.0 : 0.8);
    for (int i = 0; i < knurls; ++i)
    {
        const double a = i * 2 * M_PI / knurls;
        RadialLine(cr, c, c, a, r - (r > 12 ? 3.0 : 2.0), r - 0.3);
        SetColour(cr, kBlack, 0.55);
        cairo_stroke(cr);
        RadialLine(cr, c, c, a + M_PI / knurls, r - (r > 12 ? 2.6 : 1.8), r - 0.5);
        SetColour(cr, kWhite, 0.16 * Light(a + M_PI / knurls));
        cairo_stroke(cr);
    }
    // A dark rim just inside the edge closes the skirt.
    cairo_arc(cr, c, c, r - 0.5, 0, 2 * M_PI);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb(4, 4, 5));
    cairo_stroke(cr);

    // Cap: a shallow dome lit from the upper left; the big knob has a brushed aluminium ring.
    const double cap = r * (art.variant > 0 ? 0.70 : 0.74);
    if (art.variant > 0)
    {
        const double ring = r * 0.80;
        cairo_arc(cr, c, c, ring, 0, 2 * M_PI);
        UsePattern(cr, Linear(c - ring, c - ring, c + ring, c + ring,
                              {{0, {0.78, 0.78, 0.80}},
                               {0.45, {0.50, 0.50, 0.52}},
                               {0.55, {0.62, 0.62, 0.64}},
                               {1, {0.30, 0.30, 0.32}}}));
        cairo_fill(cr);
    }
    cairo_arc(cr, c, c, cap, 0, 2 * M_PI);
    // The gradient's focus sits up and to the left of the centre, which puts the dome's highlight
    // there.
    UsePattern(cr, Radial(c - 0.35 * cap, c - 0.45 * cap, 0, c, c, cap * 1.05,
                          {{0, {0.36, 0.36, 0.38}}, {0.6, {0.17, 0.17, 0.18}}, {1, {0.09, 0.09, 0.10}}}));
    cairo_fill(cr);
    // A rim stroke, bright at the top, clear at the middle and dark at the bottom, gives the cap
    // its edge.
    cairo_arc(cr, c, c, cap - 0.5, 0, 2 * M_PI);
    UsePattern(cr, Linear(0, c - cap, 0, c + cap,
                          {{0, {1, 1, 1}, 0.28}, {0.5, {1, 1, 1}, 0.0}, {1, {0, 0, 0}, 0.6}}));
    cairo_stroke(cr);

    // Pointer: a cream line from near the centre to the skirt's edge.
    const double width = std::fmax(1.4, art.width / 22.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same segment is stroked twice: first 1.4 wider in translucent black as an outline, then
    // in the accent colour on top.
    RadialLine(cr, c, c, angle, cap * 0.22, r - 1.6);
    cairo_set_line_width(cr, width + 1.4);
    SetColour(cr, kBlack, 0.6);
    cairo_stroke(cr);
    RadialLine(cr, c, c, angle, cap * 0.22, r - 1.6);
    cairo_set_line_width(cr, width);
    SetColour(cr, art.accent);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A dark push button whose LED window lights when on.
void PaintLedButton(cairo_t* cr, const CBitmapArt& art, int frame)
{
    // Frame 0 is off and every later frame is on; the face is darker when on, as if pressed.
    const bool on = frame > 0;
    const double x = 1, y = 1;
    // The face leaves 2.5 pixels below it for the shadow, which is drawn first, 1.2 pixels lower.
    const double w = art.width - 2, h = art.frameHeight - 2.5;
    RoundedRect(cr, x, y + 1.2, w, h, 2.5);
    SetColour(cr, kBlack, 0.55);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, 2.5);
    FillVertical(cr, y, y + h, on ? Rgb(60, 61, 66) : Rgb(74, 75, 80),
                 on ? Rgb(34, 35, 38) : Rgb(40, 41, 45));
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2.2);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb(8, 8, 9));
    cairo_stroke(cr);
    cairo_move_to(cr, x + 2.5, y + 1.5);
    cairo_line_to(cr, x + w - 2.5, y + 1.5);
    SetColour(cr, kWhite, on ? 0.08 : 0.2);
    cairo_stroke(cr);

    // LED window: half the face width but at most 14 pixels, and 3 tall on faces over 11 pixels. A
    // 30×16 button has a 28×13.5 face and a centred 14×3 window.
    const double lw = std::fmin(w * 0.5, 14.0);
    const double lh = h > 11 ? 3.0 : 2.5;
    const double lx = x + (w - lw) / 2;
    const double ly = y + (h - lh) / 2;
    // When on, a radial glow of the accent, fading out at 0.75 of the window width, is laid over
    // the face before the window is drawn.
    if (on)
    {
        UsePattern(cr, Radial(lx + lw / 2, ly + lh / 2, 0, lx + lw / 2, ly + lh / 2, lw * 0.75,
                              {{0, {art.accent.r, art.accent.g, art.accent.b}, 0.55},
                               {1, {art.accent.r, art.accent.g, art.accent.b}, 0}}));
        RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, 2);
        cairo_fill(cr);
    }
    RoundedRect(cr, lx, ly, lw, lh, 1.2);
    // Unlit, the window is near black with 22% of the accent, so its colour still shows.
    SetColour(cr, on ? art.accent : Mix(Rgb(20, 20, 20), art.accent, 0.22));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.8);
    SetColour(cr, kBlack, on ? 0.25 : 0.7);
    cairo_stroke(cr);
    if (on)
    {
        RoundedRect(cr, lx + 1, ly + 0.6, lw - 2, lh * 0.45, 0.8);
        SetColour(cr, kWhite, 0.55);
        cairo_fill(cr);
    }
}

// Chrome bat-handle toggle on a round nut, seen from the front: the lever points up or right
// when on.
void PaintToggle(cairo_t* cr, const CBitmapArt& art, int frame, bool sideways)
{
    // For a sideways switch the height is the short dimension, so nut and washer scale with it.
    // For 22×34 upright, across is 22, the nut is 6.6 and the washer 9.24 in radius, and the lever
    // is 13.6 long.
    const bool on = frame > 0;
    const double w = art.width, h = art.frameHeight;
    const double cx = w / 2, cy = h / 2;
    const double across = sideways ? h : w;
    const double nut = across * 0.30;
    const double washer = across * 0.42;
    // Direction of the lever.
    const double dx = sideways ? (on ? 1 : -1) : 0;
    const double dy = sideways ? 0 : (on ? -1 : 1);
    const double length = (sideways ? w : h) * 0.40;

    CircleShadow(cr, cx + 0.5, cy + 1.5, washer, 1.5, 0.7);
    cairo_arc(cr, cx, cy, washer, 0, 2 * M_PI);
    FillVertical(cr, cy - washer, cy + washer, Rgb(70, 70, 74), Rgb(22, 22, 24));
    cairo_arc(cr, cx, cy, washer - 0.5, 0, 2 * M_PI);
    SetColour(cr, Rgb(6, 6, 6));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Hexagonal nut.
    cairo_new_path(cr);
    // With no current point after new_path, the first line_to acts as a move_to. Vertices at 30°
    // plus multiples of 60° put points at top and bottom and flat faces at the sides.
    for (int i = 0; i < 6; ++i)
    {
        const double a = i * M_PI / 3 + M_PI / 6;
        cairo_line_to(cr, cx + nut * std::cos(a), cy + nut * std::sin(a));
    }
    cairo_close_path(cr);
    UsePattern(cr, Linear(cx - nut, cy - nut, cx + nut, cy + nut,
                          {{0, {0.92, 0.92, 0.93}}, {0.5, {0.55, 0.55, 0.57}}, {1, {0.30, 0.30, 0.32}}}));
    cairo_fill_preserve(cr);
    SetColour(cr, kBlack, 0.6);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);

    // Lever: a tapered chrome bat with a rounded tip, and its shadow on the panel below.
    const double tipX = cx + dx * length, tipY = cy + dy * length;
    const double px = -dy, py = dx;  // across the lever
    // Half-widths along the perpendicular (px, py): the lever widens from 0.10 of across at the
    // nut to 0.17 at the tip.
    const double base = across * 0.10, tip = across * 0.17;
    // Pass 0 draws the lever and its tip offset by (1.2, 2.0) in translucent black as the shadow;
    // pass 1 draws it in place in chrome, so the shadow lies under it.
    for (int pass = 0; pass < 2; ++pass)
    {
        const double ox = pass == 0 ? 1.2 : 0, oy = pass == 0 ? 2.0 : 0;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + px * base + ox, cy + py * base + oy);
        cairo_line_to(cr, tipX + px * tip + ox, tipY + py * tip + oy);
        cairo_line_to(cr, tipX - px * tip + ox, tipY - py * tip + oy);
        cairo_line_to(cr, cx - px * base + ox, cy - py * base + oy);
        cairo_close_path(cr);
        if (pass == 0)
        {
            SetColour(cr, kBlack, 0.45);
            cairo_fill(cr);
            cairo_arc(cr, tipX + ox, tipY + oy, tip, 0, 2 * M_PI);
            cairo_fill(cr);
            continue;
        }
        // The gradient runs across the lever's width and is brightest just off its middle; a
        // linear gradient depends only on direction, so the shading holds along the whole length.
        UsePattern(cr, Linear(cx + px * tip, cy + py * tip, cx - px * tip, cy - py * tip,
                              {{0, {0.35, 0.35, 0.37}}, {0.4, {0.97, 0.97, 0.98}}, {1, {0.45, 0.45, 0.47}}}));
        cairo_fill(cr);
        cairo_arc(cr, tipX, tipY, tip, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // A white highlight up and left of the tip's centre, and a dark outline, finish the round tip.
    UsePattern(cr, Radial(tipX - tip * 0.3, tipY - tip * 0.35, 0, tipX, tipY, tip,
                          {{0, {1, 1, 1}, 0.9}, {1, {1, 1, 1}, 0}}));
    cairo_arc(cr, tipX, tipY, tip, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, tipX, tipY, tip - 0.3, 0, 2 * M_PI);
    SetColour(cr, kBlack, 0.5);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

void PaintMeterColumn(cairo_t* cr, const CBitmapArt& art)
{
    // Both meter columns are single frames with no frame argument; every lit row is filled pixel
    // by pixel.
    for (int row = 0; row < art.frameHeight; ++row)
    {
        if (!MeterRowLit(row))
            continue;
        // variant scales the brightness: 0.62 for the level meter and 1.0 for the RMS meter, per
        // the table.
        const CRgb colour = Scale(MeterColour(row), art.variant);
        for (int x = 0; x < art.width; ++x)
        {
            // Edge columns drop to 0.78, and the first and last rows of each three-row segment to
            // 0.9, so each segment has a bright middle row.
            const bool edge = x == 0 || x == art.width - 1;
            const bool segmentEdge = row % 4 == 0 || row % 4 == 2;
            SetColour(cr, Scale(colour, (edge ? 0.78 : 1.0) * (segmentEdge ? 0.9 : 1.0)));
            cairo_rectangle(cr, x, row, 1, 1);
            cairo_fill(cr);
        }
    }
}

void PaintPeakMarker(cairo_t* cr, const CBitmapArt& art, int frame)
{
    if (frame == 0)
        return;  // no peak: the meters below show through
    const int h = art.frameHeight;
    // frame is above 0 here, so frames is at least 2 and the division is defined. With 74 frames,
    // frame 73 gives the top row. Low frames would put the bar below the bottom, so its top is
    // held to h-2 to keep both rows inside.
    const double value = double(frame) / (art.frames - 1);
    int top = h - int(std::lround(value * h));
    if (top > h - 2)
        top = h - 2;
    if (top < 0)
        top = 0;
    // Coloured as the meter row under it, lightened 45% towards white.
    SetColour(cr, Mix(MeterColour(top), kWhite, 0.45));
    cairo_rectangle(cr, 0, top, art.width, 2);
    cairo_fill(cr);
}

void PaintOverloadLamp(cairo_t* cr, const CBitmapArt& art, int frame)
{
    // Brightness rises with the frame: with 15 frames, frame 7 gives 0.5, halfway from the dark
    // off colour to the accent.
    const double t = art.frames > 1 ? double(frame) / (art.frames - 1) : 0.0;
    const CRgb off = Rgb(58, 14, 10);
    const CRgb lit = Mix(off, art.accent, t);
    for (int y = 0; y < art.frameHeight; ++y)
    {
        // The middle row is lightened towards white in step with t and the others are dimmed to
        // 0.85.
        const bool middle = y == art.frameHeight / 2;
        SetColour(cr, middle ? Mix(lit, kWhite, 0.25 * t) : Scale(lit, 0.85));
        cairo_rectangle(cr, 0, y, art.width, 1);
        cairo_fill(cr);
    }
}

// The first 12 LEDs are amber, the next 4 orange, and from 16 on red.
CRgb GainLedColour(int led)
{
    if (led < 12)
        return kAmber;
    if (led < 16)
        return Rgb(255, 128, 32);
    return kRed;
}

// The strip's dark window and its unlit LEDs lie on the panel; each frame holds only the lit
// LEDs, so the strip costs little to decode.
void GainWindow(cairo_t* cr, const CBitmapArt& art)
{
    const double w = art.width, h = art.frameHeight;
    RoundedRect(cr, 0, 0, w, h, 2.5);
    SetColour(cr, Rgb(10, 10, 11));
    cairo_fill(cr);
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 2.2);
    UsePattern(cr, Linear(0, 0, 0, h, {{0, {0, 0, 0}, 0.9}, {1, {1, 1, 1}, 0.14}}));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// Margin above and below each LED: a 22-pixel strip gives LEDs 12 tall.
constexpr double kGainLedTop = 5;

// lit runs 0..1. At 0 only the unlit body is drawn, dark with 16% of its colour, which is what the
// underlay uses. Above 0 it adds a glow 4 pixels wider on each side, mixes the body towards the
// full colour and puts a white highlight on its top 35%.
void GainLed(cairo_t* cr, const CBitmapArt& art, int led, double lit)
{
    const double ledHeight = art.frameHeight - 2 * kGainLedTop;
    const CRgb colour = GainLedColour(led);
    const double x = GainLedLeft(art.width, led);
    if (lit > 0)
    {
        UsePattern(cr, Radial(x + 2, kGainLedTop + ledHeight / 2, 0, x + 2, kGainLedTop + ledHeight / 2,
                              ledHeight * 0.75,
                              {{0, {colour.r, colour.g, colour.b}, 0.35 * lit},
                               {1, {colour.r, colour.g, colour.b}, 0}}));
        cairo_rectangle(cr, x - 4, 2, kGainLedWidth + 8, art.frameHeight - 4);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x, kGainLedTop, kGainLedWidth, ledHeight);
    SetColour(cr, Mix(Mix(Rgb(16, 14, 12), colour, 0.16), colour, lit));
    cairo_fill(cr);
    if (lit > 0)
    {
        cairo_rectangle(cr, x + 1, kGainLedTop + 1, kGainLedWidth - 2, ledHeight * 0.35);
        SetColour(cr, kWhite, 0.35 * lit);
        cairo_fill(cr);
    }
}

void PaintGainStrip(cairo_t* cr, const CBitmapArt& art, int frame)
{
    const double value = double(frame) / (art.frames - 1);
    for (int i = 0; i < kGainLeds; ++i)
    {
        // Each LED gets its share of value×kGainLeds beyond its index. If that product is 3.4,
        // LEDs 0–2 are full, LED 3 is at 0.4 and the rest are not drawn. Frame 0 draws nothing, as
        // value is 0.
        const double lit = value * kGainLeds - i;
        if (lit > 0)
            GainLed(cr, art, i, lit > 1 ? 1 : lit);
    }
}

// Where the preamp's VU marks its decibels: the needle moves linearly with the level, at rest
// below -14.8 dB and at its end at +3 dB, 0 dB at 0.667 of its travel.
double NeedlePosition(double db)
{
    // Worked: 0 dB gives 0.8146-0.1477 = 0.667; -10 dB gives 0.316×0.8146-0.1477 ≈ 0.110; +3 dB
    // comes to just over 1 and is clamped.
    const double v = std::pow(10.0, db / 20.0) * 0.8146 - 0.1477;
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// The meter's face and scale lie on the panel; each frame holds the needle and the shroud over its
// pivot, so the strip is mostly clear and cheap to decode.
void NeedleFace(cairo_t* cr, const CBitmapArt& art)
{
    const double w = art.width, h = art.frameHeight;
    const double px = w / 2, py = h + 20;  // the pivot, hidden under the shroud
    // The scale's radius: for the 76-pixel face, 66.1 from a pivot at y 96.
    const double arc = h * 0.87;

    RoundedRect(cr, 0, 0, w, h, 3);
    UsePattern(cr, Radial(px, h * 0.75, 4, px, h * 0.75, w * 0.75,
                          {{0, {0.99, 0.94, 0.78}}, {1, {0.80, 0.68, 0.44}}}));
    cairo_fill(cr);

    const CRgb ink = Rgb(28, 24, 20);
    const CRgb redInk = Rgb(196, 30, 24);
    const double zero = NeedlePosition(0);
    cairo_set_line_width(cr, 1.0);
    // NeedleAngle gives angles clockwise from up, while cairo measures from the x axis, hence the
    // minus π/2. The thin black arc runs from rest to 0 dB; the thicker red one, just outside it,
    // runs from 0 dB to the end.
    cairo_arc(cr, px, py, arc, NeedleAngle(0) - M_PI / 2, NeedleAngle(zero) - M_PI / 2);
    SetColour(cr, ink);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3.0);
    cairo_arc(cr, px, py, arc + 1.5, NeedleAngle(zero) - M_PI / 2, NeedleAngle(1) - M_PI / 2);
    SetColour(cr, redInk);
    cairo_stroke(cr);

    struct CMark
    {
        double db;
        const char* text;
    };
    static const CMark kMarks[] = {{-10, "10"}, {-7, "7"}, {-5, "5"}, {-3, "3"}, {-2, "2"},
                                   {-1, "1"},   {0, "0"},  {1, "1"},  {2, "2"},  {3, "3"}};
    const CFont numbers{"Liberation Sans Narrow", true, 7.0, 0};
    for (const CMark& mark : kMarks)
    {
        // Each labelled mark gets a 5-pixel tick outward from the arc and its text 10 pixels out.
        // The text is raised by half the cap height so it centres on that point; positive decibels
        // are red.
        const double a = NeedleAngle(NeedlePosition(mark.db));
        const CRgb colour = mark.db > 0 ? redInk : ink;
        cairo_set_line_width(cr, 1.0);
        RadialLine(cr, px, py, a, arc, arc + 5);
        SetColour(cr, colour);
        cairo_stroke(cr);
        const double lx = px + std::sin(a) * (arc + 10);
        const double ly = py - std::cos(a) * (arc + 10);
        Text(cr, mark.text, lx, ly - CapHeight(numbers) / 2, numbers, colour, EAlign::kCentre);
    }
    // Unlabelled minor ticks, 2.5 long. The loop skips -7, -5 and everything from -3 up, which
    // have labels, leaving -9, -8, -6 and -4.
    for (double db = -9; db < 3; db += 1)
    {
        if (db == -7 || db == -5 || db >= -3)
            continue;
        RadialLine(cr, px, py, NeedleAngle(NeedlePosition(db)), arc, arc + 2.5);
        SetColour(cr, ink);
        cairo_stroke(cr);
    }
    const CFont signs{"Liberation Sans", true, 8.0, 0};
    Text(cr, "-", 6, 8, signs, ink, EAlign::kLeft);
    Text(cr, "+", w - 6, 8, signs, redInk, EAlign::kRight);
    const CFont vu{"Liberation Sans", true, 12.0, 0.5};
    Text(cr, "VU", px, h * 0.50, vu, ink, EAlign::kCentre);
}

void PaintNeedleVu(cairo_t* cr, const CBitmapArt& art, int frame)
{
    const double w = art.width, h = art.frameHeight;
    const double px = w / 2, py = h + 20;
    const double arc = h * 0.87;
    RoundedRect(cr, 0, 0, w, h, 3);
    // Clipping to the face keeps the needle, its shadow and the shroud inside the rounded corners.
    cairo_clip(cr);
    // Needle with its shadow on the face.
    const double a = NeedleAngle(double(frame) / (art.frames - 1));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.4);
    // The needle starts 30 pixels from the pivot, so when upright its inner end is 10 above the
    // bottom, under the shroud, whose top curves to about 12.75 above it. The shadow copy is
    // shifted down and right.
    RadialLine(cr, px + 1.6, py + 1.2, a, 30, arc + 7);
    SetColour(cr, kBlack, 0.18);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.2);
    RadialLine(cr, px, py, a, 30, arc + 7);
    SetColour(cr, Rgb(18, 16, 14));
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

    // The shroud over the pivot, then the bezel's inner shadow.
    const double shroud = h - 12;
    // Shroud outline: up both sides to 3 below its nominal top, with a curve bulging upward
    // between them.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, shroud + 3);
    cairo_curve_to(cr, w * 0.3, shroud - 2, w * 0.7, shroud - 2, w, shroud + 3);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    FillVertical(cr, shroud - 2, h, Rgb(46, 44, 42), Rgb(14, 13, 12));
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb(10, 10, 10));
    cairo_stroke(cr);
    RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, 2.5);
    SetColour(cr, kBlack, 0.25);
    cairo_stroke(cr);
}

void PaintPowerButton(cairo_t* cr, const CBitmapArt& art, int frame)
{
    const bool on = frame > 0;
    const double c = art.width / 2.0;
    const double r = c - 1;
    CircleShadow(cr, c, c + 0.8, r - 1, 1.5, 0.7);
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    // The outer ring is dark at the top and light below and the inner face the other way round, so
    // the face looks raised in a recessed bezel.
    FillVertical(cr, c - r, c + r, Rgb(20, 20, 22), Rgb(70, 70, 75));
    cairo_arc(cr, c, c, r - 1.6, 0, 2 * M_PI);
    FillVertical(cr, c - r, c + r, Rgb(72, 73, 78), Rgb(30, 30, 33));
    // When on, an accent glow fading to the edge fills the face.
    if (on)
    {
        UsePattern(cr, Radial(c, c, 0, c, c, r,
                              {{0, {art.accent.r, art.accent.g, art.accent.b}, 0.45},
                               {1, {art.accent.r, art.accent.g, art.accent.b}, 0}}));
        cairo_arc(cr, c, c, r - 1.6, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    const double icon = r * 0.46;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.5);
    // With y down, -π/2 is up: the arc leaves a 1.5-radian gap centred on top, and the stem runs
    // through it down to the centre.
    cairo_arc(cr, c, c + 0.4, icon, -M_PI / 2 + 0.75, 1.5 * M_PI - 0.75);
    cairo_move_to(cr, c, c - icon - 0.8);
    cairo_line_to(cr, c, c - 0.2);
    SetColour(cr, on ? Mix(art.accent, kWhite, 0.2) : Rgb(140, 140, 140));
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void PaintSettingsButton(cairo_t* cr, const CBitmapArt& art, int frame)
{
    // When open (frame > 0), the face's gradient is reversed, lighter at the bottom, and the gear
    // turns to the accent.
    const bool open = frame > 0;
    const double s = art.width;
    RoundedRect(cr, 1, 1.8, s - 2, s - 2.5, 3);
    SetColour(cr, kBlack, 0.6);
    cairo_fill(cr);
    RoundedRect(cr, 1, 1, s - 2, s - 2.5, 3);
    FillVertical(cr, 1, s - 1.5, open ? Rgb(40, 41, 44) : Rgb(74, 75, 80),
                 open ? Rgb(52, 53, 57) : Rgb(38, 39, 42));
    RoundedRect(cr, 1.5, 1.5, s - 3, s - 3.5, 2.6);
    SetColour(cr, Rgb(8, 8, 9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // A gear.
    const double c = s / 2, cy = s / 2 - 0.6;
    const int teeth = 8;
    cairo_new_path(cr);
    // 32 points at 11.25° steps, two on the outer radius 0.30 and two on the inner 0.22 in turn,
    // give 8 flat-topped teeth; at 20 pixels the radii are 6 and 4.4.
    for (int i = 0; i < teeth * 4; ++i)
    {
        const double a = i * 2 * M_PI / (teeth * 4);
        const double rr = (i % 4 < 2) ? s * 0.30 : s * 0.22;
        cairo_line_to(cr, c + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // A centre hole of 0.09 of the size is added as a second subpath and cut out by the even-odd
    // rule, which is then set back to winding.
    cairo_arc_negative(cr, c, cy, s * 0.09, 0, -2 * M_PI);
    SetColour(cr, open ? art.accent : Rgb(190, 190, 186));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// The two ends of the preset capsule; the browser's field lies between them on the panel.
void PaintPresetButton(cairo_t* cr, const CBitmapArt& art, int frame)
{
    const bool pressed = frame > 0;
    const bool next = art.variant > 0;
    const double w = art.width, h = art.frameHeight;
    cairo_save(cr);
    // The next button (variant 1) is the previous one mirrored: translate, then flip x. The
    // restore undoes this, so one path draws both ends.
    if (next)
    {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // Rounded on the outer side, square where it meets the field.
    const double r = 5;
    cairo_new_path(cr);
    // Flat at x = w, where the field meets it, and rounded with radius 5 at both outer corners;
    // coordinates on half pixels keep the 1-pixel outline on pixel rows.
    cairo_move_to(cr, w, 0.5);
    cairo_line_to(cr, 0.5 + r, 0.5);
    cairo_arc_negative(cr, 0.5 + r, 0.5 + r, r, -M_PI / 2, -M_PI);
    cairo_line_to(cr, 0.5, h - 0.5 - r);
    cairo_arc_negative(cr, 0.5 + r, h - 0.5 - r, r, M_PI, M_PI / 2);
    cairo_line_to(cr, w, h - 0.5);
    cairo_close_path(cr);
    const CRgb top = pressed ? Rgb(26, 26, 28) : Rgb(64, 64, 69);
    const CRgb bottom = pressed ? Rgb(43, 43, 46) : Rgb(33, 33, 36);
    UsePattern(cr, Linear(0, 0, 0, h, {{0, top}, {1, bottom}}));
    cairo_fill_preserve(cr);
    SetColour(cr, Rgb(6, 6, 7));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // A dark line along the flat side parts the button from the field.
    cairo_move_to(cr, w - 0.5, 3);
    cairo_line_to(cr, w - 0.5, h - 3);
    SetColour(cr, kBlack, 0.8);
    cairo_stroke(cr);
    // Arrow pointing outwards.
    const double ax = w * 0.45, ay = h / 2;
    // The arrow's tip at ax-3 points left, outwards for the previous button; mirrored, it points
    // right for the next.
    cairo_move_to(cr, ax - 3, ay);
    cairo_line_to(cr, ax + 2, ay - 4);
    cairo_line_to(cr, ax + 2, ay + 4);
    cairo_close_path(cr);
    SetColour(cr, pressed ? art.accent : Rgb(196, 196, 192));
    cairo_fill(cr);
    cairo_restore(cr);
}

// A small dark module face with two knobs' worth of markings: what a rack slot shows.
void PaintModulePanel(cairo_t* cr, const CBitmapArt& art)
{
    const double w = art.width, h = art.frameHeight;
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    FillVertical(cr, 0, h, Rgb(50, 51, 55), Rgb(30, 31, 34));
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    SetColour(cr, Rgb(8, 8, 9));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Four screw heads 6 pixels in from each corner, then an accent bar across the middle, 14
    // pixels in from each side.
    for (double x : {6.0, w - 6})
        for (double y : {6.0, h - 6})
        {
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            SetColour(cr, Rgb(120, 120, 124));
            cairo_fill(cr);
        }
    cairo_rectangle(cr, 14, h / 2 - 1, w - 28, 2);
    SetColour(cr, art.accent, 0.8);
    cairo_fill(cr);
}

// A thumbnail of the preamp: two lit VU windows on a dark face.
void PaintPreampView(cairo_t* cr, const CBitmapArt& art)
{
    const double w = art.width, h = art.frameHeight;
    RoundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
    FillVertical(cr, 0, h, Rgb(46, 47, 51), Rgb(26, 27, 30));
    for (int i = 0; i < 2; ++i)
    {
        // Two 40-pixel windows 44 apart around the centre, with a 4-pixel gap; at 160 wide they
        // start at 38 and 82.
        const double x = w * 0.5 - 42 + i * 44;
        RoundedRect(cr, x, 8, 40, h - 16, 2);
        FillVertical(cr, 8, h - 8, Rgb(250, 236, 196), Rgb(196, 166, 104));
        // A tilted needle from each window's bottom middle up to the left.
        cairo_move_to(cr, x + 20, h - 8);
        cairo_line_to(cr, x + 10, 14);
        SetColour(cr, Rgb(20, 18, 16));
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

void PaintFrame(cairo_t* cr, const CBitmapArt& art, int frame)
{
    // Level and RMS meters share the column painter; the module panel and preamp view ignore the
    // frame. A style without a case draws nothing.
    switch (art.style)
    {
    case EArtStyle::kKnob: PaintKnob(cr, art, frame); break;
    case EArtStyle::kLedButton: PaintLedButton(cr, art, frame); break;
    case EArtStyle::kToggle: PaintToggle(cr, art, frame, false); break;
    case EArtStyle::kSideToggle: PaintToggle(cr, art, frame, true); break;
    case EArtStyle::kLevelMeter:
    case EArtStyle::kRmsMeter: PaintMeterColumn(cr, art); break;
    case EArtStyle::kPeakMeter: PaintPeakMarker(cr, art, frame); break;
    case EArtStyle::kOverloadLamp: PaintOverloadLamp(cr, art, frame); break;
    case EArtStyle::kGainStrip: PaintGainStrip(cr, art, frame); break;
    case EArtStyle::kNeedleVu: PaintNeedleVu(cr, art, frame); break;
    case EArtStyle::kPowerButton: PaintPowerButton(cr, art, frame); break;
    case EArtStyle::kSettingsButton: PaintSettingsButton(cr, art, frame); break;
    case EArtStyle::kPresetButton: PaintPresetButton(cr, art, frame); break;
    case EArtStyle::kModulePanel: PaintModulePanel(cr, art); break;
    case EArtStyle::kPreampView: PaintPreampView(cr, art); break;
    }
}

}  // namespace

// Draws the parts that needle VU and gain strip frames leave out: the meter face with its scale,
// or the window with every LED unlit. For any other style it draws nothing.
void PaintUnderlay(cairo_t* cr, const CBitmapArt& art)
{
    if (art.style == EArtStyle::kNeedleVu)
        NeedleFace(cr, art);
    if (art.style == EArtStyle::kGainStrip)
    {
        GainWindow(cr, art);
        for (int i = 0; i < kGainLeds; ++i)
            GainLed(cr, art, i, 0.0);
    }
}

bool WriteBitmaps(const std::string& folder)
{
    // Frames are stacked top to bottom in one image of width by frameHeight×frames: the 52-pixel
    // knob with 137 frames is 52×7124.
    for (const CBitmapArt& art : BITMAP_ART)
    {
        CImage image(art.width, art.frameHeight * art.frames);
        for (int frame = 0; frame < art.frames; ++frame)
        {
            // Each frame gets its own save, translation to its cell and clip. Glows and shadows
            // cannot reach a neighbouring frame, and any state a painter leaves (transform, line
            // cap, fill rule, clip) is dropped at the restore.
            cairo_save(image.cr);
            cairo_translate(image.cr, 0, frame * art.frameHeight);
            cairo_rectangle(image.cr, 0, 0, art.width, art.frameHeight);
            cairo_clip(image.cr);
            PaintFrame(image.cr, art, frame);
            cairo_restore(image.cr);
        }
        // Stops at the first image that fails to save and returns false; files already written
        // stay.
        if (!image.Save(folder + "/" + art.name))
            return false;
    }
    return true;
}

}  // namespace artgen
