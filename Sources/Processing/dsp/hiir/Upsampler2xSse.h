// 2x up-sampler on a polyphase IIR half-band filter: each input sample gives the two output
// samples of the interpolated signal, the first from path A0 and the second from path A1. The
// pass band has unity gain.
#pragma once

#include "TwoPathSse.h"

#include <xmmintrin.h>

namespace hiir {

template <int NC>
class Upsampler2xSse
{
public:
    static constexpr int NBR_COEFS = NC;

    // Coefficients as PolyphaseIir2Designer gives them; they are used in single precision.
    void set_coefs(const double coef_arr[NC]) { _paths.set_coefs(coef_arr); }
    void clear_buffers() { _paths.clear_buffers(); }

    void process_sample(float& out_0, float& out_1, float input)
    {
        const __m128 y = _paths.process(_mm_set1_ps(input));
        out_0 = _mm_cvtss_f32(y);
        out_1 = _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
    }

private:
    TwoPathSse<NC> _paths;
};

}  // namespace hiir
