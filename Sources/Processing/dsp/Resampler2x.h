// Sample-by-sample 2x up- and down-sampling through polyphase IIR half-band filters designed for
// 80 dB of stop band rejection with a transition band of 0.05 of the higher rate: flat to 0.225,
// -3 dB at 0.25 and at least 80 dB down from 0.275 of the higher rate.
#pragma once

#include "Sources/Processing/dsp/hiir/Downsampler2xSse.h"
#include "Sources/Processing/dsp/hiir/Upsampler2xSse.h"

namespace dsp {

class CResampler2x
{
public:
    static constexpr int NBR_COEFS = 6;

    CResampler2x();

    void Reset();

    // One sample at the base rate gives two at twice the rate, in time order.
    void Upsample(const float& input, float& out0, float& out1) { upsampler.process_sample(out0, out1, input); }

    // Two consecutive samples at twice the rate give one at the base rate.
    void Downsample(const float& in0, const float& in1, float& output)
    {
        const float in[2] = {in0, in1};
        output = downsampler.process_sample(in);
    }

private:
    hiir::Downsampler2xSse<NBR_COEFS> downsampler;
    hiir::Upsampler2xSse<NBR_COEFS> upsampler;
};

}  // namespace dsp
