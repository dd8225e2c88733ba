// What the mono and stereo sample blocks share: allocation of channels x count floats and
// clearing the front of each channel.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

namespace BlockBuffer {

inline void Allocate(std::unique_ptr<float[]>& buffer, int count, int channels)
{
    buffer.reset();
    // A negative count is no size; a zero count holds nothing.
    if (count > 0)
        buffer.reset(new float[static_cast<size_t>(count) * static_cast<size_t>(channels)]);
}

inline void Clear(float* channel, int count, int n)
{
    if (!channel || n < 0)
        return;
    const int cleared = (n == 0) ? count : std::min(n, count);
    std::memset(channel, 0, static_cast<size_t>(cleared) * sizeof(float));
}

}  // namespace BlockBuffer
