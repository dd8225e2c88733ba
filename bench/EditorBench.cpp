// The editor framework's idle on a headless 1000 x 300 editor with 40 controls made by the
// factories (a knob per parameter, 10 on/off buttons, list controls for the rest) and 16 meters
// (8 LED, 8 strip): an idle pass with every meter moving, and one idle that applies 1000 recorded
// parameter changes (the recording itself is not timed). The parameter model plays the product
// this program's CurrentProduct() answers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "GuiBenchArt.h"
#include "PlexSDK/BaseControls.h"
#include "PlexSDK/BaseEditor.h"

namespace {

using namespace benchart;

constexpr int kControls = 40;

class CBenchEditor
{
public:
    CBenchEditor() : effect(nullptr), editor(&effect), font(new CFontDesc("Arial", 10))
    {
        Art();
        const int n = effect.GetNumParameters();
        for (int i = 0; i < n; ++i)
            effect.SetParameterInfo(i, i % 3 == 0 ? kCurveStepped : kCurveLinear, "Parameter", 0, i % 3 == 0 ? 4 : 1,
                                    0, nullptr, 50, 1);
        editor.LoadBackground("bench_background.png", false);
        editor.open(nullptr);
        CBitmap* knob = new CBitmap("bench_knob.png");
        CBitmap* leds = new CBitmap("bench_vu_on.png");
        CBitmap* off = new CBitmap("bench_vu_off.png");
        for (int i = 0; i < n; ++i)
            editor.AddKnob(nullptr, 10 + 54 * i, 10, i, kKnobFrames, knob);
        for (int i = 0; i < 10; ++i)
            editor.AddOnOffButton(nullptr, 10 + 60 * i, 70, i, leds, 0);
        for (int i = 0; i < kControls - n - 10; ++i)
        {
            CRect area(10 + 70 * i, 130, 75 + 70 * i, 146);
            editor.AddListControl(nullptr, area, i, false, font, kWhiteCColor, nullptr);
        }
        for (int i = 0; i < 8; ++i)
        {
            CDecibelMeter* meter =
                new CDecibelMeter(CRect(10 + 20 * i, 160, 22 + 20 * i, 260), leds, off, 100, 0.f, -48.f, false, kVertical);
            meter->setDecreaseStepValue(0.08f);
            meters.push_back(meter);
            meters.push_back(new CMultiDecibelMeter(CRect(200 + 54 * i, 170, 248 + 54 * i, 218), nullptr, -1,
                                                    kKnobFrames, kKnobSize, knob, CPoint(0, 0), 0.f, -48.f, false));
        }
        for (CControl* meter : meters)
            editor.getFrame()->addView(meter);
        knob->forget();
        leds->forget();
        off->forget();
        CRect status(600, 270, 990, 290);
        editor.CreateStatusBar(status, font, kWhiteCColor, 1500);
        editor.UpdateAllControls();
        editor.idle();
    }
    ~CBenchEditor()
    {
        editor.close();
        font->forget();
    }

    CBaseEffect effect;
    CBaseEditor editor;
    CFontDesc* font;
    std::vector<CControl*> meters;
};

void BM_EditorIdleSixteenMetersMoving(benchmark::State& state)
{
    CBenchEditor bench;
    long tick = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < bench.meters.size(); ++i)
            bench.meters[i]->setValue(0.5f + 0.45f * (float)std::sin(0.37 * (double)(tick + (long)i)));
        ++tick;
        bench.editor.idle();
    }
}
BENCHMARK(BM_EditorIdleSixteenMetersMoving)->Unit(benchmark::kMicrosecond);

void BM_EditorIdleApplyingThousandRecordedChanges(benchmark::State& state)
{
    CBenchEditor bench;
    const int n = bench.effect.GetNumParameters();
    long round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // As the binding does: store the value, record the index; every control moves.
        for (int i = 0; i < 1000; ++i)
        {
            const int index = i % n;
            bench.effect.SetParameterScaled(index, (float)((round + index) % 5) / 4.f);
            bench.editor.RecordParameterChange(index);
        }
        ++round;
        state.ResumeTiming();
        bench.editor.idle();
    }
}
BENCHMARK(BM_EditorIdleApplyingThousandRecordedChanges)->Unit(benchmark::kMicrosecond);

}  // namespace
