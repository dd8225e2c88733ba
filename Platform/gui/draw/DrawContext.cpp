/*
 * Wraps a cairo context drawing onto an image surface. Callers give view coordinates, and offset
 * shifts them into surface pixels. The paint rectangle is kept inside the surface, and the clip
 * inside the paint rectangle, both in surface coordinates. Each drawing call starts a fresh path
 * and sets its own source, antialias and line state, then calls checkStatus. If cairo has entered
 * an error state, checkStatus replaces the context and puts back the clip, the only state carried
 * across calls. The current font is held with remember and released with forget.
 */
#include "DrawContext.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "FontFaces.h"
#include "Utf8.h"

namespace VSTGUI {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

CDrawContext::CDrawContext(CFrame* frame, cairo_surface_t* target)
    : frame(frame), target(target), cr(cairo_create(target))
{
    frameColor = kWhiteCColor;
    fillColor = kBlackCColor;
    fontColor = kWhiteCColor;
    // The surface size comes from the image surface, so the paint and clip areas start as the
    // whole target.
    surfaceRect = CRect(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    paintRect = surfaceRect;
    clipRect = surfaceRect;
    // Going through setFont takes a reference on the system font, which the destructor then
    // releases.
    setFont(kSystemFont);
}

CDrawContext::~CDrawContext()
{
    if (font)
        font->forget();
    cairo_destroy(cr);
}

void CDrawContext::checkStatus()
{
    const cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        return;
    // A cairo context in error ignores everything after; start a fresh one.
    if (!statusReported)
        std::fprintf(stderr, "vxgui: drawing failed (%s); continuing\n", cairo_status_to_string(status));
    // Only the first failure is printed, so a context that keeps failing does not flood stderr.
    statusReported = true;
    cairo_destroy(cr);
    cr = cairo_create(target);
    applyClip();
}

void CDrawContext::applyClip()
{
    // clipRect is already in surface coordinates, so no offset is applied here.
    cairo_reset_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, (double)clipRect.left, (double)clipRect.top, (double)clipRect.width(),
                    (double)clipRect.height());
    cairo_clip(cr);
}

void CDrawContext::setPaintRect(const CRect& frameRect)
{
    paintRect = frameRect;
    paintRect.bound(surfaceRect);
    // A new paint area also drops any narrower clip set earlier.
    clipRect = paintRect;
    applyClip();
}

void CDrawContext::setClipRect(const CRect& clip)
{
    clipRect = clip;
    // With offset (100, 50), a clip of (0, 0, 20, 20) becomes (100, 50, 120, 70) and is then cut
    // to the paint area, so a clip can never widen beyond it.
    clipRect.offset(offset.h, offset.v);
    clipRect.bound(paintRect);
    applyClip();
}

CRect& CDrawContext::getClipRect(CRect& clip) const
{
    clip = clipRect;
    clip.offset(-offset.h, -offset.v);
    return clip;
}

void CDrawContext::resetClipRect()
{
    clipRect = paintRect;
    applyClip();
}

void CDrawContext::setSource(const CColor& color)
{
    cairo_set_source_rgba(cr, color.red / 255., color.green / 255., color.blue / 255., color.alpha / 255.);
}

void CDrawContext::applyShapeAntialias()
{
    cairo_set_antialias(cr, drawMode == kAntialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CDrawContext::applyLine(bool integerCaps)
{
    // A width of zero or less draws as 1. In dash mode the on and off runs match the width, for
    // example 2 px on and 2 px off.
    const double width = lineWidth > 0 ? (double)lineWidth : 1.;
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, integerCaps ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (lineStyle == kLineOnOffDash)
    {
        const double dashes[2] = {width, width};
        cairo_set_dash(cr, dashes, 2, 0);
    }
    else
        cairo_set_dash(cr, nullptr, 0, 0);
}

void CDrawContext::finishShape(const CDrawStyle style)
{
    if (style == kDrawFilled || style == kDrawFilledAndStroked)
    {
        setSource(fillColor);
        // fill_preserve keeps the path so that the stroke below outlines the same shape.
        if (style == kDrawFilledAndStroked)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (style == kDrawStroked || style == kDrawFilledAndStroked)
    {
        setSource(frameColor);
        applyLine(false);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    checkStatus();
}

void CDrawContext::moveTo(const CPoint& point)
{
    penX = (double)(point.h + offset.h);
    penY = (double)(point.v + offset.v);
}

void CDrawContext::lineTo(const CPoint& point)
{
    // Between pixel centres with square caps, so both end pixels are covered.
    const double half = (lineWidth > 0 ? lineWidth : 1) % 2 ? 0.5 : 0.;
    const double x = (double)(point.h + offset.h), y = (double)(point.v + offset.v);
    cairo_new_path(cr);
    cairo_move_to(cr, penX + half, penY + half);
    cairo_line_to(cr, x + half, y + half);
    applyShapeAntialias();
    applyLine(true);
    setSource(frameColor);
    cairo_stroke(cr);
    penX = x;
    penY = y;
    checkStatus();
}

void CDrawContext::moveTo(const CPointF& point)
{
    penX = point.x + offset.h;
    penY = point.y + offset.v;
}

void CDrawContext::lineTo(const CPointF& point)
{
    const double x = point.x + offset.h, y = point.y + offset.v;
    // A non-finite end point is skipped and leaves the pen where it was.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    cairo_new_path(cr);
    cairo_move_to(cr, penX, penY);
    cairo_line_to(cr, x, y);
    applyShapeAntialias();
    applyLine(false);
    setSource(frameColor);
    cairo_stroke(cr);
    penX = x;
    penY = y;
    checkStatus();
}

void CDrawContext::drawLines(const CPoint* pairs, const long& numberOfLines)
{
    if (!pairs)
        return;
    for (long i = 0; i < numberOfLines; ++i)
    {
        // pairs holds 2 * numberOfLines points, and each pair is drawn as a separate segment.
        moveTo(pairs[2 * i]);
        lineTo(pairs[2 * i + 1]);
    }
}

void CDrawContext::drawPolygon(const CPoint* points, long numberOfPoints, const CDrawStyle drawStyle,
                               bool closePolygon)
{
    if (!points || numberOfPoints < 2)
        return;
    cairo_new_path(cr);
    for (long i = 0; i < numberOfPoints; ++i)
        cairo_line_to(cr, (double)(points[i].h + offset.h), (double)(points[i].v + offset.v));
    if (closePolygon)
        cairo_close_path(cr);
    applyShapeAntialias();
    finishShape(drawStyle);
}

void CDrawContext::drawPolygon(const CPointF* points, long numberOfPoints, const CDrawStyle drawStyle,
                               bool closePolygon)
{
    if (!points || numberOfPoints < 2)
        return;
    cairo_new_path(cr);
    for (long i = 0; i < numberOfPoints; ++i)
    {
        const double x = points[i].x + offset.h, y = points[i].y + offset.v;
        // Non-finite points are dropped, and the polygon joins the remaining ones.
        if (std::isfinite(x) && std::isfinite(y))
            cairo_line_to(cr, x, y);
    }
    if (closePolygon)
        cairo_close_path(cr);
    applyShapeAntialias();
    finishShape(drawStyle);
}

void CDrawContext::drawPoint(const CPoint& point, CColor color)
{
    cairo_new_path(cr);
    // A one-pixel square is filled in the given colour, leaving frameColor and fillColor
    // untouched.
    cairo_rectangle(cr, (double)(point.h + offset.h), (double)(point.v + offset.v), 1., 1.);
    setSource(color);
    cairo_fill(cr);
    checkStatus();
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle drawStyle)
{
    CRect r(rect);
    // normalize lets rectangles with swapped corners draw the same as ordered ones.
    r.normalize();
    r.offset(offset.h, offset.v);
    applyShapeAntialias();
    if (drawStyle == kDrawFilled || drawStyle == kDrawFilledAndStroked)
    {
        cairo_new_path(cr);
        cairo_rectangle(cr, (double)r.left, (double)r.top, (double)r.width(), (double)r.height());
        setSource(fillColor);
        cairo_fill(cr);
    }
    if (drawStyle == kDrawStroked || drawStyle == kDrawFilledAndStroked)
    {
        // The outline lies on the pixels just inside the rectangle.
        cairo_new_path(cr);
        // For the rectangle (0, 0, 10, 10), the path runs from 0.5 to 9.5, so a 1 px stroke fills
        // exactly pixel columns and rows 0 through 9.
        cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.width() - 1., r.height() - 1.);
        setSource(frameColor);
        applyLine(false);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
    checkStatus();
}

void CDrawContext::drawEllipse(const CRect& rect, const CDrawStyle drawStyle)
{
    drawArc(rect, 0.f, 360.f, drawStyle);
}

void CDrawContext::drawArc(const CRect& rect, const float startDeg, const float endDeg, const CDrawStyle drawStyle)
{
    CRect r(rect);
    r.normalize();
    if (r.width() <= 0 || r.height() <= 0 || !std::isfinite(startDeg) || !std::isfinite(endDeg))
        return;
    r.offset(offset.h, offset.v);
    const bool full = std::fabs(endDeg - startDeg) >= 360.f;
    cairo_new_path(cr);
    // The scale turns the unit circle into the ellipse. It is restored before finishShape strokes,
    // so the line width is not stretched by the scale.
    cairo_save(cr);
    cairo_translate(cr, r.left + r.width() / 2., r.top + r.height() / 2.);
    cairo_scale(cr, r.width() / 2., r.height() / 2.);
    if (!full && drawStyle != kDrawStroked)
        cairo_move_to(cr, 0., 0.);
    double end = endDeg;
    // The end is moved past the start. For example, start 300 and end 30 become 300 to 390, a 90
    // degree arc drawn in cairo's direction of increasing angle.
    while (end < startDeg)
        end += 360.;
    cairo_arc(cr, 0., 0., 1., startDeg * kPi / 180., end * kPi / 180.);
    if (full || drawStyle != kDrawStroked)
        cairo_close_path(cr);
    cairo_restore(cr);
    applyShapeAntialias();
    finishShape(drawStyle);
}

void CDrawContext::setFont(const CFontRef newFont, const long& size, const long& style)
{
    if (!newFont)
        return;
    const long ownSize = (long)newFont->getSize();
    const long ownStyle = newFont->getStyle();
    CFontRef chosen = newFont;
    // A size of zero or less, or a style of -1, means keep the font's own value. For example, a 12
    // pt font with size 0 and style -1 is reused with an extra remember, while any real change
    // builds a new CFontDesc.
    if ((size > 0 && size != ownSize) || (style != -1 && style != ownStyle))
        chosen = new CFontDesc(newFont->getName(), size > 0 ? size : ownSize, style != -1 ? style : ownStyle);
    else
        chosen->remember();
    // The old font is released only after the new one is chosen, so passing the current font keeps
    // it alive.
    if (font)
        font->forget();
    font = chosen;
    fontSize = (long)font->getSize();
    fontStyle = font->getStyle();
}

bool CDrawContext::selectFont(bool antialias)
{
    // A false return makes the text calls measure or draw nothing.
    if (!font || fontSize <= 0)
        return false;
    cairo_set_font_face(cr, detail::GetFontFace(font->getName(), fontStyle));
    cairo_set_font_size(cr, (double)fontSize);
    detail::ApplyFontOptions(cr, antialias);
    return true;
}

double CDrawContext::measureText(const char* text)
{
    if (!text || !*text || !selectFont(true))
        return 0.;
    // Text is passed through detail::ValidUtf8 first, because cairo's text calls expect valid
    // UTF-8.
    const std::string valid = detail::ValidUtf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, valid.c_str(), &extents);
    checkStatus();
    // x_advance is how far the pen moves, not the ink extent, and alignment depends on this.
    return extents.x_advance;
}

CCoord CDrawContext::getStringWidth(const char* text)
{
    return (CCoord)measureText(text);
}

CCoord CDrawContext::getStringWidthUTF8(const char* text)
{
    return (CCoord)measureText(text);
}

void CDrawContext::drawString(const char* text, const CRect& rect, const short, const CHoriTxtAlign hAlign)
{
    drawStringUTF8(text, rect, hAlign, true);
}

void CDrawContext::drawStringUTF8(const char* text, const CRect& rect, const CHoriTxtAlign hAlign, bool antialias)
{
    if (!text || !*text || !font || fontSize <= 0)
        return;
    CRect r(rect);
    r.normalize();
    const CCoord width = getStringWidthUTF8(text);
    // The baseline sits near the vertical middle. For example, with a rect height of 20 and font
    // size 10, it lies 10 - 5 + 1 = 6 px above the bottom.
    CPoint baseline(r.left, r.bottom - (r.height() / 2 - fontSize / 2 + 1));
    if (hAlign == kRightText)
        baseline.h = r.right - width;
    else if (hAlign == kCenterText)
        baseline.h = (CCoord)(r.left + r.width() / 2.0 - width / 2.0);
    const CRect savedClip = clipRect;
    CRect textClip(r);
    textClip.offset(offset.h, offset.v);
    textClip.bound(clipRect);
    // The clip is narrowed to the text rectangle, cut by the current clip, for this call only, and
    // restored afterwards.
    clipRect = textClip;
    applyClip();
    drawStringUTF8(text, baseline, antialias);
    clipRect = savedClip;
    applyClip();
}

void CDrawContext::drawStringUTF8(const char* text, const CPoint& baseline, bool antialias)
{
    if (!text || !*text || !selectFont(antialias))
        return;
    const std::string valid = detail::ValidUtf8(text);
    const double x = (double)(baseline.h + offset.h), y = (double)(baseline.v + offset.v);
    setSource(fontColor);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, valid.c_str());
    if (fontStyle & kUnderlineFace)
    {
        cairo_text_extents_t extents;
        cairo_text_extents(cr, valid.c_str(), &extents);
        cairo_new_path(cr);
        // The underline is a one-pixel bar just below the baseline, the width of the advance, in
        // the font colour still set as the source.
        cairo_rectangle(cr, x, y + 1., std::floor(extents.x_advance), 1.);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    checkStatus();
}

void CDrawContext::drawSurface(cairo_surface_t* surface, const CRect& dest, const CPoint& source, double alpha)
{
    if (!surface || dest.isEmpty())
        return;
    const double x = (double)(dest.left + offset.h), y = (double)(dest.top + offset.v);
    cairo_new_path(cr);
    // The source is placed so that the point source lands at dest's top-left. For example, with
    // dest.left 10 and source.h 30, the surface origin sits at x -20, and column 30 maps to x 10.
    cairo_set_source_surface(cr, surface, x - source.h, y - source.v);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    // With EXTEND_NONE, areas outside the surface stay transparent instead of repeating edge
    // pixels; NEAREST keeps pixels sharp.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    cairo_rectangle(cr, x, y, (double)dest.width(), (double)dest.height());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (alpha >= 1.)
        cairo_fill(cr);
    else
    {
        // Partial alpha needs the rectangle as a clip, because paint_with_alpha covers the whole
        // clip area. Negative values are clamped to 0.
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha < 0. ? 0. : alpha);
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    checkStatus();
}

}  // namespace VSTGUI
