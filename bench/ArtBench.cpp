// What the art costs an editor's open: every bitmap it and its top bar load, decoded from a
// bundle's Resources folder (all six products load the same set and one background).
#include <benchmark/benchmark.h>

#include <string>

#include "Platform/gui/draw/Bitmap.h"
#include "Sources/GUI/EditorLayout.h"

namespace {

void LoadAll(benchmark::State& state, const char* product)
{
    const std::string resources = std::string(VX_BUNDLE_DIR) + "/" + product + ".bundle/Contents/Resources";
    VSTGUI::CBitmap::setResourceFolder(resources.c_str());
    long pixels = 0;
    for (auto _ : state)
    {
        pixels = 0;
        auto load = [&pixels](const char* name) {
            VSTGUI::CBitmap* bitmap = new VSTGUI::CBitmap(name);
            pixels += long(bitmap->getWidth() * bitmap->getHeight());
            bitmap->forget();
        };
        for (const char* name : EDITOR_BITMAPS)
            load(name);
        for (const char* name : TOP_BAR_BITMAPS)
            load(name);
        load(EDITOR_BACKGROUND);
    }
    state.counters["pixels"] = double(pixels);
    VSTGUI::CBitmap::setResourceFolder("");
}

void BM_EditorBitmapsComp(benchmark::State& state)
{
    LoadAll(state, "VX-Comp");
}
BENCHMARK(BM_EditorBitmapsComp)->Unit(benchmark::kMillisecond);

void BM_EditorBitmapsPreAmp(benchmark::State& state)
{
    LoadAll(state, "VX-PreAmp");
}
BENCHMARK(BM_EditorBitmapsPreAmp)->Unit(benchmark::kMillisecond);

}  // namespace
