// Block oversampler by a power of two, from cascaded 2x up- and down-sampling stages per
// channel. The owner sets the block size, up-samples each block, processes count x factor
// samples and down-samples the result. Allocates only in SetOversampling and SetBlockSize.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "2XDownSampler.h"
#include "2XUpSampler.h"

class COversampler
{
public:
    COversampler();
    COversampler(const COversampler&) = delete;
    COversampler& operator=(const COversampler&) = delete;

    // A factor of 0 or less counts as 1; other factors fall to a power of two (3 gives 2).
    void SetOversampling(int factor);
    // The most base-rate samples one call takes.
    void SetBlockSize(int n);
    void Reset();

    // count base-rate samples per channel (at most the block size) give count x factor samples in
    // the oversampler's own buffers, handed out through outLeft and outRight until the next call.
    void Upsample(float* left, float* right, float** outLeft, float** outRight, int count);
    // In place: count x factor samples of each array give count samples at its front; count at
    // most the block size.
    void Downsample(float* left, float* right, int count);

    int GetOversampling() const { return factor; }
    int GetStageCount() const { return stageCount; }

private:
    void AllocateBuffers();

    std::vector<C2XUpSampler> leftUp;
    std::vector<C2XUpSampler> rightUp;
    std::vector<C2XDownSampler> leftDown;
    std::vector<C2XDownSampler> rightDown;
    int32_t factor = -1;
    int32_t stageCount = -1;
    int32_t blockSize = -1;
    // block size x factor floats each, not initialised
    std::unique_ptr<float[]> leftBuffer;
    std::unique_ptr<float[]> rightBuffer;
    std::unique_ptr<float[]> scratchBuffer;
};
