/*
 * Paints a product's window background from its layout table and saves it as a PNG.
 * WriteBackground lays down the brushed face, the title, the engraved lines and the screws, then
 * walks the rows once, drawing each control's housing, scale and legend. Level meters and overload
 * lamps are only collected during that walk; their slots are drawn after it, one for each half of
 * the window. RowRect and TopBarPlaces give the preview the same rectangles used here, and
 * CLegends holds every row's rectangle so each legend can shrink until it clears the other
 * controls.
 */
#include "Panel.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Bitmaps.h"
#include "Painter.h"

namespace artgen {

namespace {

// Ink colours shared by the legends, the scale numbers and the tick marks.
constexpr CRgb kLegend = Rgb(222, 222, 214);
constexpr CRgb kScaleInk = Rgb(150, 150, 144);
constexpr CRgb kTick = Rgb(190, 190, 184);

// Each product's accent colour and the lines engraved into its face; everything else comes from
// the layout.
struct CLine
{
    // Endpoints in window pixels. A line with neither x1 > x0 nor y1 > y0 is skipped, so kNoLine
    // draws nothing.
    int x0, y0, x1, y1;
};

struct CPanelStyle
{
    const char* product;
    CRgb accent;
    // Up to two engraved lines, which WriteBackground draws in order.
    CLine lines[2];
};

// The strips part their metering from their controls where the layout leaves room, and all part
// off the footer; the preamp sets its meters apart.
constexpr CLine kMeteringLine{8, 298, 222, 298};
constexpr CLine kFooterLine{8, 652, 222, 652};
constexpr CLine kNoLine{0, 0, 0, 0};

// StyleOf looks these up by product name. The preamp's two lines are vertical; every other style's
// lines are horizontal.
constexpr CPanelStyle kStyles[] = {
    {"VX-Comp", Rgb(255, 176, 48), {kMeteringLine, kFooterLine}},
    {"VX-Gate", Rgb(112, 214, 124), {kMeteringLine, kFooterLine}},
    {"VX-PulseEq", Rgb(104, 182, 255), {kNoLine, kFooterLine}},
    {"VX-BusComp", Rgb(240, 86, 64), {kMeteringLine, kFooterLine}},
    {"VX-Exciter", Rgb(186, 146, 255), {kNoLine, kFooterLine}},
    {"VX-PreAmp", Rgb(255, 144, 64), {{294, 66, 294, 252}, {686, 66, 686, 252}}},
};

const CPanelStyle& StyleOf(const char* product)
{
    for (const CPanelStyle& style : kStyles)
        if (std::strcmp(style.product, product) == 0)
            return style;
    // An unknown product name falls back to the first style, so an unlisted product still gets an
    // accent and lines.
    return kStyles[0];
}

bool Overlaps(const CLayoutRect& a, double left, double top, double right, double bottom)
{
    // Strict comparisons, so rectangles that only touch at an edge do not overlap.
    return a.left < right && left < a.right && a.top < bottom && top < a.bottom;
}

double Cx(const CLayoutRect& r)
{
    return (r.left + r.right) / 2.0;
}

double Cy(const CLayoutRect& r)
{
    return (r.top + r.bottom) / 2.0;
}

bool SameRect(const CLayoutRect& a, const CLayoutRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Splits a '|'-separated scale into its labels and keeps empty ones: 'a||b' gives three parts, ''
// gives one empty part, and a null scale gives none.
std::vector<std::string> SplitScale(const char* scale)
{
    std::vector<std::string> parts;
    if (!scale)
        return parts;
    std::string current;
    for (const char* c = scale;; ++c)
    {
        // The terminating zero also closes the last part, so a trailing '|' yields a final empty
        // label.
        if (*c == '|' || *c == 0)
        {
            parts.push_back(current);
            current.clear();
            if (*c == 0)
                break;
        }
        else
            current += *c;
    }
    return parts;
}

// A recess cut into the face: darker inside, shadow along its top edge, light along its bottom.
void Recess(cairo_t* cr, double x, double y, double w, double h, double radius, CRgb fill)
{
    // The fill goes first. The edge stroke is then inset by half a pixel so its 1 px line lands on
    // whole pixels.
    RoundedRect(cr, x, y, w, h, radius);
    SetColour(cr, fill);
    cairo_fill(cr);
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, radius);
    // The edge gradient runs from strongly dark at the top, to still dark at the middle, to
    // faintly light at the bottom, which gives the cut-in look.
    UsePattern(cr,
               Linear(0, y, 0, y + h, {{0, {0, 0, 0}, 0.85}, {0.5, {0, 0, 0}, 0.5}, {1, {1, 1, 1}, 0.16}}));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// A line engraved into the face.
void Engrave(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    // The light edge lies on the far side of the groove from the light.
    const bool vertical = x0 == x1;
    // The shift runs across the line. Only a line with x0 == x1 counts as vertical and is shifted
    // right; every other line is treated as horizontal and shifted down.
    const double dx = vertical ? 1 : 0, dy = vertical ? 0 : 1;
    cairo_set_line_width(cr, 1.0);
    // The dark stroke sits half a pixel off the given coordinates so the 1 px line is crisp.
    cairo_move_to(cr, x0 + 0.5 * dx, y0 + 0.5 * dy);
    cairo_line_to(cr, x1 + 0.5 * dx, y1 + 0.5 * dy);
    SetColour(cr, kBlack, 0.55);
    cairo_stroke(cr);
    // The faint light stroke lies one pixel further out than the dark one.
    cairo_move_to(cr, x0 + 1.5 * dx, y0 + 1.5 * dy);
    cairo_line_to(cr, x1 + 1.5 * dx, y1 + 1.5 * dy);
    SetColour(cr, kWhite, 0.07);
    cairo_stroke(cr);
}

void Screw(cairo_t* cr, double x, double y)
{
    // The shadow goes first, offset slightly right and down. The domed head is painted over it,
    // then the slot as a slanted dark line.
    CircleShadow(cr, x + 0.4, y + 0.9, 3.6, 1.2, 0.7);
    cairo_arc(cr, x, y, 3.6, 0, 2 * M_PI);
    // The highlight's centre sits up and to the left of the head's centre.
    UsePattern(cr,
               Radial(x - 1.2, y - 1.4, 0.2, x, y, 3.8, {{0, {0.80, 0.80, 0.82}}, {1, {0.30, 0.30, 0.32}}}));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.1);
    cairo_move_to(cr, x - 2.4, y - 1.0);
    cairo_line_to(cr, x + 2.4, y + 1.0);
    SetColour(cr, kBlack, 0.65);
    cairo_stroke(cr);
}

// Covers the whole image, so anything drawn before it would be hidden; WriteBackground calls it
// first.
void Face(CImage& image)
{
    cairo_t* cr = image.cr;
    const double w = image.width, h = image.height;
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, Rgb(52, 53, 57), Rgb(36, 37, 40));
    // The grain runs along y on tall windows and along x on wide ones. The fixed seed keeps the
    // texture the same on every run.
    BrushedGrain(image, h > w, 5.0, 0x5eed1234u);
    // A little darker towards the edges, as a plate lit from the front.
    UsePattern(cr, Radial(w / 2, h * 0.45, std::fmin(w, h) * 0.3, w / 2, h * 0.45, std::fmax(w, h) * 0.75,
                          {{0, {0, 0, 0}, 0}, {1, {0, 0, 0}, 0.28}}));
    // The radial pattern is clear inside 30% of the shorter side and reaches 28% black at 75% of
    // the longer side.
    cairo_paint(cr);
    // Bevelled edges of the plate.
    cairo_set_line_width(cr, 1.0);
    // A dark outer frame, then, 1 px inside it, a light line along the left and top and a dark one
    // along the right and bottom.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    SetColour(cr, kBlack, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, 1.5, h - 1.5);
    cairo_line_to(cr, 1.5, 1.5);
    cairo_line_to(cr, w - 1.5, 1.5);
    SetColour(cr, kWhite, 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, w - 1.5, 1.5);
    cairo_line_to(cr, w - 1.5, h - 1.5);
    cairo_line_to(cr, 1.5, h - 1.5);
    SetColour(cr, kBlack, 0.4);
    cairo_stroke(cr);
}

void TopBand(cairo_t* cr, const CEditorLayoutRow& row)
{
    const CLayoutRect r = RowRect(row);
    // The whole top-bar row becomes one dark recess; its buttons are not drawn here.
    Recess(cr, r.left, r.top, r.right - r.left, r.bottom - r.top, 4, Rgb(24, 25, 27));
    // The preset capsule: the two buttons are its ends, the browser's text lies in its middle.
    const CTopBarPlaces places = TopBarPlaces(row);
    const CLayoutRect& b = places.browser;
    cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
    // The browser area between the preset buttons gets a darker gradient, a black line along its
    // top and a faint light line along its bottom.
    FillVertical(cr, b.top, b.bottom, Rgb(8, 9, 10), Rgb(18, 19, 21));
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, b.left, b.top + 0.5);
    cairo_line_to(cr, b.right, b.top + 0.5);
    SetColour(cr, kBlack);
    cairo_stroke(cr);
    cairo_move_to(cr, b.left, b.bottom - 0.5);
    cairo_line_to(cr, b.right, b.bottom - 0.5);
    SetColour(cr, kWhite, 0.12);
    cairo_stroke(cr);
}

