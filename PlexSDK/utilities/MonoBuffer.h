// An owned block of samples for one channel.
#pragma once

#include "BlockBuffer.h"

class CMonoBuffer : public CBlockBuffer<1>
{
public:
    float* GetBuffer() { return Channel(0); }
};
