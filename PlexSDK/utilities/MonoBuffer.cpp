/*
 * Reallocates the one-channel block when the sample count changes to a nonzero value.
 */
#include "MonoBuffer.h"

#include "BlockBuffer.h"

void CMonoBuffer::SetSamplesCount(int n)
{
    if (n == 0 || n == count)
        return;
    count = n;
    SetupBuffer();
}

void CMonoBuffer::SetupBuffer()
{
    BlockBuffer::Allocate(buffer, count, 1);
}

void CMonoBuffer::Clear(int n)
{
    BlockBuffer::Clear(buffer.get(), count, n);
}
