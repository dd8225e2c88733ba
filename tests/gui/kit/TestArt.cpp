/*
 * Draws every bitmap the GUI tests and test editors load, using cairo image surfaces saved as PNG
 * files. CCanvas holds one ARGB32 surface and its context for the length of a drawing function.
 * Each helper draws onto one or more canvases and returns whether the PNG writes succeeded.
 * WriteTestArt calls them all in turn and ANDs the results, so one failed file makes it return
 * false while the rest are still written. Multi-frame images are frames stacked top to bottom at a
 * fixed height.
 */
#include "TestArt.h"

#include <cairo/cairo.h>

#include <cmath>

// Fontconfig keeps a few start-up allocations reachable only from its mapped cache files, which
// LeakSanitizer cannot see into; the library never tears fontconfig down (the host may use it).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace guitest {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Destroys the context before the surface it draws into. Instances stay local and are never
// copied, since a copy would destroy the same handles twice.
struct CCanvas
{
    CCanvas(int w, int h) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface))
    {
    }
    ~CCanvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    bool Save(const std::string& folder, const char* name)
    {
        // Flushing makes pending drawing reach the surface's memory before cairo writes the PNG to
        // folder + "/" + name. Any status other than success returns false.
        cairo_surface_flush(surface);
        return cairo_surface_write_to_png(surface, (folder + "/" + name).c_str()) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Colours are 0xAARRGGBB. For example, 0xFF4A4D52 gives alpha 1, red 74/255 ≈ 0.29, green 77/255 ≈
// 0.30 and blue 82/255 ≈ 0.32.
void Rgb(cairo_t* cr, unsigned colour)
{
    cairo_set_source_rgba(cr, ((colour >> 16) & 255) / 255., ((colour >> 8) & 255) / 255., (colour & 255) / 255.,
                          ((colour >> 24) & 255) / 255.);
}

void Fill(cairo_t* cr, double x, double y, double w, double h, unsigned colour)
{
    Rgb(cr, colour);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// A dark hardware panel, lighter at the top, with a title band.
void Panel(cairo_t* cr, int w, int h)
{
    // The gradient runs from y 0 to h, so each row is one colour from lighter to darker. Setting
    // it as the source takes cairo's own reference, which is why it can be destroyed after
    // painting.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.20, 0.21, 0.23);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.11, 0.12, 0.13);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    Fill(cr, 0, 0, w, 30, 0xFF16171A);
}

// Dark hardware panel with light legends.
bool Background(const std::string& folder)
{
    CCanvas c(kEditorWidth, kEditorHeight);
    Panel(c.cr, kEditorWidth, kEditorHeight);
    cairo_set_line_width(c.cr, 1);
    Rgb(c.cr, 0xFF4A4D52);
    // The .5 offsets centre each 1-pixel line on a pixel row, so it stays one sharp row instead of
    // two half-lit ones.
    for (double y : {30.5, 120.5, 170.5, 244.5})
    {
        cairo_move_to(c.cr, 8, y);
        cairo_line_to(c.cr, kEditorWidth - 8, y);
        cairo_stroke(c.cr);
    }
    // Screws in the corners.
    for (double x : {10., kEditorWidth - 10.})
        for (double y : {kEditorHeight - 10.})
        {
            Rgb(c.cr, 0xFF6B6F75);
            cairo_arc(c.cr, x, y, 4, 0, 2 * kPi);
            cairo_fill(c.cr);
            Rgb(c.cr, 0xFF2A2C2F);
            cairo_move_to(c.cr, x - 3, y);
            cairo_line_to(c.cr, x + 3, y);
            cairo_stroke(c.cr);
        }
    return c.Save(folder, "test_background.png");
}

void DrawKnob(cairo_t* cr, double cx, double cy, double radius, double value)
{
    Rgb(cr, 0xFF0C0D0E);
    // A dark disc offset 1.5 pixels down acts as the shadow under the body drawn next.
    cairo_arc(cr, cx, cy + 1.5, radius, 0, 2 * kPi);
    cairo_fill(cr);
    // The radial highlight starts a third of the radius up and left of centre and fades to the
    // rim.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - radius / 3, cy - radius / 3, 1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.42, 0.44, 0.47);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.17, 0.18, 0.19);
    cairo_set_source(cr, body);
    cairo_arc(cr, cx, cy, radius - 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Pointer: 225 degrees (lower left) clockwise over the top to -45 degrees.
    const double angle = (225. - value * 270.) * kPi / 180.;
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Rgb(cr, 0xFFE8E4D8);
    // Screen y grows downward, so the sine is subtracted. Value 0.5 gives 90°, a pointer straight
    // up from 0.3 of the radius to 4 pixels inside the rim.
    cairo_move_to(cr, cx + std::cos(angle) * radius * 0.3, cy - std::sin(angle) * radius * 0.3);
    cairo_line_to(cr, cx + std::cos(angle) * (radius - 4), cy - std::sin(angle) * (radius - 4));
    cairo_stroke(cr);
}

bool KnobStrip(const std::string& folder)
{
    // kKnobFrames square frames of kKnobSize are stacked vertically: 31 × 48 gives a 48 × 1488
    // image.
    CCanvas c(kKnobSize, kKnobSize * kKnobFrames);
    for (int i = 0; i < kKnobFrames; ++i)
    {
        const double top = i * kKnobSize;
        // Frame i has value i/30, so frame 0 is 0 and frame 30 is 1.
        const double value = i / (double)(kKnobFrames - 1);
        // Scale arc, clockwise on screen from the lower left over the top to the lower right.
        const double cx = kKnobSize / 2., cy = top + kKnobSize / 2., r = kKnobSize / 2. - 2;
        cairo_set_line_width(c.cr, 2);
        Rgb(c.cr, 0xFF3A3D41);
        // new_path stops cairo_arc from joining a line from the previous point to the arc start.
        cairo_new_path(c.cr);
        // In cairo's screen angles, 135° to 405° is the 270° scale from lower left over the top to
        // lower right. The lit arc stops at 135 + 270·value, and value 0 skips it.
        cairo_arc(c.cr, cx, cy, r, 135 * kPi / 180., 405 * kPi / 180.);
        cairo_stroke(c.cr);
        if (value > 0)
        {
            Rgb(c.cr, 0xFFE0A030);
            cairo_new_path(c.cr);
            cairo_arc(c.cr, cx, cy, r, 135 * kPi / 180., (135 + value * 270) * kPi / 180.);
            cairo_stroke(c.cr);
        }
        DrawKnob(c.cr, kKnobSize / 2., top + kKnobSize / 2., kKnobSize / 2. - 6, value);
    }
    return c.Save(folder, "test_knob.png");
}

bool PlainKnob(const std::string& folder)
{
    CCanvas c(kKnobSize, kKnobSize);
    // The fixed numbers assume kKnobSize 48: centre 24, radius 21.
    cairo_pattern_t* body = cairo_pattern_create_radial(18, 18, 2, 24, 24, 22);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.55, 0.52, 0.47);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.25, 0.23, 0.21);
    cairo_set_source(c.cr, body);
    cairo_arc(c.cr, 24, 24, 21, 0, 2 * kPi);
    cairo_fill(c.cr);
    cairo_pattern_destroy(body);
    return c.Save(folder, "test_knob_plain.png");
}

// Two images stacked: off above, on below.
bool TwoState(const std::string& folder, const char* name, int w, int h, unsigned offColour, unsigned onColour,
              bool lamp)
{
    // The canvas is twice h tall. State 0 uses offColour in the top h rows and state 1 uses
    // onColour below.
    CCanvas c(w, 2 * h);
    for (int state = 0; state < 2; ++state)
    {
        const double top = state * h;
        Fill(c.cr, 1, top + 1, w - 2, h - 2, 0xFF2B2D30);
        Rgb(c.cr, 0xFF5A5E63);
        cairo_set_line_width(c.cr, 1);
        cairo_rectangle(c.cr, 1.5, top + 1.5, w - 3, h - 3);
        cairo_stroke(c.cr);
        if (lamp)
        {
            Rgb(c.cr, state ? onColour : offColour);
            // The lamp's radius is h/2 − 5, which is 5 pixels for the 20-high art.
            cairo_arc(c.cr, w / 2., top + h / 2., h / 2. - 5, 0, 2 * kPi);
            cairo_fill(c.cr);
        }
        else
            Fill(c.cr, 5, top + 5, w - 10, h - 10, state ? onColour : offColour);
    }
    return c.Save(folder, name);
}

bool Strip(const std::string& folder, const char* name, int w, int h, int frames, bool horizontalMarks)
{
    CCanvas c(w, h * frames);
    for (int i = 0; i < frames; ++i)
    {
        const double top = i * h;
        Fill(c.cr, 0, top, w, h, 0xFF232528);
        Rgb(c.cr, 0xFF5A5E63);
        cairo_set_line_width(c.cr, 1);
        cairo_rectangle(c.cr, 0.5, top + 0.5, w - 1, h - 1);
        cairo_stroke(c.cr);
        // cell splits the length along the marks' direction into one part per frame, and frame i
        // lights part i. For test_hswitch.png (60×20, 3 frames), cell is 20 and frame 1 lights x
        // 23..37.
        const double cell = (horizontalMarks ? w : h) / (double)frames;
        if (horizontalMarks)
            Fill(c.cr, i * cell + 3, top + 3, cell - 6, h - 6, 0xFFE0A030);
        else
            Fill(c.cr, 3, top + i * cell + 3, w - 6, cell - 6, 0xFFE0A030);
    }
    return c.Save(folder, name);
}

bool Lamp(const std::string& folder)
{
    const int frames = 5, size = 24;
    CCanvas c(size, size * frames);
    for (int i = 0; i < frames; ++i)
    {
        // t steps through 0, 0.25 … 1 over the five frames, raising red and green together.
        const double t = i / (double)(frames - 1);
        cairo_set_source_rgb(c.cr, 0.15 + 0.8 * t, 0.1 + 0.35 * t, 0.05);
        cairo_arc(c.cr, size / 2., i * size + size / 2., size / 2. - 3, 0, 2 * kPi);
        cairo_fill(c.cr);
    }
    return c.Save(folder, "test_lamp.png");
}

bool Leds(const std::string& folder, const char* name, int w, int h, bool vertical, bool on)
{
    CCanvas c(w, h);
    Fill(c.cr, 0, 0, w, h, 0xFF111213);
    const int leds = 10;
    for (int i = 0; i < leds; ++i)
    {
        // Green, then yellow, then red towards full scale.
        const int fromTop = vertical ? i : leds - 1 - i;
        // fromTop counts from the full-scale end: the top LED in vertical art and the rightmost in
        // horizontal art. Index 0 is red, 1 and 2 are yellow, and 3..9 are green.
        const unsigned colour = fromTop == 0 ? 0xFFE03020 : (fromTop < 3 ? 0xFFE0C020 : 0xFF30C040);
        // The off art masks each channel's low bit and shifts right by two, keeping full alpha.
        // For example, 0xFFE03020 becomes 0xFF380C08.
        const unsigned shown = on ? colour : ((colour & 0x00FEFEFE) >> 2) | 0xFF000000;
        if (vertical)
            Fill(c.cr, 1, i * (h / (double)leds) + 1, w - 2, h / (double)leds - 2, shown);
        else
            Fill(c.cr, i * (w / (double)leds) + 1, 1, w / (double)leds - 2, h - 2, shown);
    }
    return c.Save(folder, name);
}

bool SliderParts(const std::string& folder)
{
    // Each block has its own canvas, freed before the next begins. ok collects failures while
    // every file is still attempted.
    bool ok = true;
    {
        CCanvas c(20, 100);
        Fill(c.cr, 8, 4, 4, 92, 0xFF0E0F10);
        ok &= c.Save(folder, "test_slider_v.png");
    }
    {
        CCanvas c(100, 20);
        Fill(c.cr, 4, 8, 92, 4, 0xFF0E0F10);
        ok &= c.Save(folder, "test_slider_h.png");
    }
    {
        CCanvas c(20, 12);
        Fill(c.cr, 0, 0, 20, 12, 0xFFB8B4AA);
        Fill(c.cr, 0, 5, 20, 2, 0xFF202020);
        ok &= c.Save(folder, "test_handle_v.png");
    }
    {
        CCanvas c(12, 20);
        Fill(c.cr, 0, 0, 12, 20, 0xFFB8B4AA);
        Fill(c.cr, 5, 0, 2, 20, 0xFF202020);
        ok &= c.Save(folder, "test_handle_h.png");
    }
    {
        CCanvas c(130, 20);
        Fill(c.cr, 0, 0, 130, 20, 0xFF3C5A8C);
        ok &= c.Save(folder, "test_menu_pressed.png");
    }
    return ok;
}

bool Probes(const std::string& folder)
{
    bool ok = true;
    {
        CCanvas c(kProbeSize, kProbeSize * kProbeFrames);
        // CAIRO_OPERATOR_SOURCE stores the colour as given instead of blending it over the
        // surface, so each frame holds exactly ProbeColour(i).
        cairo_set_operator(c.cr, CAIRO_OPERATOR_SOURCE);
        for (int i = 0; i < kProbeFrames; ++i)
            Fill(c.cr, 0, i * kProbeSize, kProbeSize, kProbeSize, ProbeColour(i));
        ok &= c.Save(folder, "probe_strip.png");
    }
    {
        CCanvas c(10, 100);
        Fill(c.cr, 0, 0, 10, 100, kVuOnColour);
        ok &= c.Save(folder, "probe_vu_on.png");
    }
    {
        CCanvas c(10, 100);
        Fill(c.cr, 0, 0, 10, 100, kVuOffColour);
        ok &= c.Save(folder, "probe_vu_off.png");
    }
    {
        CCanvas c(10, 20);
        Fill(c.cr, 0, 0, 10, 10, kTwoStateOff);
        Fill(c.cr, 0, 10, 10, 10, kTwoStateOn);
        ok &= c.Save(folder, "probe_twostate.png");
    }
    {
        // Half transparent, for compositing checks.
        CCanvas c(10, 10);
        // With SOURCE, the half-alpha white is stored directly rather than composited over the
        // empty surface.
        cairo_set_operator(c.cr, CAIRO_OPERATOR_SOURCE);
        Fill(c.cr, 0, 0, 10, 10, 0x80FFFFFF);
        ok &= c.Save(folder, "probe_half.png");
    }
    return ok;
}

// Sections with grooves where the sliders and selectors travel.
bool FrameworkBackground(const std::string& folder)
{
    CCanvas c(kFrameworkWidth, kFrameworkHeight);
    Panel(c.cr, kFrameworkWidth, kFrameworkHeight);
    Fill(c.cr, 0, kFrameworkHeight - 34, kFrameworkWidth, 34, 0xFF16171A);
    cairo_set_line_width(c.cr, 1);
    Rgb(c.cr, 0xFF4A4D52);
    for (double y : {30.5, 155.5, kFrameworkHeight - 34.5})
    {
        cairo_move_to(c.cr, 8, y);
        cairo_line_to(c.cr, kFrameworkWidth - 8, y);
        cairo_stroke(c.cr);
    }
    // Meter wells and slider grooves.
    Fill(c.cr, 366, 38, 64, 104, 0xFF0B0C0D);
    // The grooves line up with the framework editor's Mix slider (250..350 at y 170..190) and
    // Width slider (370..390 by 160..260).
    Fill(c.cr, 254, 178, 92, 4, 0xFF0E0F10);
    Fill(c.cr, 378, 164, 4, 92, 0xFF0E0F10);
    // Status line well.
    Fill(c.cr, 10, kFrameworkHeight - 27, 300, 20, 0xFF0B0C0D);
    return c.Save(folder, "fw_background.png");
}

bool PeakStrip(const std::string& folder)
{
    const int w = 10, h = 100;
    CCanvas c(w, h * kPeakFrames);
    for (int i = 0; i < kPeakFrames; ++i)
    {
        // lit is how many rows from the bottom frame i lights, i·100/24. Frame 0 lights none and
        // frame 24 lights all 100.
        const double top = i * h, lit = h * i / (double)(kPeakFrames - 1);
        Fill(c.cr, 0, top, w, h, 0xFF111213);
        for (int row = 0; row < h; row += 4)
        {
            // A 4-row block is lit when its distance from the bottom, h − row, is at most lit +
            // 0.5. For example, frame 12 has lit 50, so rows 52..96 light and row 48 does not.
            const bool on = h - row <= lit + 0.5;
            const unsigned colour = row < 12 ? 0xFFE03020 : (row < 30 ? 0xFFE0C020 : 0xFF30C0E0);
            Fill(c.cr, 1, top + row + 1, w - 2, 2, on ? colour : ((colour & 0x00FEFEFE) >> 2) | 0xFF000000);
        }
    }
    return c.Save(folder, "fw_peak.png");
}

bool MenuButton(const std::string& folder)
{
    // Two 20-high states are stacked, normal above and pressed blue below, each with three light
    // bars.
    CCanvas c(30, 40);
    for (int state = 0; state < 2; ++state)
    {
        const double top = state * 20;
        Fill(c.cr, 0, top, 30, 20, state ? 0xFF3C5A8C : 0xFF2B2D30);
        for (int line = 0; line < 3; ++line)
            Fill(c.cr, 8, top + 5 + line * 4, 14, 2, 0xFFD8D4CA);
    }
    return c.Save(folder, "fw_menu_button.png");
}

}  // namespace

