// GetChunk and SetChunk of each bundle as a host calls them (effGetChunk, effSetChunk), on the
// host's thread while audio may play. The host callback answers at once, so the figures are the
// effect's own work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Platform/os/BundleLoader.h"
#include "Platform/vst2/AEffect.h"

namespace {

// Answers audioMasterVersion with 2400 and every other opcode with 0, so no host work adds to the
// timings.
VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One instance of a bundle, closed when it goes.
class CInstance
{
public:
    // On any failure effect stays null and error says why: Load and Symbol fill it themselves, and
    // a null from the entry point sets "no effect".
    explicit CInstance(const char* product)
    {
        if (!bundle.Load(std::string(VX_BUNDLE_DIR) + "/" + product + ".bundle", &error))
            return;
        auto entry = reinterpret_cast<VstPluginMainProc>(bundle.Symbol("TesselPluginMain", &error));
        effect = entry ? entry(QuietHost) : nullptr;
        if (entry && !effect)
            error = "no effect";
    }
    // Closes through the dispatcher only if an effect was made. This runs before any member is
    // destroyed, so the bundle member is still alive.
    ~CInstance()
    {
        if (effect)
            Dispatch(effClose, 0, nullptr);
    }

    // Always passes index 0 and opt 0. It dereferences effect, so callers check for null first.
    VstIntPtr Dispatch(VstInt32 opcode, VstIntPtr value, void* ptr)
    {
        return effect->dispatcher(effect, opcode, 0, value, ptr, 0.f);
    }

    os::CBundle bundle;
    AEffect* effect = nullptr;
    std::string error;
};

void GetChunk(benchmark::State& state, const char* product)
{
    CInstance instance(product);
    if (!instance.effect)
    {
        state.SkipWithError(instance.error.c_str());
        return;
    }
    for (auto _ : state)
    {
        void* data = nullptr;
        // Each iteration asks for the chunk anew; both the size and the returned pointer are kept
        // from being optimised away.
        benchmark::DoNotOptimize(instance.Dispatch(effGetChunk, 0, &data));
        benchmark::DoNotOptimize(data);
    }
}

void SetChunk(benchmark::State& state, const char* product)
{
    CInstance instance(product);
    if (!instance.effect)
    {
        state.SkipWithError(instance.error.c_str());
        return;
    }
    // The chunk is read once, before timing, and copied into a buffer of its own. Every iteration
    // then hands back the same bytes, never the buffer the effect handed out.
    void* data = nullptr;
    const VstIntPtr size = instance.Dispatch(effGetChunk, 0, &data);
    std::vector<char> chunk(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    for (auto _ : state)
    {
        instance.Dispatch(effSetChunk, size, chunk.data());
        benchmark::ClobberMemory();
    }
}

const char* const PRODUCTS[] = {"VX-Comp", "VX-Gate", "VX-PulseEq", "VX-BusComp", "VX-Exciter", "VX-PreAmp"};

// Runs during static initialisation through registered, so all 12 benchmarks (two per product)
// exist before the benchmark main parses its arguments.
int RegisterAll()
{
    for (const char* product : PRODUCTS)
    {
        benchmark::RegisterBenchmark((std::string(product) + "/GetChunk").c_str(), GetChunk, product);
        benchmark::RegisterBenchmark((std::string(product) + "/SetChunk").c_str(), SetChunk, product);
    }
    return 0;
}

const int registered = RegisterAll();

}  // namespace
