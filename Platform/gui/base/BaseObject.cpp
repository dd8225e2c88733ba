/*
 * Releases GUI library objects and keeps a tally of the live ones. forget counts down without
 * going below zero and deletes a non-permanent object at zero. CountLive adds to one relaxed
 * atomic counter per ELiveKind, and CLiveObjects::Now reads all four.
 */
#include "BaseObject.h"

#include <atomic>

namespace VSTGUI {

namespace {
// One slot per ELiveKind, indexed by the enum value.
std::atomic<long> g_live[4];
}

void CBaseObject::forget()
{
    // A permanent object can sit at zero references and survives any further forget calls.
    if (nbReference > 0)
        --nbReference;
    if (nbReference == 0 && !permanent)
        delete this;
}

CMessageResult CBaseObject::notify(CBaseObject*, const char*)
{
    return kMessageUnknown;
}

CLiveObjects CLiveObjects::Now()
{
    return CLiveObjects{g_live[detail::kLiveView].load(std::memory_order_relaxed),
                        g_live[detail::kLiveBitmap].load(std::memory_order_relaxed),
                        g_live[detail::kLiveFont].load(std::memory_order_relaxed),
                        g_live[detail::kLiveMenuItem].load(std::memory_order_relaxed)};
}

void detail::CountLive(ELiveKind kind, int delta)
{
    g_live[kind].fetch_add(delta, std::memory_order_relaxed);
}

}  // namespace VSTGUI