unsigned ProbeColour(int frame)
{
    // Red carries the frame index and green its complement, so a pixel gives back the index: frame
    // 10 is 0xFF0AF540. An index above 255 would carry into the alpha byte; kProbeFrames 137 stays
    // below that.
    return 0xFF000000u | ((unsigned)frame << 16) | ((unsigned)(255 - frame) << 8) | 0x40u;
}

bool WriteTestArt(const std::string& folder)
{
    // Every writer still runs after a failure, because &= does not short-circuit the way && would.
    bool ok = Background(folder);
    ok &= KnobStrip(folder);
    ok &= PlainKnob(folder);
    ok &= TwoState(folder, "test_onoff.png", 40, 20, 0xFF403020, 0xFFF0B030, true);
    ok &= TwoState(folder, "test_kick.png", 40, 20, 0xFF303438, 0xFF90C0F0, false);
    ok &= Strip(folder, "test_vswitch.png", 20, 60, 3, false);
    ok &= Strip(folder, "test_hswitch.png", 60, 20, 3, true);
    ok &= Lamp(folder);
    ok &= Leds(folder, "test_vu_v_on.png", 12, 100, true, true);
    ok &= Leds(folder, "test_vu_v_off.png", 12, 100, true, false);
    ok &= Leds(folder, "test_vu_h_on.png", 200, 12, false, true);
    ok &= Leds(folder, "test_vu_h_off.png", 200, 12, false, false);
    ok &= SliderParts(folder);
    ok &= Probes(folder);
    ok &= FrameworkBackground(folder);
    ok &= PeakStrip(folder);
    ok &= MenuButton(folder);
    // The top bar's bitmaps, under the names it loads: two states stacked, 16 pixels wide.
    ok &= TwoState(folder, "Power.png", kTopBarButton, kTopBarButton, 0xFF402020, 0xFFF04030, true);
    ok &= TwoState(folder, "Settings.png", kTopBarButton, kTopBarButton, 0xFF404040, 0xFFC0C0C0, false);
    ok &= TwoState(folder, "PrevPreset.png", kTopBarButton, kTopBarButton, 0xFF303438, 0xFF90C0F0, false);
    ok &= TwoState(folder, "NextPreset.png", kTopBarButton, kTopBarButton, 0xFF383430, 0xFFF0C090, false);
    return ok;
}

}  // namespace guitest
