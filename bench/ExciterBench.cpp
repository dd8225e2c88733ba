// VX-Exciter as a host runs it, working hardest: the widener at 200 % and the exciter with every
// band lifted and the ducking at full depth, both In, the input raised into the output clipper.
#include "BenchSupport.h"

namespace {

void ExciterWorking(benchmark::State& state)
{
    bench::ProcessBundle(state, "VX-Exciter",
                         bench::CSettings{{"Stereo Width In/Out", 1.f},
                                          {"Stereo Width", 1.f},       // 200 %
                                          {"Exciter In/Out", 1.f},
                                          {"Exciter Clarity", 1.f},    // +14.1 dB
                                          {"Exciter Fullness", 1.f},   // +15.2 dB
                                          {"Exciter Diffuse", 1.f},    // depth 3
                                          {"Input", 0.65f},            // +6 dB
                                          {"Exciter Clipper", 1.f}},
                         0.5f);
}

BENCHMARK(ExciterWorking)->Name("VX-Exciter/working");

}  // namespace
