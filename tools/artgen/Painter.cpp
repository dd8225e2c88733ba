/*
 * Cairo helpers for painting bitmaps: colour arithmetic, an ARGB32 image that owns its surface and
 * context and saves to PNG, gradient and path builders, a seeded noise source that lays
 * brushed-metal grain over pixels already drawn, and text with extra spacing between letters.
 * Gradients from Linear or Radial are meant to go straight into UsePattern, which makes them the
 * source and releases the caller's reference. Text selects its font through TextWidth before
 * drawing.
 */
#include "Painter.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/gui/draw/FontDesc.h"
#include "Platform/gui/draw/FontFaces.h"

namespace artgen {

const CFont kLegendFont{"Liberation Sans Narrow", true, 8.5, 0.35};
const CFont kScaleFont{"Liberation Sans Narrow", true, 7.0, 0.0};
const CFont kCaptionFont{"Liberation Sans Narrow", true, 7.0, 1.2};

CRgb Mix(CRgb a, CRgb b, double t)
{
    // Straight linear blend with no clamping: t = 0.25 from red 0.2 to 0.6 gives 0.3.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

CRgb Scale(CRgb c, double factor)
{
    return {c.r * factor, c.g * factor, c.b * factor};
}

CImage::CImage(int width, int height)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr(cairo_create(surface)),
      width(width), height(height)
{
    VSTGUI::detail::ApplyFontOptions(cr, true);
}

CImage::~CImage()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

bool CImage::Save(const std::string& path) const
{
    // Pending drawing must reach the surface before it is encoded.
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

void SetColour(cairo_t* cr, CRgb colour, double alpha)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void UsePattern(cairo_t* cr, cairo_pattern_t* pattern)
{
    // cairo_set_source keeps its own reference, so the pattern lives on as the source after ours
    // is dropped; callers must not touch it afterwards.
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

namespace {

cairo_pattern_t* WithStops(cairo_pattern_t* pattern, std::initializer_list<CStop> stops)
{
    for (const CStop& s : stops)
        cairo_pattern_add_color_stop_rgba(pattern, s.offset, s.colour.r, s.colour.g, s.colour.b, s.alpha);
    return pattern;
}

}  // namespace

cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, std::initializer_list<CStop> stops)
{
    return WithStops(cairo_pattern_create_linear(x0, y0, x1, y1), stops);
}

cairo_pattern_t* Radial(double x0, double y0, double r0, double x1, double y1, double r1,
                        std::initializer_list<CStop> stops)
{
    return WithStops(cairo_pattern_create_radial(x0, y0, r0, x1, y1, r1), stops);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The corner radius is capped at half the shorter side: w 10, h 6, radius 5 gives r 3, making
    // the short ends semicircles.
    const double r = std::fmin(radius, std::fmin(w, h) / 2);
    // Starting a new sub-path stops a line joining the previous current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, CRgb top, CRgb bottom, double alpha)
{
    // Varies only along y and fills whatever path the caller has built.
    UsePattern(cr, Linear(0, y0, 0, y1, {{0, top, alpha}, {1, bottom, alpha}}));
    cairo_fill(cr);
}

void CircleShadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha)
{
    // Full alpha inside radius - spread, fading to zero at radius + spread: radius 10, spread 3
    // fades from 7 to 13.
    UsePattern(cr, Radial(cx, cy, std::fmax(0, radius - spread), cx, cy, radius + spread,
                          {{0, kBlack, alpha}, {1, kBlack, 0}}));
    cairo_arc(cr, cx, cy, radius + spread, 0, 2 * M_PI);
    cairo_fill(cr);
}

double CNoise::Next()
{
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits over 0x7FFFFF span 0 to about 2, so the result lies roughly in -1..1.
    return (state & 0xFFFFFF) / double(0x7FFFFF) - 1.0;
}

void BrushedGrain(CImage& image, bool alongY, double strength, uint32_t seed)
{
    // Streaks: noise smoothed along the brushing direction, a little across it.
    const int w = image.width;
    const int h = image.height;
    const int along = alongY ? h : w;
    const int across = alongY ? w : h;
    CNoise noise(seed);
    std::vector<double> grain(size_t(w) * h);
    for (int a = 0; a < across; ++a)
    {
        // A fresh start and tone per line make neighbouring streaks differ.
        double run = noise.Next();
        const double lineTone = noise.Next() * 0.5;
        for (int s = 0; s < along; ++s)
        {
            // One-pole smoothing keeps 93% of the running value, so the noise changes slowly along
            // the brushing direction and forms streaks.
            run = run * 0.93 + noise.Next() * 0.07 * 3.0;
            const double v = lineTone + run * 0.8;
            const int x = alongY ? a : s;
            const int y = alongY ? s : a;
            grain[size_t(y) * w + x] = v;
        }
    }
    // Direct pixel access needs the flush first and mark_dirty afterwards so cairo sees the
    // change.
    cairo_surface_flush(image.surface);
    unsigned char* data = cairo_image_surface_get_data(image.surface);
    const int stride = cairo_image_surface_get_stride(image.surface);
    for (int y = 0; y < h; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
        {
            // Pixels are premultiplied, so each channel is clamped to alpha, and delta scales with
            // alpha: grain 0.5 at strength 20 gives 10 when opaque and 5 at alpha 128.
            const uint32_t px = row[x];
            const int alpha = int(px >> 24);
            // Fully transparent pixels stay untouched so the grain adds nothing outside the shape.
            if (alpha == 0)
                continue;
            const int delta = int(std::lround(grain[size_t(y) * w + x] * strength * alpha / 255.0));
            int channel[3] = {int((px >> 16) & 255), int((px >> 8) & 255), int(px & 255)};
            for (int& c : channel)
            {
                c += delta;
                c = c < 0 ? 0 : (c > alpha ? alpha : c);
            }
            row[x] = (uint32_t(alpha) << 24) | (uint32_t(channel[0]) << 16) | (uint32_t(channel[1]) << 8) |
                     uint32_t(channel[2]);
        }
    }
    cairo_surface_mark_dirty(image.surface);
}

namespace {

void SelectFont(cairo_t* cr, const CFont& font)
{
    cairo_set_font_face(cr, VSTGUI::detail::GetFontFace(font.family, font.bold ? VSTGUI::kBoldFace : 0));
    cairo_set_font_size(cr, font.size);
}

}  // namespace

double CapHeight(const CFont& font)
{
    // Text adds this to top to get the baseline, so top marks the top of capitals.
    return font.size * 0.72;
}

double TextWidth(cairo_t* cr, const char* text, const CFont& font)
{
    SelectFont(cr, font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    const size_t n = std::strlen(text);
    // Tracking goes between letters only, n - 1 gaps: "ABC" at 0.35 adds 0.7.
    return extents.x_advance + (n > 1 ? (n - 1) * font.tracking : 0.0);
}

void Text(cairo_t* cr, const char* text, double x, double top, const CFont& font, CRgb colour, EAlign align,
          double alpha)
{
    // Besides measuring, this selects the font that the drawing below uses.
    const double width = TextWidth(cr, text, font);
    double left = x;
    if (align == EAlign::kCentre)
        left = x - width / 2;
    else if (align == EAlign::kRight)
        left = x - width;
    const double baseline = top + CapHeight(font);
    SetColour(cr, colour, alpha);
    if (font.tracking == 0.0)
    {
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, text);
        return;
    }
    char one[2] = {0, 0};
    // Each character is placed at its own advance plus tracking, matching the width that TextWidth
    // measured.
    for (const char* c = text; *c; ++c)
    {
        one[0] = *c;
        cairo_text_extents_t extents;
        cairo_text_extents(cr, one, &extents);
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, one);
        left += extents.x_advance + font.tracking;
    }
}

}  // namespace artgen