// Where a legend goes, and how large: it shrinks until it clears every other control.
class CLegends
{
public:
    // Collects the rectangle of every row except the top bar, so a legend may overlap the top bar
    // but no other control.
    CLegends(cairo_t* cr, const CEditorLayout& layout) : cr(cr)
    {
        for (int i = 0; i < layout.rowCount; ++i)
            if (layout.rows[i].kind != EControlKind::kTopBar)
                occupied.push_back(RowRect(layout.rows[i]));
    }

    void Draw(const CEditorLayoutRow& row, const CLayoutRect& r, double gap) const
    {
        // Rows without a legend, or whose legend is placed inside the control or nowhere, get
        // nothing.
        if (!row.legend || row.legendPlace == ELegendPlace::kNone || row.legendPlace == ELegendPlace::kInside)
            return;
        CFont font = kLegendFont;
        // Each try places and measures the text. While it collides, the first retry drops any
        // tracking, and each later one shrinks the size by 0.5 px. Once the size is down to 6.5
        // px, the text is drawn even if it still collides.
        for (;;)
        {
            double x = 0, top = 0;
            EAlign align = EAlign::kCentre;
            Place(row.legendPlace, r, gap, font, x, top, align);
            const double width = TextWidth(cr, row.legend, font);
            // Turns the anchor x into the text's left edge for the chosen alignment.
            const double left =
                align == EAlign::kCentre ? x - width / 2 : (align == EAlign::kRight ? x - width : x);
            // Example: starting at size 8 with some tracking, the tries are 8 with tracking, 8
            // without, then 7.5, 7 and 6.5; the last one is drawn whatever it hits.
            if (!Collides(r, left, top, left + width, top + CapHeight(font)) || font.size <= 6.5)
            {
                Text(cr, row.legend, x, top, font, kLegend, align);
                return;
            }
            if (font.tracking > 0)
                font.tracking = 0;
            else
                font.size -= 0.5;
        }
    }

private:
    // Above and below centre the legend on the control. Left and right align it against the
    // control and centre it on the control's mid-height. Every place not listed, kBelow among
    // them, goes below.
    static void Place(ELegendPlace place, const CLayoutRect& r, double gap, const CFont& font, double& x,
                      double& top, EAlign& align)
    {
        const double cap = CapHeight(font);
        switch (place)
        {
        case ELegendPlace::kAbove: x = Cx(r), top = r.top - gap - cap, align = EAlign::kCentre; break;
        case ELegendPlace::kLeft: x = r.left - gap, top = Cy(r) - cap / 2, align = EAlign::kRight; break;
        case ELegendPlace::kRight: x = r.right + gap, top = Cy(r) - cap / 2, align = EAlign::kLeft; break;
        default: x = Cx(r), top = r.bottom + gap, align = EAlign::kCentre; break;
        }
    }

