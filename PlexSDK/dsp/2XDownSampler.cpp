/*
 * Halves the rate in place: output i averages chain A run over input 2i+1 and chain B run over
 * input 2i, and both chains' states are saved for the next block.
 */
#include "2XDownSampler.h"

#include "2XResamplerFirCoeffs.h"

void C2XDownSampler::Reset()
{
    chainA.Reset();
    chainB.Reset();
}

void C2XDownSampler::Process(float* buffer, int count)
{
    auto a = chainA.Load(DOWNSAMPLER_AA_FILTER_COEFF);
    auto b = chainB.Load(DOWNSAMPLER_AA_FILTER_COEFF + 1);
    for (int i = 0; i < count; ++i)
    {
        // Both inputs are read before buffer[i] is written; i <= 2i.
        const float odd = a.Step(buffer[2 * i + 1]);
        const float even = b.Step(buffer[2 * i]);
        buffer[i] = (odd + even) * 0.5f;
    }
    chainA.Store(a);
    chainB.Store(b);
}
