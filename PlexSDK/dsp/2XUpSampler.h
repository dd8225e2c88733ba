// One 2x up-sampling stage of the oversampler: a polyphase half-band interpolator whose two
// allpass paths run at the base rate on the same input and are interleaved.
#pragma once

#include "AllpassChain.h"

class C2XUpSampler
{
public:
    void Reset();
    // count input samples give 2 x count output samples; output must not overlap input.
    void Process(float* input, float* output, int count);

private:
    CAllpassChain<4> chainA;  // coefficients 0, 2, 4, 6: the even output samples
    CAllpassChain<3> chainB;  // coefficients 1, 3, 5: the odd output samples
};
