// An owned block of samples for two channels: the left channel, then the right one.
#pragma once

#include "BlockBuffer.h"

class CStereoBuffer : public CBlockBuffer<2>
{
public:
    float* GetLeftBuffer() { return Channel(0); }
    float* GetRightBuffer() { return Channel(1); }
};
