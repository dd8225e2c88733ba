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

    // PushSample in turn with the index held here; End publishes it once.
    class CWriter
    {
    public:
        explicit CWriter(CCircularBuffer& ring) : ring(ring), index(ring.writeIndex.load(std::memory_order_relaxed)) {}
        void Push(float x)
        {
            ring.samples[index].store(x, std::memory_order_relaxed);
            index = index + 1 < ring.size ? index + 1 : 0;
        }
        void End() { ring.writeIndex.store(index, std::memory_order_relaxed); }

    private:
        CCircularBuffer& ring;
        int index;
    };

    // PushSample of (left + right) * 0.5 for n pairs in turn; the index is published once.
    void PushMeans(const float* left, const float* right, int n)
    {
        CWriter writer(*this);
        for (int k = 0; k < n; ++k)
            writer.Push((left[k] + right[k]) * 0.5f);
        writer.End();
    }

    // i = 0 is the oldest sample, size - 1 the newest.
    float GetSample(int i) const;

    // The oldest count samples, oldest first (destination[k] = GetSample(k)); at most size.
    void CopyTo(float* destination, int count) const;

private:
    std::unique_ptr<std::atomic<float>[]> samples;
    int size = 0;
    std::atomic<int> writeIndex{0};  // next position written, which is also the oldest sample
};
