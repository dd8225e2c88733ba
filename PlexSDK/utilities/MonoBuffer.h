// An owned block of samples for one channel. The contents are not cleared on allocation.
#pragma once

#include <cstdint>
#include <memory>

class CMonoBuffer
{
public:
    // Allocates when n is not 0 and differs from the current count.
    void SetSamplesCount(int n);
    void SetupBuffer();
    void ReleaseBuffer() { buffer.reset(); }
    // Zeroes the first n samples, all of them when n is 0 (at most the count).
    void Clear(int n = 0);

    float* GetBuffer() { return buffer.get(); }

private:
    std::unique_ptr<float[]> buffer;
    int32_t count = 0;
};
