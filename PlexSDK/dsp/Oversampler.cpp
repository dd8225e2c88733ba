/*
 * Builds the stage cascade and runs blocks through it. SetOversampling rounds the factor down to a
 * power of two and makes fresh stages, one per doubling and channel. SetBlockSize sizes three
 * buffers of block size times factor. Upsample doubles copies of the input stage by stage through
 * the scratch buffer, and Downsample halves the caller's arrays stage by stage in place.
 */
#include "Oversampler.h"

#include <cmath>
#include <cstring>

#include "PlexSDK/utilities/DspUtils.h"

COversampler::COversampler()
{
    SetOversampling(4);
}

void COversampler::SetOversampling(int newFactor)
{
    if (newFactor <= 0)
        newFactor = 1;
    if (newFactor == factor)
        return;
    // The count is truncated, so a factor of 6 gives 2 stages, and factor becomes 1 << 2 = 4; a
    // factor of 1 gives 0 stages, and blocks pass through unchanged.
    stageCount = static_cast<int>(logf(static_cast<float>(newFactor)) * LOG2R);
    factor = 1 << stageCount;
    leftUp.assign(static_cast<size_t>(stageCount), C2XUpSampler());
    rightUp.assign(static_cast<size_t>(stageCount), C2XUpSampler());
    leftDown.assign(static_cast<size_t>(stageCount), C2XDownSampler());
    rightDown.assign(static_cast<size_t>(stageCount), C2XDownSampler());
    // blockSize starts at -1, so the constructor's call only builds stages; the buffers wait for
    // SetBlockSize.
    if (blockSize >= 0)
        AllocateBuffers();
    Reset();
}

void COversampler::SetBlockSize(int n)
{
    if (n == blockSize || factor <= 0)
        return;
    blockSize = n;
    AllocateBuffers();
}

void COversampler::AllocateBuffers()
{
    leftBuffer.reset();
    rightBuffer.reset();
    scratchBuffer.reset();
    if (blockSize <= 0)
        return;
    const size_t size = static_cast<size_t>(blockSize) * static_cast<size_t>(factor);
    leftBuffer.reset(new float[size]);
    rightBuffer.reset(new float[size]);
    scratchBuffer.reset(new float[size]);
}

void COversampler::Reset()
{
    for (C2XUpSampler& stage : leftUp)
        stage.Reset();
    for (C2XUpSampler& stage : rightUp)
        stage.Reset();
    for (C2XDownSampler& stage : leftDown)
        stage.Reset();
    for (C2XDownSampler& stage : rightDown)
        stage.Reset();
}

void COversampler::Upsample(float* left, float* right, float** outLeft, float** outRight, int count)
{
    if (!leftBuffer || !rightBuffer || !scratchBuffer || blockSize <= 0 || count < 0 || count > blockSize ||
        factor <= 0)
        return;
    float* scratch = scratchBuffer.get();
    std::memcpy(leftBuffer.get(), left, static_cast<size_t>(count) * sizeof(float));
    std::memcpy(rightBuffer.get(), right, static_cast<size_t>(count) * sizeof(float));
    for (int stage = 0; stage < stageCount; ++stage)
    {
        leftUp[static_cast<size_t>(stage)].Process(leftBuffer.get(), scratch, count);
        // A stage cannot write over its own input, so it writes 2 x count samples to scratch, and
        // they are copied back for the next stage to read. After the last stage the buffer holds
        // count x factor samples, which fits while count stays within the block size.
        std::memcpy(leftBuffer.get(), scratch, 2 * static_cast<size_t>(count) * sizeof(float));
        rightUp[static_cast<size_t>(stage)].Process(rightBuffer.get(), scratch, count);
        std::memcpy(rightBuffer.get(), scratch, 2 * static_cast<size_t>(count) * sizeof(float));
        count *= 2;
    }
    if (outLeft)
        *outLeft = leftBuffer.get();
    if (outRight)
        *outRight = rightBuffer.get();
}

void COversampler::Downsample(float* left, float* right, int count)
{
    // The arrays hold count x factor samples, as many as the buffers Upsample hands out only
    // while count is within the block size.
    if (blockSize <= 0 || factor <= 0 || count < 0 || count > blockSize)
        return;
    // With factor 4 and count 16, the arrays hold 64 samples; the first stage leaves 32 and the
    // second leaves 16 at the front.
    count *= factor;
    for (int stage = 0; stage < stageCount; ++stage)
    {
        count /= 2;
        leftDown[static_cast<size_t>(stage)].Process(left, count);
        rightDown[static_cast<size_t>(stage)].Process(right, count);
    }
}
