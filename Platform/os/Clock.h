// The monotonic clock. Ticks and their timebase (nanoseconds = ticks * numerator / denominator)
// keep the shape of clocks whose tick is not a nanosecond; the default ticks in nanoseconds.
#pragma once

#include <cstdint>

namespace os {

struct CTimebase
{
    uint32_t numerator = 1;
    uint32_t denominator = 1;
};

class IClock
{
public:
    virtual ~IClock() = default;
    virtual uint64_t Ticks() = 0;
    virtual CTimebase Timebase() = 0;
};

IClock& Clock();

// Installs an implementation (null: the default) and answers the one it replaces.
IClock* SetClock(IClock* clock);

}  // namespace os
