// VX-Gate as a host runs it, working hardest: both side-chain filters at 48 dB per octave, the
// expander reducing the gain (threshold at its top, -8 dB, over a -12 dB sine pair), and the
// output raised into the clipper.
#include "BenchSupport.h"

namespace {

void GateWorking(benchmark::State& state)
{
    bench::ProcessBundle(state, "VX-Gate",
                         bench::CSettings{{"Threshold", 1.f},     // -8 dB at the gate-expander
                                          {"Mode", 1.f},          // expander
                                          {"Fast Attack", 1.f},
                                          {"SC HPF", 0.3f},       // about 160 Hz
                                          {"SC HPF Slope", 1.f},  // 48 dB per octave
                                          {"SC LPF", 0.8f},       // about 5.4 kHz
                                          {"SC LPF Slope", 1.f},
                                          {"Output", 1.f},        // +20 dB
                                          {"Clipper", 1.f}},
                         0.25f);
}

BENCHMARK(GateWorking)->Name("VX-Gate/working");

}  // namespace
