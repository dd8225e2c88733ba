// The GUI library's paint cycle on a headless frame of 1000 x 300: a full repaint with a
// background bitmap, 20 animated knobs and 10 text labels; an idle pass with nothing dirty; an
// idle pass with 20 VU meters moving. The bitmaps are drawn here with cairo.
#include <benchmark/benchmark.h>
#include <cairo/cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gui/vstgui.h"

using namespace VSTGUI;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 300;
constexpr int kKnobSize = 48;
constexpr int kKnobFrames = 101;

// A folder of bench bitmaps, removed at exit.
class CBenchArt
{
public:
    CBenchArt()
    {
        char pattern[] = "/tmp/vxguibench.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        folder = pattern;
        Save(Background(), "bench_background.png");
        Save(Knob(), "bench_knob.png");
        Save(Leds(true), "bench_vu_on.png");
        Save(Leds(false), "bench_vu_off.png");
        CBitmap::setResourceFolder(folder.c_str());
    }
    ~CBenchArt()
    {
        for (const char* name : {"bench_background.png", "bench_knob.png", "bench_vu_on.png", "bench_vu_off.png"})
            unlink((folder + "/" + name).c_str());
        rmdir(folder.c_str());
    }

private:
    void Save(cairo_surface_t* surface, const char* name)
    {
        cairo_surface_write_to_png(surface, (folder + "/" + name).c_str());
        cairo_surface_destroy(surface);
    }
    static cairo_surface_t* Background()
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        cairo_t* cr = cairo_create(s);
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
            const double cy = i * kKnobSize + kKnobSize / 2., angle = (225. - 270. * i / (kKnobFrames - 1)) * M_PI / 180.;
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.32);
            cairo_arc(cr, kKnobSize / 2., cy, kKnobSize / 2. - 3, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.9, 0.88, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, kKnobSize / 2., cy);
            cairo_line_to(cr, kKnobSize / 2. + std::cos(angle) * 18, cy - std::sin(angle) * 18);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        return s;
    }
    static cairo_surface_t* Leds(bool on)
    {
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

CBenchArt& Art()
{
    static CBenchArt art;
    return art;
}

CFrame* MakeFrame()
{
    Art();
    CFrame* frame = new CFrame(CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
    CBitmap* background = new CBitmap("bench_background.png");
    frame->setBackground(background);
    background->forget();
    return frame;
}

void BM_GuiFullRepaintKnobsAndLabels(benchmark::State& state)
{
    CFrame* frame = MakeFrame();
    CBitmap* strip = new CBitmap("bench_knob.png");
    for (int i = 0; i < 20; ++i)
    {
        const CCoord x = 20 + (i % 10) * 95, y = 40 + (i / 10) * 120;
        CAnimKnob* knob = new CAnimKnob(CRect(x, y, x + kKnobSize, y + kKnobSize), nullptr, i, kKnobFrames,
                                        kKnobSize, strip);
        knob->setValue(i / 19.f);
        frame->addView(knob);
    }
    strip->forget();
    for (int i = 0; i < 10; ++i)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "Parameter %d", i + 1);
        CTextLabel* label = new CTextLabel(CRect(10 + i * 98, 270, 100 + i * 98, 290), text);
        label->setFont(kNormalFontSmall);
        label->setTransparency(true);
        frame->addView(label);
    }
    frame->idle();
    for (auto _ : state)
    {
        frame->invalid();
        frame->idle();
    }
    delete frame;
}
BENCHMARK(BM_GuiFullRepaintKnobsAndLabels)->Unit(benchmark::kMillisecond);

void BM_GuiIdleNothingDirty(benchmark::State& state)
{
    CFrame* frame = MakeFrame();
    CBitmap* strip = new CBitmap("bench_knob.png");
    for (int i = 0; i < 20; ++i)
        frame->addView(new CAnimKnob(CRect(20 + i * 48, 40, 68 + i * 48, 88), nullptr, i, kKnobFrames, kKnobSize,
                                     strip));
    strip->forget();
    for (int i = 0; i < 10; ++i)
        frame->addView(new CTextLabel(CRect(10 + i * 98, 270, 100 + i * 98, 290), "Label"));
    frame->idle();
    for (auto _ : state)
        frame->idle();
    delete frame;
}
BENCHMARK(BM_GuiIdleNothingDirty)->Unit(benchmark::kMicrosecond);

void BM_GuiIdleTwentyMetersMoving(benchmark::State& state)
{
    CFrame* frame = MakeFrame();
    CBitmap* on = new CBitmap("bench_vu_on.png");
    CBitmap* off = new CBitmap("bench_vu_off.png");
    std::vector<CVuMeter*> meters;
    for (int i = 0; i < 20; ++i)
    {
        CVuMeter* meter = new CVuMeter(CRect(20 + i * 48, 100, 32 + i * 48, 200), on, off, 10);
        frame->addView(meter);
        meters.push_back(meter);
    }
    on->forget();
    off->forget();
    frame->idle();
    long tick = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < meters.size(); ++i)
            meters[i]->setValue(0.5f + 0.45f * (float)std::sin(0.37 * (double)(tick + (long)i)));
        ++tick;
        frame->idle();
    }
    delete frame;
}
BENCHMARK(BM_GuiIdleTwentyMetersMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
