// A mutex that never blocks: Try_Lock succeeds when it is free or already held by the calling
// thread (each success needs one Unlock by that thread).
#pragma once

#include <atomic>
#include <thread>

class AAX_CMutex
{
public:
    bool Try_Lock()
    {
        const std::thread::id self = std::this_thread::get_id();
        if (owner.load(std::memory_order_relaxed) == self)
        {
            ++depth;
            return true;
        }
        std::thread::id none;
        if (!owner.compare_exchange_strong(none, self, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        depth = 1;
        return true;
    }

    // Only the holder releases; any other thread's call changes nothing.
    void Unlock()
    {
        if (owner.load(std::memory_order_relaxed) != std::this_thread::get_id() || depth == 0)
            return;
        if (--depth == 0)
            owner.store(std::thread::id(), std::memory_order_release);
    }

private:
    std::atomic<std::thread::id> owner{};
    int depth = 0;  // touched only by the owner
};
