// Font faces from fontconfig for cairo, cached per (name, face) for the life of the process,
// and the fixed font options every context uses so desktop settings never change pixels.
#pragma once

#include <cairo/cairo.h>

namespace VSTGUI {
namespace detail {

// Never null; the face belongs to the cache. style: CTxtFace bits (underline is the context's).
cairo_font_face_t* GetFontFace(const char* name, long style);
void ApplyFontOptions(cairo_t* cr, bool antialias);
// The family fontconfig chose for a name, e.g. "Liberation Sans" for "Arial".
const char* GetMatchedFamily(const char* name, long style);

}  // namespace detail
}  // namespace VSTGUI