    // Pads the text's box by 1 px on each side. The control's own rectangle, matched by exact
    // equality, is ignored, so a legend may overlap only its own control.
    bool Collides(const CLayoutRect& own, double left, double top, double right, double bottom) const
    {
        for (const CLayoutRect& o : occupied)
            if (!SameRect(o, own) && Overlaps(o, left - 1, top - 1, right + 1, bottom + 1))
                return true;
        return false;
    }

    cairo_t* cr;
    std::vector<CLayoutRect> occupied;
};

// Tick ring and scale of a knob; the knob's bitmap leaves its corners clear for them. Answers
// the lowest y the scale's texts reach.
double KnobScale(cairo_t* cr, const CEditorLayoutRow& row, const CLayoutRect& r)
{
    const double cx = Cx(r), cy = Cy(r);
    const int size = r.right - r.left;
    const double body = KnobBodyRadius(size);
    const double inner = body + 2.5;
    // The ticks run between inner and outer radii set from KnobBodyRadius. Knobs 60 px or wider
    // get longer ticks.
    const double outer = body + (size >= 60 ? 6.5 : 5.0);
    // A row with more than one step gets one tick per step, all of them major. Otherwise there are
    // 11 ticks, majors only at the two ends and the middle (index 5), and the rest stop at 60% of
    // the tick length.
    const int steps = row.steps > 1 ? row.steps : 11;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < steps; ++i)
    {
        const double a = KnobAngle(double(i) / (steps - 1));
        const bool major = row.steps > 1 || i == 0 || i == steps - 1 || i == steps / 2;
        const double r1 = major ? outer : inner + (outer - inner) * 0.6;
        cairo_set_line_width(cr, major ? 1.3 : 1.0);
        // Angle 0 points up: x grows with the sine and y shrinks with the cosine.
        cairo_move_to(cr, cx + std::sin(a) * inner, cy - std::cos(a) * inner);
        cairo_line_to(cr, cx + std::sin(a) * r1, cy - std::cos(a) * r1);
        SetColour(cr, kTick, major ? 0.95 : 0.6);
        cairo_stroke(cr);
    }
    // Restores butt caps so later strokes on the shared context are not rounded.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

    const std::vector<std::string> labels = SplitScale(row.scale);
    // Starts at the knob's bottom, so a knob without scale texts reports its own bottom.
    double lowest = r.bottom;
    if (labels.empty())
        return lowest;
    const double cap = CapHeight(kScaleFont);
    const int n = int(labels.size());
    for (int i = 0; i < n; ++i)
    {
        // Labels are spread evenly over the same sweep as the ticks; a single label sits at the
        // start angle.
        const double a = KnobAngle(n > 1 ? double(i) / (n - 1) : 0.0);
        const double sx = std::sin(a), sy = -std::cos(a);
        const double rr = outer + 2.5;
        const double x = cx + sx * rr, y = cy + sy * rr;
        // Anchor each text on the side that faces the knob.
        EAlign align = EAlign::kCentre;
        // Texts within 0.3 of the vertical axis are centred; further left they end at the anchor,
        // further right they start at it. The same threshold on sy puts upper texts above the
        // anchor and lower texts below it.
        if (sx < -0.3)
            align = EAlign::kRight;
        else if (sx > 0.3)
            align = EAlign::kLeft;
        double top = y - cap / 2;
        if (sy < -0.3)
            top = y - cap;
        else if (sy > 0.3)
            top = y;
        Text(cr, labels[i].c_str(), x, top, kScaleFont, kScaleInk, align);
        // Tracks the lowest cap bottom so the caller can push a legend placed below under these
        // texts.
        lowest = std::fmax(lowest, top + cap);
    }
    return lowest;
}

