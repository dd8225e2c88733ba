/*
 * Allocates and clears the ring and reads it back relative to the write index, which also marks
 * the oldest sample.
 */
#include "CircularBuffer.h"

CCircularBuffer::CCircularBuffer()
{
    SetSize(44100);
}

void CCircularBuffer::SetSize(int n)
{
    if (n <= 0 || n == size)
        return;
    samples.reset(new std::atomic<float>[static_cast<size_t>(n)]);
    size = n;
    Reset();
    // The index keeps its place when it still lies inside the ring; otherwise it wraps.
    const int index = writeIndex.load(std::memory_order_relaxed);
    // For example, index 50000 with a new size of 44100 becomes 5900.
    if (index >= n)
        writeIndex.store(index % n, std::memory_order_relaxed);
}

void CCircularBuffer::Reset()
{
    for (int i = 0; i < size; ++i)
        samples[i].store(0.f, std::memory_order_relaxed);
}

float CCircularBuffer::GetSample(int i) const
{
    // For example, with size 8, write index 3 and i = 6, this gives index 1; a negative i is
    // wrapped by the check below.
    int index = (i + writeIndex.load(std::memory_order_relaxed)) % size;
    if (index < 0)
        index += size;
    return samples[index].load(std::memory_order_relaxed);
}

void CCircularBuffer::CopyTo(float* destination, int count) const
{
    if (count > size)
        count = size;
    const int start = writeIndex.load(std::memory_order_relaxed);
    // The copy runs from start to the ring's end, then from 0; for example, size 8, start 6 and
    // count 5 copy 2 then 3 samples.
    const int first = count < size - start ? count : size - start;
    for (int k = 0; k < first; ++k)
        destination[k] = samples[start + k].load(std::memory_order_relaxed);
    for (int k = first; k < count; ++k)
        destination[k] = samples[k - first].load(std::memory_order_relaxed);
}
