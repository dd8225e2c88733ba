// Bitmaps of the GUI benchmarks, drawn here with cairo into a temporary resource folder that is
// removed at exit: a 1000 x 300 background, a 101-frame knob strip and an LED meter's on and off
// images.
#pragma once

#include <cairo/cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "Platform/gui/vstgui.h"

namespace benchart {

using namespace VSTGUI;

// The background's size, which is also the frame size in the GUI benchmarks.
constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr int kKnobSize = 48;
// 101 frames of 48 x 48 are stacked vertically, so the strip surface is 48 x 4848.
constexpr int kKnobFrames = 101;

// A folder of bench bitmaps, removed at exit.
class CBenchArt
{
public:
    CBenchArt()
    {
        char pattern[] = "/tmp/vxguibench.XXXXXX";
        // mkdtemp replaces the XXXXXX in place. On failure the folder stays empty, no files are
        // written and the resource folder is left unset.
        if (!mkdtemp(pattern))
            return;
        folder = pattern;
        Save(Background(), "bench_background.png");
        Save(Knob(), "bench_knob.png");
        Save(Leds(true), "bench_vu_on.png");
        Save(Leds(false), "bench_vu_off.png");
        // Set only after all four files are written.
        CBitmap::setResourceFolder(folder.c_str());
    }
    ~CBenchArt()
    {
        // All four files are unlinked first, because rmdir fails on a folder that is not empty.
        for (const char* name : {"bench_background.png", "bench_knob.png", "bench_vu_on.png", "bench_vu_off.png"})
            unlink((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }

private:
    // Takes ownership of the surface: each factory's surface is freed here once written.
    void Save(cairo_surface_t* surface, const char* name)
    {
        cairo_surface_write_to_png(surface, (folder + "/" + name).c_str());
        cairo_surface_destroy(surface);
    }
    static cairo_surface_t* Background()
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(s);
        // A vertical gradient, lighter grey at the top (y = 0) to darker at the bottom (y =
        // kHeight).
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kHeight);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.2, 0.21, 0.23);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.11, 0.12);
        cairo_set_source(cr, gradient);
        cairo_paint(cr);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
        return s;
    }
    static cairo_surface_t* Knob()
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kKnobSize, kKnobSize * kKnobFrames);
        cairo_t* cr = cairo_create(s);
        for (int i = 0; i < kKnobFrames; ++i)
        {
            // cy centres frame i in its slot (i = 2 gives 120). The angle runs from 225° at frame
            // 0 to -45° at frame 100; frame 50 gives 90°, straight up.
            const double cy = i * kKnobSize + kKnobSize / 2., angle = (225. - 270. * i / (kKnobFrames - 1)) * M_PI / 180.;
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
            cairo_arc(cr, kKnobSize / 2., cy, kKnobSize / 2. - 3, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.9, 0.88, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, kKnobSize / 2., cy);
            // The sine is subtracted because cairo's y grows downward.
            cairo_line_to(cr, kKnobSize / 2. + std::cos(angle) * 18, cy - std::sin(angle) * 18);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        return s;
    }
    static cairo_surface_t* Leds(bool on)
    {
        // Ten LEDs of 10 x 8 at a 10-pixel pitch with 1-pixel margins on a 12 x 100 surface, the
        // size of the meters drawn with it.
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 100);
        cairo_t* cr = cairo_create(s);
        for (int i = 0; i < 10; ++i)
        {
            cairo_set_source_rgb(cr, on ? 0.2 : 0.05, on ? 0.8 : 0.2, 0.1);
            cairo_rectangle(cr, 1, i * 10 + 1, 10, 8);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        return s;
    }

    std::string folder;
};

inline CBenchArt& Art()
{
    // A function-local static, built on first use and destroyed at program exit, which is when the
    // folder is removed.
    static CBenchArt art;
    return art;
}

}  // namespace benchart
