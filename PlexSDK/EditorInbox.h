// What other threads tell an editor: which parameters moved, whose status line is wanted and
// whether every control must read its parameter again. Writers (the host's threads, the audio
// thread) only set bits, without allocating or locking; the GUI thread takes everything at once
// at its idle and applies it there, so controls, texts and views are touched on one thread only.
#pragma once

#include <atomic>
#include <cstdint>

template <int Capacity>
class CEditorInbox
{
public:
    CEditorInbox()
    {
        for (auto& word : moved)
            word.store(0, std::memory_order_relaxed);
    }
    CEditorInbox(const CEditorInbox&) = delete;
    CEditorInbox& operator=(const CEditorInbox&) = delete;

    // Any thread. The value itself stays in the parameter model; it is read when applied.
    void PostParameter(int index)
    {
        if (index < 0 || index >= Capacity)
            return;
        moved[index / 64].fetch_or(uint64_t(1) << (index % 64), std::memory_order_release);
    }
    // Any thread: the last request before the next idle wins.
    void PostStatus(int index)
    {
        if (index >= 0)
            status.store(index, std::memory_order_release);
    }
    void PostRefreshAll() { refreshAll.store(true, std::memory_order_release); }

    // GUI thread: apply(index) once for every parameter posted since the last take, in order.
    template <class F>
    void TakeParameters(F&& apply)
    {
        for (int w = 0; w < WORDS; ++w)
        {
            uint64_t bits = moved[w].exchange(0, std::memory_order_acquire);
            while (bits)
            {
                const int bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                apply(w * 64 + bit);
            }
        }
    }
    // GUI thread: the wanted status parameter, -1 for none.
    int TakeStatus() { return status.exchange(-1, std::memory_order_acquire); }
    bool TakeRefreshAll() { return refreshAll.exchange(false, std::memory_order_acquire); }

private:
    static constexpr int WORDS = (Capacity + 63) / 64;
    std::atomic<uint64_t> moved[WORDS];
    std::atomic<int> status{-1};
    std::atomic<bool> refreshAll{false};
};