void SwitchStates(cairo_t* cr, const CEditorLayoutRow& row, const CLayoutRect& r)
{
    const std::vector<std::string> labels = SplitScale(row.scale);
    // Only a scale with exactly two labels is drawn. A wide switch gets the first label at its
    // left and the second at its right; a tall one gets the second above and the first below.
    if (labels.size() != 2)
        return;
    const double cap = CapHeight(kScaleFont);
    const bool sideways = (r.right - r.left) > (r.bottom - r.top);
    if (sideways)
    {
        Text(cr, labels[0].c_str(), r.left - 2, Cy(r) - cap / 2, kScaleFont, kScaleInk, EAlign::kRight);
        Text(cr, labels[1].c_str(), r.right + 2, Cy(r) - cap / 2, kScaleFont, kScaleInk, EAlign::kLeft);
    }
    else
    {
        Text(cr, labels[1].c_str(), Cx(r), r.top - 1.5 - cap, kScaleFont, kScaleInk, EAlign::kCentre);
        Text(cr, labels[0].c_str(), Cx(r), r.bottom + 1.5, kScaleFont, kScaleInk, EAlign::kCentre);
    }
}

// Dark glass behind the analysis views, with a faint grid that serves all of them.
void Display(cairo_t* cr, const CLayoutRect& r)
{
    const double x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    // The bezel extends 3 px beyond the view on each side, with a gradient from dark at its top to
    // lighter at its bottom.
    RoundedRect(cr, x - 3, y - 3, w + 6, h + 6, 4);
    FillVertical(cr, y - 3, y + h + 3, Rgb(14, 14, 15), Rgb(60, 61, 65));
    cairo_rectangle(cr, x, y, w, h);
    UsePattern(cr, Radial(x + w * 0.5, y + h * 0.35, 4, x + w * 0.5, y + h * 0.5, w * 0.75,
                          {{0, {0.07, 0.09, 0.11}}, {1, {0.02, 0.025, 0.03}}}));
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    // Seven vertical and three horizontal lines split the glass into 8 by 4 cells. Floor plus 0.5
    // puts each 1 px line on a single pixel column or row.
    for (int i = 1; i < 8; ++i)
    {
        const double gx = std::floor(x + w * i / 8.0) + 0.5;
        cairo_move_to(cr, gx, y);
        cairo_line_to(cr, gx, y + h);
    }
    for (int i = 1; i < 4; ++i)
    {
        const double gy = std::floor(y + h * i / 4.0) + 0.5;
        cairo_move_to(cr, x, gy);
        cairo_line_to(cr, x + w, gy);
    }
    // All the grid lines are stroked together in one faint colour.
    SetColour(cr, Rgb(120, 170, 200), 0.09);
    cairo_stroke(cr);
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    SetColour(cr, kBlack, 0.8);
    cairo_stroke(cr);
}

