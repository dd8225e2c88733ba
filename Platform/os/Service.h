// The implementation of a service that answers now: the default until a test installs a double.
#pragma once

#include <atomic>

namespace os {

template <class Interface>
class CServiceSlot
{
public:
    // Constant-initialised, so the service answers even from other units' static initialisers.
    constexpr explicit CServiceSlot(Interface* fallback) : fallback(fallback), current(fallback) {}

    Interface& Get() const { return *current.load(); }
    // Installs an implementation (null: the default) and answers the one it replaces.
    Interface* Set(Interface* service) { return current.exchange(service ? service : fallback); }

private:
    Interface* const fallback;
    std::atomic<Interface*> current;
};

}  // namespace os
