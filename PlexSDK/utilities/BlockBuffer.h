// An owned block of samples for one or more channels in one allocation, each channel right
// behind the one before. The contents are not cleared on allocation.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

template <int CHANNELS>
class CBlockBuffer
{
public:
    // Allocates when n is not 0 and differs from the current count.
    void SetSamplesCount(int n)
    {
        if (n == 0 || n == count)
            return;
        count = n;
        SetupBuffer();
    }

    void SetupBuffer()
    {
        buffer.reset();
        // A negative count is no size.
        if (count > 0)
            buffer.reset(new float[static_cast<size_t>(count) * CHANNELS]);
    }

    void ReleaseBuffer() { buffer.reset(); }

    // Zeroes the first n samples of each channel, all of them when n is 0 (at most the count).
    void Clear(int n = 0)
    {
        if (!buffer || n < 0)
            return;
        const int cleared = (n == 0) ? count : std::min(n, count);
        for (int channel = 0; channel < CHANNELS; ++channel)
            std::memset(Channel(channel), 0, static_cast<size_t>(cleared) * sizeof(float));
    }

protected:
    float* Channel(int channel) { return buffer ? buffer.get() + static_cast<size_t>(channel) * count : nullptr; }

private:
    std::unique_ptr<float[]> buffer;
    int32_t count = 0;
};
