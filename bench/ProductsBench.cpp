// Every bundle with the effect's Power off (the shell alone: copy, sub-blocks, smoothing of every
// parameter) and on with its defaults; VX-Comp compressing with its steepest side-chain filter.
#include "BenchSupport.h"

namespace {

const char* const PRODUCTS[] = {"VX-Comp", "VX-Gate", "VX-PulseEq", "VX-BusComp", "VX-Exciter", "VX-PreAmp"};

int RegisterAll()
{
    for (const char* product : PRODUCTS)
    {
        benchmark::RegisterBenchmark((std::string(product) + "/shell_power_off").c_str(), bench::ProcessBundle,
                                     product, bench::CSettings{{"#0", 0.f}}, 0.5f);
        benchmark::RegisterBenchmark((std::string(product) + "/defaults").c_str(), bench::ProcessBundle, product,
                                     bench::CSettings{}, 0.5f);
    }
    // Threshold -20 dB (scaled 1), ratio 4:1 (the default), side chain 48 dB/octave at 100 Hz.
    benchmark::RegisterBenchmark("VX-Comp/working", bench::ProcessBundle, "VX-Comp",
                                 bench::CSettings{{"Threshold", 1.f}, {"SC Slope", 1.f}, {"SC Freq", 0.5f}}, 0.5f);
    return 0;
}

const int registered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