// The slot of one meter pair: lamps on top, unlit LEDs below, a dB scale on the outer side.
void MeterSlot(cairo_t* cr, const std::vector<CLayoutRect>& meters, const std::vector<CLayoutRect>& lamps,
               bool scaleOnLeft, const char* caption)
{
    if (meters.empty())
        return;
    // The slot covers all the meters and extends up over the lamps. Lamps can only widen the slot
    // or raise its top, never lower its bottom.
    int left = meters[0].left, right = meters[0].right, top = meters[0].top, bottom = meters[0].bottom;
    for (const CLayoutRect& m : meters)
    {
        left = std::min(left, m.left);
        right = std::max(right, m.right);
        bottom = std::max(bottom, m.bottom);
    }
    for (const CLayoutRect& l : lamps)
    {
        left = std::min(left, l.left);
        right = std::max(right, l.right);
        top = std::min(top, l.top);
    }
    Recess(cr, left - 1.5, top - 1.5, right - left + 3, bottom - top + 3, 1.5, Rgb(8, 8, 9));
    // Paints each meter row that MeterRowLit accepts, mixed 13% of the way from near-black toward
    // its MeterColour, so the LEDs look unlit.
    for (const CLayoutRect& m : meters)
        for (int row = 0; row < m.bottom - m.top; ++row)
            if (MeterRowLit(row))
            {
                cairo_rectangle(cr, m.left, m.top + row, m.right - m.left, 1);
                SetColour(cr, Mix(Rgb(14, 14, 14), MeterColour(row), 0.13));
                cairo_fill(cr);
            }
    const CLayoutRect& m = meters[0];
    const double cap = CapHeight(kScaleFont);
    const double x = scaleOnLeft ? left - 4 : right + 4;
    // A tick every 6 dB, counted down from the first meter's top at kMeterRowsPerDb rows per dB.
    // Numbers go only at multiples of 12 (0, 12, 24 and so on) up to kMeterSpanDb.
    for (int db = 0; db <= kMeterSpanDb; db += 6)
    {
        const double y = m.top + db * kMeterRowsPerDb;
        cairo_set_line_width(cr, 1.0);
        cairo_move_to(cr, scaleOnLeft ? left - 3 : right + 1.5, y + 0.5);
        cairo_line_to(cr, scaleOnLeft ? left - 1.5 : right + 3, y + 0.5);
        SetColour(cr, kTick, 0.7);
        cairo_stroke(cr);
        if (db % 12 != 0)
            continue;
        char text[8];
        std::snprintf(text, sizeof(text), "%d", db);
        Text(cr, text, scaleOnLeft ? x - 1 : x + 1, y - cap / 2 + 0.5, kScaleFont, kScaleInk,
             scaleOnLeft ? EAlign::kRight : EAlign::kLeft);
    }
    // The caption sits 9 px above the slot, on the scale's side and aligned like the numbers.
    if (caption)
        Text(cr, caption, scaleOnLeft ? x - 1 : x + 1, top - 9, kCaptionFont, kLegend,
             scaleOnLeft ? EAlign::kRight : EAlign::kLeft);
}

