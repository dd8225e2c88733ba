// The GUI library's paint cycle on a headless frame of 1000 x 300: a full repaint with a
// background bitmap, 20 animated knobs and 10 text labels; an idle pass with nothing dirty; an
// idle pass with 20 VU meters moving.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "GuiBenchArt.h"

namespace {

using namespace benchart;

// Calls Art() before any bitmap is made by name, so the PNGs exist and the resource folder is set;
// the caller owns the returned frame and deletes it.
CFrame* MakeFrame()
{
    // The first call draws the four PNGs into a new folder and points CBitmap at it; later calls
    // only return the same static object.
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
        // Two rows of ten knobs: i = 13 gives x = 20 + 3 * 95 = 305 and y = 40 + 1 * 120 = 160.
        const CCoord x = 20 + (i % 10) * 95, y = 40 + (i / 10) * 120;
        CAnimKnob* knob = new CAnimKnob(CRect(x, y, x + kKnobSize, y + kKnobSize), nullptr, i, kKnobFrames,
                                        kKnobSize, strip);
        // Spreads the values from 0 (i = 0) to 1 (i = 19), so the knobs show different frames of
        // the strip.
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
    // One idle before timing, so the setup's first pass is not counted.
    frame->idle();
    for (auto _ : state)
    {
        // Marks the whole frame dirty each iteration, so every idle repaints the background, knobs
        // and labels.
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
    // Nothing changes between calls, so only the idle's own overhead is timed.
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
