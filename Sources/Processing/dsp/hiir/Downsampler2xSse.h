// 2x down-sampler on a polyphase IIR half-band filter: two consecutive input samples give one
// output sample, path A0 taking the later and path A1 the earlier, averaged. The pass band has
// unity gain.
#pragma once

#include "TwoPathSse.h"

#include <xmmintrin.h>

namespace hiir {

template <int NC>
class Downsampler2xSse
{
public:
    static constexpr int NBR_COEFS = NC;

    // Coefficients as PolyphaseIir2Designer gives them; they are used in single precision.
    void set_coefs(const double coef_arr[NC]) { _paths.set_coefs(coef_arr); }
    void clear_buffers() { _paths.clear_buffers(); }

    float process_sample(const float in_ptr[2])
    {
        const __m128 y = _paths.process(_mm_setr_ps(in_ptr[1], in_ptr[0], 0.f, 0.f));
        const __m128 sum = _mm_add_ss(y, _mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_mul_ss(sum, _mm_set_ss(0.5f)));
    }

private:
    TwoPathSse<NC> _paths;
};

}  // namespace hiir
