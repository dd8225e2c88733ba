/*
 * Reallocates the two-channel block when the sample count changes to a nonzero value, and clears
 * both channels.
 */
#include "StereoBuffer.h"

#include "BlockBuffer.h"

void CStereoBuffer::SetSamplesCount(int n)
{
    if (n == 0 || n == count)
        return;
    count = n;
    SetupBuffer();
}

void CStereoBuffer::SetupBuffer()
{
    BlockBuffer::Allocate(buffer, count, 2);
}

void CStereoBuffer::Clear(int n)
{
    BlockBuffer::Clear(GetLeftBuffer(), count, n);
    BlockBuffer::Clear(GetRightBuffer(), count, n);
}
