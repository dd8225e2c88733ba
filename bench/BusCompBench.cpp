// VX-BusComp as a host runs it, working hardest: the lowest threshold at 10:1 so the gain is
// always reduced, the automatic release (two followers), the side chain through its 48 dB per
// octave high-pass, and the output raised into the clipper.
#include "BenchSupport.h"

namespace {

void BusCompWorking(benchmark::State& state)
{
    bench::ProcessBundle(state, "VX-BusComp",
                         bench::CSettings{{"Threshold", 0.f},   // -20 dB
                                          {"Ratio", 1.f},       // 10:1
                                          {"Release", 1.f},     // Auto
                                          {"Attack", 0.f},      // 0.1 ms
                                          {"SC Slope", 1.f},    // 48 dB per octave
                                          {"SC Freq", 0.44f},   // about 100 Hz
                                          {"Output", 0.8f},     // +12 dB
                                          {"Clipper", 1.f}},
                         0.5f);
}

BENCHMARK(BusCompWorking)->Name("VX-BusComp/working");

}  // namespace
