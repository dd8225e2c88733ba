#include "GoniometerView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Sources/Processing/dsp/CircularBuffer.h"
#include "ViewMath.h"

using namespace VSTGUI;

namespace
{

const char* const LABELS[CGoniometerView::NUM_LABELS] = {"M", "L", "R", "+S", "-S"};
const CHoriTxtAlign LABEL_ALIGN[CGoniometerView::NUM_LABELS] = {kCenterText, kLeftText, kRightText, kLeftText,
                                                                kRightText};

// Beyond full scale is drawn as full scale; NaN as -1.
float ClampSample(float x)
{
    return x > -1.f ? (x < 1.f ? x : 1.f) : -1.f;
}

// How a pixel's area spreads across a line running at an angle with cosine and sine (c, s): its
// projection is a trapezoid, the sum of two uniform spreads |c| and |s| wide.
class CPixelSpread
{
public:
    CPixelSpread(float c, float s)
        : narrow(std::min(std::fabs(c), std::fabs(s))), wide(std::max(std::fabs(c), std::fabs(s))),
          outer((narrow + wide) * 0.5f), inner((wide - narrow) * 0.5f),
          rampScale(narrow > 0.f ? 0.5f / (narrow * wide) : 0.f), flatScale(1.f / wide)
    {
    }
    // The share of a pixel whose centre lies `offset` from the middle of a band reaching
    // `halfWidth` to either side that lies inside the band.
    float Coverage(float offset, float halfWidth) const { return Below(halfWidth - offset) - Below(-halfWidth - offset); }
    // How far beyond its centre a pixel reaches across the line.
    float Reach() const { return outer; }

private:
    // The share of the pixel lying less than t beyond its centre.
    float Below(float t) const
    {
        if (t <= -outer)
            return 0.f;
        if (t >= outer)
            return 1.f;
        if (t < -inner)
            return (t + outer) * (t + outer) * rampScale;
        if (t > inner)
            return 1.f - (outer - t) * (outer - t) * rampScale;
        return (t + wide * 0.5f) * flatScale;
    }

    float narrow, wide, outer, inner, rampScale, flatScale;
};

}  // namespace

CGoniometerView::CGoniometerView(const CRect& size, CFrame* frame)
    : CViewContainer(size, frame, nullptr), trail(TRAIL_LENGTH, CPoint(0, 0)), ramp(TRAIL_LENGTH)
{
    const CCoord w = size.width(), h = size.height();
    const CCoord a = (w - h) / 2;
    plotRect = CRect(a, 0, a + h, h);
    const CCoord c = static_cast<CCoord>(h / std::sqrt(2.0));
    const CCoord inset = (h - c) / 2;
    innerRect = CRect(a + inset, inset, a + inset + c, inset + c);

    const CCoord half = (h - 1) / 2;
    const CPoint gridPoints[8] = {CPoint(a + 10, 11),       CPoint(a + h - 11, h - 10), CPoint(a + h - 11, 11),
                                  CPoint(a + 10, h - 10),   CPoint(a + half, 8),        CPoint(a + half, h),
                                  CPoint(a + 10, half + 1), CPoint(a + h - 11, half + 1)};
    std::memcpy(grid, gridPoints, sizeof(grid));

    // From a transparent dark orange for the oldest segment to opaque yellow for the newest.
    for (int k = 0; k < TRAIL_LENGTH; ++k)
        ramp[k] = CColor{255, static_cast<unsigned char>(103 + 152 * k / (TRAIL_LENGTH - 1)), 0,
                         static_cast<unsigned char>(255 * k / (TRAIL_LENGTH - 1))};

    labelRects[0] = CRect(a + half - 5, 3, a + half + 5, 10);
    labelRects[1] = CRect(a, 3, a + 10, 10);
    labelRects[2] = CRect(a + h - 11, 3, a + h - 1, 10);
    labelRects[3] = CRect(a, half - 1, a + 10, half + 6);
    labelRects[4] = CRect(a + h - 11, half - 1, a + h - 1, half + 6);

    const int side = h > 0 ? static_cast<int>(h) : 0;
    layer.assign(static_cast<size_t>(side) * side * 4, 0.f);
    layerSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
}

CGoniometerView::CGoniometerView(const CGoniometerView& other)
    : CViewContainer(other),
      plotRect(other.plotRect),
      innerRect(other.innerRect),
      trail(other.trail),
      trailCount(other.trailCount),
      ramp(other.ramp),
      layer(other.layer.size(), 0.f),
      layerSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, plotRect.width(), plotRect.height()))
{
    std::memcpy(grid, other.grid, sizeof(grid));
    std::copy(other.labelRects, other.labelRects + NUM_LABELS, labelRects);
}

CGoniometerView::~CGoniometerView()
{
    cairo_surface_destroy(layerSurface);
}

bool CGoniometerView::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CGoniometerView") == 0 || CViewContainer::isTypeOf(name);
}

