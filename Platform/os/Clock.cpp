/*
 * Serves the process clock: by default CLOCK_MONOTONIC read as nanoseconds with a 1/1 timebase,
 * and SetClock can swap it for another implementation.
 */
#include "Clock.h"

#include <ctime>

#include "Service.h"

namespace os {
namespace {

class CMonotonicClock : public IClock
{
public:
    uint64_t Ticks() override
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Whole seconds are scaled to nanoseconds; 64 bits last about 584 years.
        return static_cast<uint64_t>(now.tv_sec) * 1000000000ull +
               static_cast<uint64_t>(now.tv_nsec);
    }

    CTimebase Timebase() override { return CTimebase{1, 1}; }
};

CMonotonicClock g_default;
CServiceSlot<IClock> g_current(&g_default);

}  // namespace

IClock& Clock()
{
    return g_current.Get();
}

IClock* SetClock(IClock* clock)
{
    return g_current.Set(clock);
}

}  // namespace os
