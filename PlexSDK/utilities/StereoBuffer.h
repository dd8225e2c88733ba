// An owned block of samples for two channels in one allocation: the left channel, then the right
// one right behind it. The contents are not cleared on allocation.
#pragma once

#include <cstdint>
#include <memory>

class CStereoBuffer
{
public:
    // Allocates when n is not 0 and differs from the current count.
    void SetSamplesCount(int n);
    void SetupBuffer();
    void ReleaseBuffer() { buffer.reset(); }
    // Zeroes the first n samples of each channel, all of them when n is 0 (at most the count).
    void Clear(int n = 0);

    float* GetLeftBuffer() { return buffer.get(); }
    float* GetRightBuffer() { return buffer ? buffer.get() + count : nullptr; }

private:
    std::unique_ptr<float[]> buffer;
    int32_t count = 0;
};
