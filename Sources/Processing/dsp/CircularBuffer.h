// Fixed-length float ring carrying a module's signal to the analysis views: one writer (audio
// thread) and readers on the user-interface thread, without a lock. Samples and index are relaxed
// atomics, so a reader may see a block that mixes samples from before and after a push.
#pragma once

#include <atomic>
#include <memory>

class CCircularBuffer
{
public:
    CCircularBuffer();

    CCircularBuffer(const CCircularBuffer&) = delete;
    CCircularBuffer& operator=(const CCircularBuffer&) = delete;

    // Reallocates zeroed; nothing for n <= 0 or the current size.
    void SetSize(int n);
    int GetSize() const { return size; }
    void Reset();

    void PushSample(float x)
    {
        const int index = writeIndex.load(std::memory_order_relaxed);
        samples[index].store(x, std::memory_order_relaxed);
        writeIndex.store(index + 1 < size ? index + 1 : 0, std::memory_order_relaxed);
    }

    // PushSample of (left + right) * 0.5 for n pairs in turn; the index is published once.
    void PushMeans(const float* left, const float* right, int n)
    {
        PushEach(n, [left, right](int k) { return (left[k] + right[k]) * 0.5f; });
    }
    // PushSample of n values in turn.
    void Push(const float* values, int n)
    {
        PushEach(n, [values](int k) { return values[k]; });
    }

    // i = 0 is the oldest sample, size - 1 the newest.
    float GetSample(int i) const;

    // The oldest count samples, oldest first (destination[k] = GetSample(k)); at most size.
    void CopyTo(float* destination, int count) const;

private:
    // Stores value(k) for k = 0 .. n - 1 in runs up to the end of the ring, so that no step waits
    // on the wrap of the one before.
    template <typename TValue>
    void PushEach(int n, TValue&& value)
    {
        int index = writeIndex.load(std::memory_order_relaxed);
        std::atomic<float>* const ring = samples.get();
        for (int k = 0; k < n;)
        {
            const int run = n - k < size - index ? n - k : size - index;
            for (int end = k + run; k < end; ++k, ++index)
                ring[index].store(value(k), std::memory_order_relaxed);
            if (index == size)
                index = 0;
        }
        writeIndex.store(index, std::memory_order_relaxed);
    }

    std::unique_ptr<std::atomic<float>[]> samples;
    int size = 0;
    std::atomic<int> writeIndex{0};  // next position written, which is also the oldest sample
};