// Scale of a gain strip: its dB at LED borders above the strip.
void GainScale(cairo_t* cr, const CEditorLayoutRow& row, const CLayoutRect& r)
{
    const CBitmapArt* art = FindBitmapArt(row.bitmap);
    if (!art)
        return;
    // The art's variant is the strip's span in dB, labelled in five equal steps. For a span of 30,
    // the labels are 0, 6, ..., 30. Each label maps to LED db * kGainLeds / span; the last one
    // maps to kGainLeds, past the final LED, so it goes at that LED's right edge.
    const int span = int(art->variant);
    const int step = span / 5;
    const double cap = CapHeight(kScaleFont);
    for (int db = 0; db <= span; db += step)
    {
        const int led = db * kGainLeds / span;
        const double x =
            r.left + (led < kGainLeds ? GainLedLeft(art->width, led) - 0.5
                                      : GainLedLeft(art->width, kGainLeds - 1) + kGainLedWidth + 0.5);
        char text[8];
        std::snprintf(text, sizeof(text), "%d", db);
        // The labels sit 3 px above the strip.
        Text(cr, text, x, r.top - 3 - cap, kScaleFont, kScaleInk, EAlign::kCentre);
    }
}

void KickButtonFace(cairo_t* cr, const CLegends& legends, const CEditorLayoutRow& row, const CLayoutRect& r,
                    const CRgb& accent)
{
    const double w = r.right - r.left, h = r.bottom - r.top;
    // Tag 1003 gets a raised key with an arrow and its legend, tag 1004 a two-colour badge, and
    // any other kick button its legend as spaced text. Without a legend, only tag 1003 draws
    // anything.
    if (row.tag == 1003)
    {
        // The display's menu button: a small raised key with a down arrow.
        RoundedRect(cr, r.left, r.top + 0.8, w, h, 2);
        SetColour(cr, kBlack, 0.6);
        cairo_fill(cr);
        RoundedRect(cr, r.left, r.top, w, h - 0.6, 2);
        FillVertical(cr, r.top, r.bottom, Rgb(84, 85, 90), Rgb(44, 45, 49));
        cairo_move_to(cr, Cx(r) - 2.8, Cy(r) - 1.2);
        cairo_line_to(cr, Cx(r) + 2.8, Cy(r) - 1.2);
        cairo_line_to(cr, Cx(r), Cy(r) + 2.0);
        cairo_close_path(cr);
        SetColour(cr, kLegend);
        cairo_fill(cr);
        legends.Draw(row, r, 4);
        return;
    }
    if (!row.legend)
        return;
    if (row.tag == 1004)
    {
        // The product's badge: its name, the maker's initials in the accent colour.
        const char* dash = std::strchr(row.legend, '-');
        // Splits at the first dash, which stays with the head: 'AB-Cd' gives 'AB-' in the accent
        // colour and 'Cd' in the legend colour. Without a dash, the whole text is tail.
        const std::string head = dash ? std::string(row.legend, dash - row.legend + 1) : "";
        const std::string tail = dash ? std::string(dash + 1) : std::string(row.legend);
        const CFont big{"Liberation Sans", true, h >= 24 ? 12.0 : 10.0, 0.2};
        double scale = 1.0;
        const double total = TextWidth(cr, head.c_str(), big) + TextWidth(cr, tail.c_str(), big);
        // Scales the font down so both parts together fit the button's width less 2 px.
        if (total > w - 2)
            scale = (w - 2) / total;
        const CFont fitted{big.family, big.bold, big.size * scale, big.tracking};
        // Centres the two parts as one run; the tail starts where the head ends.
        const double left =
            Cx(r) - (TextWidth(cr, head.c_str(), fitted) + TextWidth(cr, tail.c_str(), fitted)) / 2;
        const double top = Cy(r) - CapHeight(fitted) / 2;
        Text(cr, head.c_str(), left, top, fitted, accent, EAlign::kLeft);
        Text(cr, tail.c_str(), left + TextWidth(cr, head.c_str(), fitted), top, fitted, kLegend,
             EAlign::kLeft);
        return;
    }
    // The maker's name, spaced out to the button's width.
    CFont maker{"Liberation Sans", true, 7.0, 1.6};
    // Narrows the tracking in 0.2 px steps until the text fits or the tracking is down to 0.2. The
    // size never changes, so a long name can still be wider than the button.
    while (TextWidth(cr, row.legend, maker) > w && maker.tracking > 0.2)
        maker.tracking -= 0.2;
    Text(cr, row.legend, Cx(r), Cy(r) - CapHeight(maker) / 2, maker, Rgb(150, 150, 146), EAlign::kCentre);
}

