// One 2x down-sampling stage of the oversampler: the two allpass paths of a polyphase half-band
// decimator run at the base rate on the odd and the even input samples and are averaged.
#pragma once

#include "AllpassChain.h"

class C2XDownSampler
{
public:
    void Reset();
    // In place: 2 x count input samples give count output samples at the front of buffer.
    void Process(float* buffer, int count);

private:
    CAllpassChain<4> chainA;  // coefficients 0, 2, 4, 6, on the odd input samples
    CAllpassChain<3> chainB;  // coefficients 1, 3, 5, on the even input samples
};
