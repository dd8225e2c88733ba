// The analysis views at the products' display size (133 x 67): one editor refresh, that is the
// view's Update and the repaint of the view on a headless frame, after two seconds of the demo
// signal through a product that places the view.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/viewshot/ViewScene.h"

namespace {

void ViewRefresh(benchmark::State& state, EProduct product, EViewKind view,
                 std::vector<std::pair<std::string, float>> parameters)
{
    CSceneSettings settings;
    settings.product = product;
    settings.view = view;
    settings.parameters = std::move(parameters);
    CViewScene scene;
    std::string error;
    if (!scene.Build(settings, &error) || !scene.Run(&error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.Draw();
    for (auto _ : state)
    {
        scene.Refresh();
        scene.Draw();
    }
}

BENCHMARK_CAPTURE(ViewRefresh, dynamics, kProductComp, kViewDynamics, {{"Threshold", -30.f}, {"Ratio", 4.f}})
    ->Name("Views/dynamics")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ViewRefresh, eq, kProductPulseEq, kViewEq,
                  {{"LF Boost", 6.f}, {"HF Boost", 4.f}, {"HF Cut", 3.f}, {"HPF", 1.f}})
    ->Name("Views/eq")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ViewRefresh, spectrum, kProductComp, kViewSpectrum, {})
    ->Name("Views/spectrum")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ViewRefresh, bands, kProductComp, kViewBands, {})->Name("Views/bands")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ViewRefresh, goniometer, kProductExciter, kViewGoniometer,
                  {{"Exciter In/Out", 1.f}, {"Stereo Width In/Out", 1.f}, {"Stereo Width", 150.f}})
    ->Name("Views/goniometer")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
