// Drawing helpers of the art generator: images, colours, shapes, panel texture and text.
#pragma once

#include <cairo/cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace artgen {

struct CRgb
{
    double r, g, b;
};

constexpr CRgb Rgb(int r, int g, int b)
{
    return {r / 255.0, g / 255.0, b / 255.0};
}

constexpr CRgb kBlack = Rgb(0, 0, 0);
constexpr CRgb kWhite = Rgb(255, 255, 255);

CRgb Mix(CRgb a, CRgb b, double t);
CRgb Scale(CRgb c, double factor);

// One ARGB image and its drawing context.
class CImage
{
public:
    CImage(int width, int height);
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    bool Save(const std::string& path) const;

    cairo_surface_t* surface;
    cairo_t* cr;
    int width, height;
};

void SetColour(cairo_t* cr, CRgb colour, double alpha = 1.0);
// Makes a new pattern the source; the context keeps the only reference.
void UsePattern(cairo_t* cr, cairo_pattern_t* pattern);

struct CStop
{
    double offset;
    CRgb colour;
    double alpha = 1.0;
};
cairo_pattern_t* Linear(double x0, double y0, double x1, double y1, std::initializer_list<CStop> stops);
cairo_pattern_t* Radial(double x0, double y0, double r0, double x1, double y1, double r1,
                        std::initializer_list<CStop> stops);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// A vertical linear gradient from top to bottom colour over [y0, y1].
void FillVertical(cairo_t* cr, double y0, double y1, CRgb top, CRgb bottom, double alpha = 1.0);
// A soft dark halo under a circle, as cast by light from above.
void CircleShadow(cairo_t* cr, double cx, double cy, double radius, double spread, double alpha);

// Deterministic noise for textures: the same numbers on every run.
class CNoise
{
public:
    explicit CNoise(uint32_t seed) : state(seed ? seed : 1u) {}
    double Next();  // -1..1

private:
    uint32_t state;
};

// Fine brushed-metal grain over the whole image, along x or along y.
void BrushedGrain(CImage& image, bool alongY, double strength, uint32_t seed);

enum class EAlign
{
    kLeft,
    kCentre,
    kRight,
};

struct CFont
{
    const char* family;
    bool bold;
    double size;      // pixels
    double tracking;  // extra pixels between letters
};

extern const CFont kLegendFont;   // control legends
extern const CFont kScaleFont;    // scale numbers
extern const CFont kCaptionFont;  // section captions

double TextWidth(cairo_t* cr, const char* text, const CFont& font);
// Draws text whose capitals span [top, top + cap height], aligned at x.
void Text(cairo_t* cr, const char* text, double x, double top, const CFont& font, CRgb colour, EAlign align,
          double alpha = 1.0);
double CapHeight(const CFont& font);

}  // namespace artgen