void CGoniometerView::Update(const CCircularBuffer& left, const CCircularBuffer& right)
{
    // Each ring's newest pairs, as many as the trail and both rings hold.
    int held = TRAIL_LENGTH;
    if (left.GetSize() < held)
        held = left.GetSize();
    if (right.GetSize() < held)
        held = right.GetSize();
    const int leftStart = left.GetSize() - held, rightStart = right.GetSize() - held;

    const float s = static_cast<float>(innerRect.right - innerRect.left - 1);
    const CCoord x0 = innerRect.left, y0 = innerRect.top + 1;
    for (int k = 0; k < held; ++k)
    {
        const float l = ClampSample(left.GetSample(leftStart + k));
        const float r = ClampSample(right.GetSample(rightStart + k));
        trail[k] = CPoint(x0 + static_cast<CCoord>(((l - r) * 0.70710677f * 1.4142135f + 1.f) * 0.5f * s),
                          y0 + static_cast<CCoord>(((l + r) * 0.70710677f * 1.4142135f + 1.f) * 0.5f * s));
    }
    trailCount = held;
    layerStale = true;

    setDirty(true);
}

void CGoniometerView::RenderTrail()
{
    const int side = plotRect.width();
    std::fill(layer.begin(), layer.end(), 0.f);
    // A segment is a line 1 pixel wide between the centres of its end pixels with square ends,
    // as the drawing context strokes it: a band 0.5 to either side of the centre line, reaching
    // 0.5 beyond either end. A segment of no length covers its pixel.
    const int offset = TRAIL_LENGTH - trailCount;  // the newest segment keeps the newest colour
    for (int k = 0; k + 1 < trailCount; ++k)
    {
        const CColor& colour = ramp[offset + k];
        if (colour.alpha == 0)
            continue;
        const float alpha = colour.alpha / 255.f;
        const float source[4] = {colour.red / 255.f * alpha, colour.green / 255.f * alpha,
                                 colour.blue / 255.f * alpha, alpha};
        const float ax = static_cast<float>(trail[k].h - plotRect.left) + 0.5f;
        const float ay = static_cast<float>(trail[k].v - plotRect.top) + 0.5f;
        const float bx = static_cast<float>(trail[k + 1].h - plotRect.left) + 0.5f;
        const float by = static_cast<float>(trail[k + 1].v - plotRect.top) + 0.5f;
        const float dx = bx - ax, dy = by - ay;
        const float length = std::sqrt(dx * dx + dy * dy);
        const float tx = length > 0.f ? dx / length : 1.f, ty = length > 0.f ? dy / length : 0.f;
        const float mx = (ax + bx) * 0.5f, my = (ay + by) * 0.5f;
        const float halfLength = length * 0.5f + 0.5f;
        const CPixelSpread spread(tx, ty);
        const float acrossLimit = 0.5f + spread.Reach();

        // A pixel reaches at most 0.71 beyond its centre, the line's square end 0.71 beyond an end
        // point: pixels whose centres lie farther than 1.25 from both ends are never touched.
        const int left = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - 1.25f)));
        const int right = std::min(side - 1, static_cast<int>(std::floor(std::max(ax, bx) + 1.25f)));
        const int top = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - 1.25f)));
        const int bottom = std::min(side - 1, static_cast<int>(std::floor(std::max(ay, by) + 1.25f)));
        for (int y = top; y <= bottom; ++y)
        {
            float* pixel = &layer[(static_cast<size_t>(y) * side + left) * 4];
            for (int x = left; x <= right; ++x, pixel += 4)
            {
                const float px = static_cast<float>(x) + 0.5f - mx, py = static_cast<float>(y) + 0.5f - my;
                const float across = py * tx - px * ty;
                if (std::fabs(across) >= acrossLimit)
                    continue;
                const float coverage = spread.Coverage(px * tx + py * ty, halfLength) * spread.Coverage(across, 0.5f);
                if (coverage <= 0.f)
                    continue;
                const float keep = 1.f - alpha * coverage;
                for (int c = 0; c < 4; ++c)
                    pixel[c] = source[c] * coverage + pixel[c] * keep;
            }
        }
    }

    cairo_surface_flush(layerSurface);
    unsigned char* data = cairo_image_surface_get_data(layerSurface);
    const int stride = cairo_image_surface_get_stride(layerSurface);
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.f + 0.5f); };
    for (int y = 0; y < side; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        const float* pixel = &layer[static_cast<size_t>(y) * side * 4];
        for (int x = 0; x < side; ++x, pixel += 4)
            row[x] = byte(pixel[3]) << 24 | byte(pixel[0]) << 16 | byte(pixel[1]) << 8 | byte(pixel[2]);
    }
    cairo_surface_mark_dirty(layerSurface);
    layerStale = false;
}

void CGoniometerView::drawBackgroundRect(CDrawContext* context, CRect& updateRect)
{
    context->setDrawMode(kCopyMode);
    context->setLineWidth(1);
    context->setFrameColor(CColor{255, 255, 255, 20});
    context->drawLines(grid, 4);

    context->setFontColor(CColor{255, 255, 255, 50});
    CFontRef font = context->getFont();
    font->remember();
    const long fontSize = context->getFontSize();
    context->setFont(font, 7);
    for (int i = 0; i < NUM_LABELS; ++i)
        context->drawString(LABELS[i], labelRects[i], false, LABEL_ALIGN[i]);
    context->setFont(font, fontSize);
    font->forget();

    context->setDrawMode(kAntialias);
    context->setLineWidth(1);
    AnalysisView::ClipTo(context, plotRect, updateRect);
    if (layerStale)
        RenderTrail();
    context->drawSurface(layerSurface, plotRect, CPoint(0, 0));
    context->setClipRect(updateRect);
}
