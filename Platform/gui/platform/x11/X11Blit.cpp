/*
 * Copies dirty rectangles of an ARGB32 image to an X drawable. When the drawable's visual stores
 * pixels as 0x00RRGGBB in 24 or 32 bits, the image memory is wrapped in an XImage and sent with
 * XPutImage through a GC. Any other visual goes through a cairo xlib surface that converts the
 * pixels. The constructor creates only one of the two, and copy takes whichever path has its
 * resource.
 */
#include "X11Blit.h"

#include <X11/Xutil.h>
#include <cairo/cairo-xlib.h>

#include <algorithm>

namespace VSTGUI {
namespace detail {

namespace {

// 24 or 32 bits of 0x00RRGGBB: the ARGB32 pixels go out as they are.
bool DirectVisual(Visual* visual, int depth)
{
    return visual && (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 &&
           visual->green_mask == 0x00FF00 && visual->blue_mask == 0x0000FF;
}

}  // namespace

CX11Blitter::CX11Blitter(Display* display, Drawable drawable, Visual* visual, int depth, int width, int height)
    : display(display), drawable(drawable), visual(visual), depth(depth), width(width), height(height)
{
    if (DirectVisual(visual, depth))
        gc = XCreateGC(display, drawable, 0, nullptr);
    else
        fallback = cairo_xlib_surface_create(display, drawable, visual, width, height);
}

CX11Blitter::~CX11Blitter()
{
    if (gc)
        XFreeGC(display, gc);
    if (fallback)
    {
        cairo_surface_finish(fallback);
        cairo_surface_destroy(fallback);
    }
}

void CX11Blitter::copy(cairo_surface_t* image, const std::vector<CRect>& rects)
{
    // Flushed so drawing still pending in cairo reaches the memory that both XCreateImage and
    // cairo read.
    cairo_surface_flush(image);
    const int imageWidth = cairo_image_surface_get_width(image), imageHeight = cairo_image_surface_get_height(image);
    if (fallback)
    {
        cairo_t* cr = cairo_create(fallback);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image, 0, 0);
        // All rectangles join one path that is filled once; SOURCE replaces the drawable's pixels
        // instead of blending the image over them.
        for (const CRect& r : rects)
            cairo_rectangle(cr, (double)r.left, (double)r.top, (double)r.width(), (double)r.height());
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(fallback);
        return;
    }
    XImage* ximage = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0,
                                  reinterpret_cast<char*>(cairo_image_surface_get_data(image)), (unsigned)imageWidth,
                                  (unsigned)imageHeight, 32, cairo_image_surface_get_stride(image));
    if (!ximage)
        return;
    // Our pixels are 32-bit words in this machine's byte order; Xlib swaps if the server differs.
    const unsigned probe = 1;
    // The first byte of the value 1 is nonzero only on a little-endian machine, so x86 gives
    // LSBFirst.
    ximage->byte_order = *reinterpret_cast<const unsigned char*>(&probe) ? LSBFirst : MSBFirst;
    ximage->bitmap_bit_order = ximage->byte_order;
    for (const CRect& r : rects)
    {
        // Each rectangle is clipped to both the image and the drawable: (-5, 10, 300, 50) with a
        // 200-wide image and drawable becomes left 0, right 200. Empty results are skipped, and
        // equal source and destination offsets keep image and drawable coordinates the same.
        const int left = (int)std::max<CCoord>(0, r.left), top = (int)std::max<CCoord>(0, r.top);
        const int right = (int)std::min<CCoord>(std::min(imageWidth, width), r.right);
        const int bottom = (int)std::min<CCoord>(std::min(imageHeight, height), r.bottom);
        if (right > left && bottom > top)
            XPutImage(display, drawable, gc, ximage, left, top, left, top, (unsigned)(right - left),
                      (unsigned)(bottom - top));
    }
    ximage->data = nullptr;  // the pixels belong to the cairo surface
    XDestroyImage(ximage);
}

}  // namespace detail
}  // namespace VSTGUI
