// Copies rectangles of an ARGB32 image surface to an X drawable.
#pragma once

#include <X11/Xlib.h>
#include <cairo/cairo.h>

#include <vector>

#include "Platform/gui/base/GuiTypes.h"

namespace VSTGUI {
namespace detail {

class CX11Blitter
{
public:
    // The drawable's visual and size; a GC is made for the drawable.
    CX11Blitter(Display* display, Drawable drawable, Visual* visual, int depth, int width, int height);
    ~CX11Blitter();
    CX11Blitter(const CX11Blitter&) = delete;
    CX11Blitter& operator=(const CX11Blitter&) = delete;

    // Copies the rectangles of `image` (an opaque ARGB32 surface of the drawable's size).
    void copy(cairo_surface_t* image, const std::vector<CRect>& rects);

private:
    Display* display;
    Drawable drawable;
    Visual* visual;
    int depth;
    int width;
    int height;
    GC gc = nullptr;
    // Other visuals go through cairo's xlib surface.
    cairo_surface_t* fallback = nullptr;
};

}  // namespace detail
}  // namespace VSTGUI
