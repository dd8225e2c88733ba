// VX-Comp through the AAX wrapper in the test host, with the settings of "VX-Comp/working": the
// wrapper's own cost per block is this row minus that one (time record, bypass check, input
// copies, context and host calls around the same processReplacing).
#include "BenchSupport.h"
#include "tools/aaxhost/AaxHost.h"

namespace {

void ProcessWrapped(benchmark::State& state, const bench::CSettings& settings)
{
    aaxhost::CHost host;
    std::string error;
    if (!host.Load(VX_AAX_COMP_WRAPPER, &error) || host.Register() != AAX_SUCCESS)
    {
        state.SkipWithError(("cannot register " VX_AAX_COMP_WRAPPER " " + error).c_str());
        return;
    }
    auto instance = host.NewInstance();
    instance->controller.sampleRate = bench::RATE;
    if (!instance->Create() || instance->Initialize() != AAX_SUCCESS)
    {
        state.SkipWithError("no instance");
        return;
    }
    for (const auto& [name, value] : settings)
    {
        const std::string id = instance->FindParameter(name);
        if (id.empty() || instance->Set(id, value) != AAX_SUCCESS)
        {
            state.SkipWithError(("no parameter " + name).c_str());
            return;
        }
    }
    bench::ProcessBlocks(
        state,
        [&](float** in, float** out) {
            instance->Process({in[0], in[1]}, {out[0], out[1]}, bench::BLOCK, bench::RATE);
        },
        0.5f);
}

BENCHMARK_CAPTURE(ProcessWrapped, , bench::CSettings{{"Threshold", 1.f}, {"SC Slope", 1.f}, {"SC Freq", 0.5f}})
    ->Name("VX-Comp/aax_working");

}  // namespace
