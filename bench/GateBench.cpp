// VX-Gate as a host runs it: the expander reducing the gain (threshold at its top, -8 dB, over a
// -12 dB sine pair) and the output raised into the clipper; the side-chain filters off as shipped,
// then both on at each slope from 6 to 48 dB per octave (the last costs most).
#include "BenchSupport.h"

namespace {

void GateWorking(benchmark::State& state, float slope)
{
    bench::ProcessBundle(state, "VX-Gate",
                         bench::CSettings{{"Threshold", 1.f},  // -8 dB at the gate-expander
                                          {"Mode", 1.f},       // expander
                                          {"Fast Attack", 1.f},
                                          {"SC HPF", 0.3f},  // about 160 Hz
                                          {"SC HPF Slope", slope},
                                          {"SC LPF", 0.8f},  // about 5.4 kHz
                                          {"SC LPF Slope", slope},
                                          {"Output", 1.f},  // +20 dB
                                          {"Clipper", 1.f}},
                         0.25f);
}

BENCHMARK_CAPTURE(GateWorking, off, 0.f)->Name("VX-Gate/working");
BENCHMARK_CAPTURE(GateWorking, slope6, 0.25f)->Name("VX-Gate/working_sc_6dB");
BENCHMARK_CAPTURE(GateWorking, slope12, 0.5f)->Name("VX-Gate/working_sc_12dB");
BENCHMARK_CAPTURE(GateWorking, slope24, 0.75f)->Name("VX-Gate/working_sc_24dB");
BENCHMARK_CAPTURE(GateWorking, slope48, 1.f)->Name("VX-Gate/working_sc_48dB");

}  // namespace
