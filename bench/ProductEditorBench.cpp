// The product editors as a host drives them: each bundle loaded and its editor opened headless
// through the VST opcodes. Opening (every bitmap decoded, every control made), and one idle
// pass with the demo signal running (meters moving, the display's view refreshed and painted);
// the signal's processing between idles is not timed. And the art generator's whole run.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tools/vsthost/DemoSignal.h"
#include "tools/vsthost/VstHost.h"

extern char** environ;

namespace {

constexpr float RATE = 48000.f;
constexpr int BLOCK = 512;
constexpr int SAMPLES_PER_IDLE = 800;  // 60 idle calls a second

class CEditorScene
{
public:
    CEditorScene(const char* product, const std::vector<std::pair<std::string, float>>& settings)
    {
        loaded = host.Load(std::string(VX_BUNDLE_DIR) + "/" + product + ".bundle");
        if (!loaded)
            return;
        host.Open();
        host.SetSampleRate(RATE);
        host.SetBlockSize(BLOCK);
        host.Resume();
        for (const auto& [name, value] : settings)
            host.SetParameter(host.FindParameter(name), value);
        GenerateDemoSignal(RATE, 4.f, left, right);
    }
    ~CEditorScene()
    {
        if (loaded)
            host.Close();
    }
    // The next stretch of the demo signal, looped, through the effect.
    void Play(int samples)
    {
        std::vector<float> inL(samples), inR(samples), outL(samples), outR(samples);
        for (int i = 0; i < samples; ++i, position = (position + 1) % left.size())
        {
            inL[i] = left[position];
            inR[i] = right[position];
        }
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        host.Process(in, out, samples);
    }

    CVstHost host;
    bool loaded = false;
    std::vector<float> left, right;
    size_t position = 0;
};

void EditorOpen(benchmark::State& state, const char* product)
{
    CEditorScene scene(product, {});
    if (!scene.loaded)
    {
        state.SkipWithError("the bundle did not load");
        return;
    }
    for (auto _ : state)
    {
        scene.host.Dispatch(effEditOpen, 0, 0, nullptr);
        state.PauseTiming();
        scene.host.Dispatch(effEditClose);
        state.ResumeTiming();
    }
}

void EditorIdle(benchmark::State& state, const char* product, std::vector<std::pair<std::string, float>> settings)
{
    CEditorScene scene(product, settings);
    if (!scene.loaded)
    {
        state.SkipWithError("the bundle did not load");
        return;
    }
    scene.host.Dispatch(effEditOpen, 0, 0, nullptr);
    for (int i = 0; i < 60; ++i)
    {
        scene.Play(SAMPLES_PER_IDLE);
        scene.host.Dispatch(effEditIdle);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        scene.Play(SAMPLES_PER_IDLE);
        state.ResumeTiming();
        scene.host.Dispatch(effEditIdle);
    }
    scene.host.Dispatch(effEditClose);
}

// "Display Type" is stepped over 0 to 3: the scaled value of mode m is m / 3.
constexpr float MODE_1 = 1.f / 3.f;

constexpr float MODE_3 = 1.f;

BENCHMARK_CAPTURE(EditorOpen, VX_Comp, "VX-Comp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpen, VX_Gate, "VX-Gate")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpen, VX_PulseEq, "VX-PulseEq")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpen, VX_BusComp, "VX-BusComp")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpen, VX_Exciter, "VX-Exciter")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpen, VX_PreAmp, "VX-PreAmp")->Unit(benchmark::kMillisecond);
// Everything moving: the meters, the VU or needles, and the display's first view.
BENCHMARK_CAPTURE(EditorIdle, VX_Comp_dynamics, "VX-Comp", {{"Display Type", MODE_1}, {"Threshold", 0.4f}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorIdle, VX_Gate_dynamics, "VX-Gate", {{"Display Type", MODE_1}, {"Threshold", 0.6f}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorIdle, VX_PulseEq_eq, "VX-PulseEq",
                  {{"Display Type", MODE_1}, {"LF Boost", 0.5f}, {"HF Boost", 0.5f}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorIdle, VX_BusComp_dynamics, "VX-BusComp", {{"Display Type", MODE_1}, {"Threshold", 0.3f}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorIdle, VX_Exciter_eq, "VX-Exciter",
                  {{"Display Type", MODE_1}, {"Exciter In/Out", 1.f}, {"Stereo Width In/Out", 1.f}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorIdle, VX_Exciter_goniometer, "VX-Exciter",
                  {{"Display Type", MODE_3}, {"Exciter In/Out", 1.f}, {"Stereo Width In/Out", 1.f}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EditorIdle, VX_PreAmp_needles, "VX-PreAmp", {{"Tube Drive", 0.6f}})->Unit(benchmark::kMicrosecond);

// The whole art: every bitmap and six backgrounds, written to a scratch folder.
void ArtGenerator(benchmark::State& state)
{
    char folder[] = "/tmp/vxartbench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    for (auto _ : state)
    {
        std::string program = VX_ARTGEN;
        std::string out = folder;
        char* argv[] = {program.data(), out.data(), nullptr};
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
            status != 0)
            state.SkipWithError("artgen failed");
    }
    char* argv[] = {const_cast<char*>("rm"), const_cast<char*>("-rf"), folder, nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "rm", nullptr, nullptr, argv, environ) == 0)
        waitpid(pid, nullptr, 0);
}
BENCHMARK(ArtGenerator)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
