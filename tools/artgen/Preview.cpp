/*
 * Builds a preview of a product's window: the saved background PNG with every control's bitmap
 * over it, each showing the frame for one position. WritePreview paints the background, then for
 * each row Blit cuts the needed part of the control's strip into place, using the same RowRect and
 * TopBarPlaces as the background generator. If any file fails to load, it returns false without
 * saving.
 */
#include "Preview.h"

#include <cairo/cairo.h>

#include <cmath>

#include "Bitmaps.h"
#include "Painter.h"
#include "Panel.h"
#include "Platform/gui/draw/FontFaces.h"

namespace artgen {

namespace {

class CLoaded
{
public:
    // Owns a surface loaded from a PNG and destroys it on scope exit; Ok reports whether the load
    // succeeded.
    explicit CLoaded(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~CLoaded() { cairo_surface_destroy(surface); }
    CLoaded(const CLoaded&) = delete;
    CLoaded& operator=(const CLoaded&) = delete;
    bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int Height() const { return cairo_image_surface_get_height(surface); }

    cairo_surface_t* surface;
};

// Draws the part of a strip from sourceY, sized like dest, at dest.
bool Blit(cairo_t* cr, const std::string& file, const CLayoutRect& dest, int sourceY)
{
    CLoaded bitmap(file);
    if (!bitmap.Ok())
        return false;
    cairo_save(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    cairo_clip(cr);
    // Shifts the source up by sourceY so that row lands at dest.top; the clip keeps the rest of
    // the strip out.
    cairo_set_source_surface(cr, bitmap.surface, dest.left, dest.top - sourceY);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

int FrameAt(int frames, double position)
{
    // Rounds to the nearest frame: with 64 frames, position 0.5 gives lround(31.5) = 32. One frame
    // or none gives frame 0.
    return frames > 1 ? int(std::lround(position * (frames - 1))) : 0;
}

void CentredText(cairo_t* cr, const CLayoutRect& r, const char* text, double size)
{
    cairo_set_font_face(cr, VSTGUI::detail::GetFontFace("Arial", 0));
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_set_source_rgb(cr, 200 / 255.0, 200 / 255.0, 200 / 255.0);
    // Centred by advance width, with the baseline 0.36 of the font size below the rectangle's
    // middle.
    cairo_move_to(cr, (r.left + r.right - extents.x_advance) / 2, (r.top + r.bottom) / 2.0 + size * 0.36);
    cairo_show_text(cr, text);
}

}  // namespace

bool WritePreview(const CEditorLayout& layout, const std::string& artFolder, const std::string& path,
                  double position)
{
    const std::string product = artFolder + "/" + layout.product + "/";
    const std::string shared = artFolder + "/shared/";
    CLoaded background(product + EDITOR_BACKGROUND);
    if (!background.Ok())
        return false;
    CImage image(layout.width, layout.height);
    cairo_t* cr = image.cr;
    cairo_set_source_surface(cr, background.surface, 0, 0);
    cairo_paint(cr);

    for (int i = 0; i < layout.rowCount; ++i)
    {
        const CEditorLayoutRow& row = layout.rows[i];
        const CLayoutRect r = RowRect(row);
        if (row.kind == EControlKind::kTopBar)
        {
            const CTopBarPlaces places = TopBarPlaces(row);
            // Any position above zero shows the power button's second frame, one button height
            // down the strip.
            const int on = position > 0 ? 1 : 0;
            bool ok =
                Blit(cr, shared + "Power.png", places.power, on * (places.power.bottom - places.power.top));
            ok = ok && Blit(cr, shared + "Settings.png", places.settings, 0);
            ok = ok && Blit(cr, shared + "PrevPreset.png", places.previous, 0);
            ok = ok && Blit(cr, shared + "NextPreset.png", places.next, 0);
            if (!ok)
                return false;
            CentredText(cr, places.browser, "Default Preset", kEditorFontLarge);
            continue;
        }
        if (!row.bitmap)
            continue;
        const int height = r.bottom - r.top;
        const std::string file = shared + row.bitmap;
        switch (row.kind)
        {
        case EControlKind::kLevelMeter:
        case EControlKind::kRmsMeter:
        {
            // An LED meter shows its bitmap from the bottom up to the level.
            const double level = row.kind == EControlKind::kRmsMeter ? position * 0.8 : position;
            // The blit covers only the rows from split down and reads the same rows of the bitmap.
            // With a height of 100 and position 0.5, a level meter gets split 50 and an RMS meter,
            // at level 0.4, split 60.
            const int split = height - int(std::lround(level * height));
            if (!Blit(cr, file, {r.left, r.top + split, r.right, r.bottom}, split))
                return false;
            break;
        }
        case EControlKind::kOnOffButton:
            // An on/off button shows its second frame for any position above zero.
            if (!Blit(cr, file, r, position > 0 ? height : 0))
                return false;
            break;
        default:
            // Other controls show the frame FrameAt picks, each frame as tall as the control.
            if (!Blit(cr, file, r, FrameAt(row.frames, position) * height))
                return false;
            break;
        }
    }
    return image.Save(path);
}

}  // namespace artgen