void ListField(cairo_t* cr, const CLegends& legends, const CEditorLayoutRow& row, const CLayoutRect& r)
{
    // The recess is 1 px larger than the field on every side.
    Recess(cr, r.left - 1, r.top - 1, r.right - r.left + 2, r.bottom - r.top + 2, 2.5, Rgb(12, 12, 13));
    legends.Draw(row, r, 4);
}

void StatusWindow(cairo_t* cr, const CLayoutRect& r)
{
    // Widened by 2 px on each side horizontally but only 1 px vertically.
    Recess(cr, r.left - 2, r.top - 1, r.right - r.left + 4, r.bottom - r.top + 2, 2.5, Rgb(16, 17, 18));
}

void Title(cairo_t* cr, const CEditorLayout& layout, const CRgb& accent)
{
    const CFont font{"Liberation Sans", true, 10.0, 2.6};
    const double cx = layout.width / 2.0;
    // Wide layouts place the title 2 px lower than tall ones.
    const double top = layout.width > layout.height ? 40 : 38;
    Text(cr, layout.title, cx, top, font, kLegend, EAlign::kCentre);
    const double half = TextWidth(cr, layout.title, font) / 2;
    // An accent underline as wide as the title, 1.5 px thick and 4 px below its capitals.
    cairo_rectangle(cr, cx - half, top + CapHeight(font) + 4, 2 * half, 1.5);
    SetColour(cr, accent, 0.9);
    cairo_fill(cr);
}

}  // namespace

CLayoutRect RowRect(const CEditorLayoutRow& row)
{
    // Rows with no bitmap, or with one FindBitmapArt does not know, keep their own coordinates.
    // Otherwise ResolveRect gets the art's width and the height of all its frames together.
    const CBitmapArt* art = row.bitmap ? FindBitmapArt(row.bitmap) : nullptr;
    if (!art)
        return {row.left, row.top, row.right, row.bottom};
    return ResolveRect(row, art->width, art->frameHeight * art->frames);
}

CTopBarPlaces TopBarPlaces(const CEditorLayoutRow& topBar)
{
    const CBitmapArt* power = FindBitmapArt("Power.png");
    const CBitmapArt* settings = FindBitmapArt("Settings.png");
    const CBitmapArt* previous = FindBitmapArt("PrevPreset.png");
    // Every place is computed relative to the bar and then shifted by the bar's origin.
    const int x0 = topBar.left, y0 = topBar.top;
    const int w = topBar.right - topBar.left, h = topBar.bottom - topBar.top;
    const int pw = topBar.presetWidth, ph = topBar.presetHeight;
    const int bw = power->width, bh = power->frameHeight * power->frames;
    const int sw = settings->width;
    const int kw = previous->width, kh = previous->frameHeight * previous->frames;
    CTopBarPlaces p{};
    // The power button sits at the right, inset from the right edge and the top by (h - bw) / 2,
    // and is half its strip tall.
    const int px = w - bw - (h - bw) / 2, py = (h - bw) / 2;
    p.power = {x0 + px, y0 + py, x0 + px + bw, y0 + py + bh / 2};
    // The settings button is a square of its own width, inset by the same kind of margin from the
    // left and the top.
    const int m = (h - sw) / 2;
    p.settings = {x0 + m, y0 + m, x0 + m + sw, y0 + m + sw};
    // The preset area of width pw is centred: with w = 400 and pw = 200, l = 100 and r = 300. The
    // previous button starts at l and the next one ends at r; both use the previous button's width
    // and are half its strip tall.
    const int l = (w - pw) / 2, t = (h - kh / 2) / 2, r = (w + pw) / 2;
    p.previous = {x0 + l, y0 + t, x0 + l + kw, y0 + t + kh / 2};
    p.next = {x0 + r - kw, y0 + t, x0 + r, y0 + t + kh / 2};
    // The browser fills the gap between the two preset buttons and is ph tall, centred vertically
    // in the bar.
    p.browser = {x0 + l + kw, y0 + (h - ph) / 2, x0 + r - kw, y0 + (h - ph) / 2 + ph};
    return p;
}

