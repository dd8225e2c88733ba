// Drawing on a frame's back buffer with cairo, in the integer pixel rules of 3.6:
// integer coordinates are pixel edges, every primitive is moved by `offset` (the origin of the
// container being drawn) and clipped to the clip rectangle, itself kept inside the rectangle
// being painted.
#pragma once

#include <cairo/cairo.h>

#include "FontDesc.h"
#include "Platform/gui/base/BaseObject.h"

namespace VSTGUI {

class CFrame;

class CDrawContext : public CBaseObject
{
public:
    CDrawContext(CFrame* frame, cairo_surface_t* target);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void moveTo(const CPointF& point);
    void lineTo(const CPointF& point);
    void drawLines(const CPoint* pairs, const long& numberOfLines);
    void drawPolygon(const CPoint* points, long numberOfPoints, const CDrawStyle drawStyle = kDrawStroked,
                     bool closePolygon = true);
    void drawPolygon(const CPointF* points, long numberOfPoints, const CDrawStyle drawStyle = kDrawStroked,
                     bool closePolygon = true);
    void drawPoint(const CPoint& point, CColor color);
    void drawRect(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    void drawEllipse(const CRect& rect, const CDrawStyle drawStyle = kDrawStroked);
    // Degrees, 0 at three o'clock, clockwise on screen from start to end.
    void drawArc(const CRect& rect, const float startDeg, const float endDeg,
                 const CDrawStyle drawStyle = kDrawStroked);

    void setLineStyle(CLineStyle style) { lineStyle = style; }
    CLineStyle getLineStyle() const { return lineStyle; }
    void setLineWidth(CCoord width) { lineWidth = width; }
    CCoord getLineWidth() const { return lineWidth; }
    void setDrawMode(CDrawMode mode) { drawMode = mode; }
    CDrawMode getDrawMode() const { return drawMode; }

    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    void setFillColor(const CColor color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFrameColor(const CColor color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFontColor(const CColor color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }

    // size > 0 or style != -1 choose a derived font; (font, 0, -1) keeps the font's own.
    void setFont(const CFontRef font, const long& size = 0, const long& style = -1);
    const CFontRef& getFont() const { return font; }
    long getFontSize() const { return fontSize; }

    CCoord getStringWidth(const char* text);
    void drawString(const char* text, const CRect& rect, const short opaque = false,
                    const CHoriTxtAlign hAlign = kCenterText);
    CCoord getStringWidthUTF8(const char* text);
    void drawStringUTF8(const char* text, const CRect& rect, const CHoriTxtAlign hAlign = kCenterText,
                        bool antialias = true);
    void drawStringUTF8(const char* text, const CPoint& baseline, bool antialias = true);

    CFrame* getFrame() const { return frame; }

    CPoint offset;
    CPoint offsetScreen;

    // Library internals (bitmaps, the frame, the text field overlay).
    cairo_t* getCairo() { return cr; }
    // The rectangle of the frame being painted; clips never leave it.
    void setPaintRect(const CRect& frameRect);
    const CRect& getPaintRect() const { return paintRect; }
    // Composites `surface` into `dest` (current coordinates) from `source` in the surface.
    void drawSurface(cairo_surface_t* surface, const CRect& dest, const CPoint& source, double alpha = 1.);
    // Double precision advance width of UTF-8 text in the current font (caret placement).
    double measureText(const char* text);

private:
    void applyClip();
    void setSource(const CColor& color);
    void applyShapeAntialias();
    void applyLine(bool integerCaps);
    void finishShape(const CDrawStyle style);
    bool selectFont(bool antialias);
    void checkStatus();

    CFrame* frame;
    cairo_surface_t* target;
    cairo_t* cr;
    CRect surfaceRect;
    CRect paintRect;
    CRect clipRect;  // frame coordinates
    CColor frameColor;
    CColor fillColor;
    CColor fontColor;
    CCoord lineWidth = 1;
    CLineStyle lineStyle = kLineSolid;
    CDrawMode drawMode = kCopyMode;
    CFontRef font = nullptr;
    long fontSize = 12;
    long fontStyle = 0;
    double penX = 0;  // frame coordinates
    double penY = 0;
    bool statusReported = false;
};

}  // namespace VSTGUI
