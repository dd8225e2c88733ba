// Elapsed time between idle calls of an editor, from the monotonic clock.
#pragma once

#include <cstdint>

namespace Dodu {

class CTiming
{
public:
    CTiming();

    // Milliseconds since the previous call (or construction); the next call counts from now.
    float GetElapsedMs();

    double nanosecondsPerTick;
    double millisecondsPerNanosecond;
    double nanosecondsPerMillisecond;
    int64_t start;  // nanoseconds
    int64_t last;   // nanoseconds
};

}  // namespace Dodu
