/*
 * Converts platform clock ticks to nanoseconds with the timebase ratio and reports the
 * milliseconds between calls.
 */
#include "Timing.h"

#include "Platform/os/Clock.h"

namespace Dodu {
namespace {

int64_t NowNanoseconds(double nanosecondsPerTick)
{
    return static_cast<int64_t>(static_cast<double>(os::Clock().Ticks()) * nanosecondsPerTick);
}

}  // namespace

CTiming::CTiming()
{
    // In floating point: an integer quotient would turn a timebase such as 125/3 into 41.
    os::CTimebase timebase = os::Clock().Timebase();
    // A zero denominator counts as 1, so the division never divides by zero.
    double denominator = timebase.denominator ? timebase.denominator : 1.0;
    nanosecondsPerTick = timebase.numerator / denominator;
    millisecondsPerNanosecond = 1e-6;
    nanosecondsPerMillisecond = 1e6;
    start = NowNanoseconds(nanosecondsPerTick);
    last = start;
}

float CTiming::GetElapsedMs()
{
    int64_t now = NowNanoseconds(nanosecondsPerTick);
    // Subtracts in integer nanoseconds, then scales: 16,600,000 ns gives 16.6 ms.
    float elapsed = static_cast<float>(static_cast<double>(now - last) * millisecondsPerNanosecond);
    last = now;
    return elapsed;
}

}  // namespace Dodu
