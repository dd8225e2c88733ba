/*
 * Doubles the rate: each input sample drives both chains, with A filling output 2i and B output
 * 2i+1, and the chain states carry over between calls.
 */
#include "2XUpSampler.h"

#include "2XResamplerFirCoeffs.h"

void C2XUpSampler::Reset()
{
    chainA.Reset();
    chainB.Reset();
}

void C2XUpSampler::Process(float* input, float* output, int count)
{
    auto a = chainA.Load(UPSAMPLER_AA_FILTER_COEFF);
    auto b = chainB.Load(UPSAMPLER_AA_FILTER_COEFF + 1);
    for (int i = 0; i < count; ++i)
    {
        const float x = input[i];
        output[2 * i] = a.Step(x);
        output[2 * i + 1] = b.Step(x);
    }
    chainA.Store(a);
    chainB.Store(b);
}