bool WriteBackground(const CEditorLayout& layout, const std::string& path)
{
    CImage image(layout.width, layout.height);
    cairo_t* cr = image.cr;
    const CPanelStyle& style = StyleOf(layout.product);
    // The face goes first because it paints over the whole image; the title, lines and screws
    // follow before any control.
    Face(image);
    Title(cr, layout, style.accent);
    // A line is engraved only when it runs rightward or downward, which skips kNoLine.
    for (const CLine& line : style.lines)
        if (line.x1 > line.x0 || line.y1 > line.y0)
            Engrave(cr, line.x0, line.y0, line.x1, line.y1);
    const bool wide = layout.width > layout.height;
    // Four screws, one near each corner, at positions that differ for wide and tall windows.
    const double sx = wide ? 12 : 10, sy0 = wide ? 48 : 42, sy1 = wide ? 228 : 643;
    for (double x : {sx, layout.width - sx})
        for (double y : {sy0, sy1})
            Screw(cr, x, y);
    const CLegends legends(cr, layout);

    std::vector<CLayoutRect> drawnDisplays;
    std::vector<CLayoutRect> inputMeters, outputMeters, inputLamps, outputLamps;
    const char* inputCaption = nullptr;
    const char* outputCaption = nullptr;
    for (int i = 0; i < layout.rowCount; ++i)
    {
        const CEditorLayoutRow& row = layout.rows[i];
        const CLayoutRect r = RowRect(row);
        // Meters and lamps in the left half belong to the input slot, the rest to the output slot.
        const bool inputSide = r.left < layout.width / 2;
        if (IsAnalysisView(row.kind))
        {
            // The views share one display; its glass is drawn once.
            bool drawn = false;
            // Views with exactly the same rectangle share one glass.
            for (const CLayoutRect& d : drawnDisplays)
                drawn = drawn || SameRect(d, r);
            if (!drawn)
            {
                Display(cr, r);
                drawnDisplays.push_back(r);
            }
            continue;
        }
        switch (row.kind)
        {
        case EControlKind::kKickButton: KickButtonFace(cr, legends, row, r, style.accent); break;
        case EControlKind::kTopBar: TopBand(cr, row); break;
        case EControlKind::kStatusLine: StatusWindow(cr, r); break;
        case EControlKind::kKnob:
        {
            // A legend below a small knob goes under the scale's end texts.
            const double lowest = KnobScale(cr, row, r);
            const bool below = row.legendPlace == ELegendPlace::kBelow;
            // A legend below the knob clears the scale texts by 1.5 px and is never closer than
            // 1.5 px; other places use 2.5 px. For example, scale texts ending 8 px under the knob
            // give a gap of 9.5.
            legends.Draw(row, r, below ? std::fmax(1.5, lowest - r.bottom + 1.5) : 2.5);
            break;
        }
        case EControlKind::kOnOffButton:
            SwitchStates(cr, row, r);
            // A tall switch with state labels puts its legend 10 px away; every other switch uses
            // 2 px.
            legends.Draw(row, r, row.scale && r.bottom - r.top > r.right - r.left ? 10 : 2);
            break;
        case EControlKind::kListControl: ListField(cr, legends, row, r); break;
        case EControlKind::kMovieBitmap:
            if (const CBitmapArt* art = FindBitmapArt(row.bitmap))
            {
                // The underlay is painted in the control's own coordinates; save and restore undo
                // the translation.
                cairo_save(cr);
                cairo_translate(cr, r.left, r.top);
                PaintUnderlay(cr, *art);
                cairo_restore(cr);
                if (art->style == EArtStyle::kGainStrip)
                    GainScale(cr, row, r);
            }
            legends.Draw(row, r, 3);
            break;
        case EControlKind::kLevelMeter:
            (inputSide ? inputMeters : outputMeters).push_back(r);
            // On each side, the last level meter with a legend supplies that slot's caption.
            if (row.legend)
                (inputSide ? inputCaption : outputCaption) = row.legend;
            break;
        case EControlKind::kOverloadLamp: (inputSide ? inputLamps : outputLamps).push_back(r); break;
        default: break;  // the RMS and peak meters lie in the level meters' slot
        }
    }
    // The slots are drawn after the loop, each covering all of a side's meters and lamps at once.
    // The input scale goes on the left, the output scale on the right.
    MeterSlot(cr, inputMeters, inputLamps, true, inputCaption);
    MeterSlot(cr, outputMeters, outputLamps, false, outputCaption);
    // The result is the result of Save.
    return image.Save(path);
}

}  // namespace artgen
