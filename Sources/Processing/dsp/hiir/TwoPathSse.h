// The two allpass paths of a polyphase half-band filter side by side in one SSE register, at
// the lower of the two rates: lane 0 runs A0 (coefficients 0, 2, 4...), lane 1 runs A1
// (coefficients 1, 3, 5...); lanes 2 and 3 stay zero. Each section is
// y = (x - y_prev) * a + x_prev, so a section's previous output is the next one's previous input.
#pragma once

#include <xmmintrin.h>

namespace hiir {

template <int NC>
class TwoPathSse
{
    static_assert(NC > 0 && NC % 2 == 0, "both paths take the same number of sections");

public:
    static constexpr int NBR_COEFS = NC;

    void set_coefs(const double coef_arr[NC])
    {
        for (int stage = 0; stage < NBR_STAGES; ++stage)
            _coef[stage] = _mm_setr_ps(static_cast<float>(coef_arr[2 * stage]),
                                       static_cast<float>(coef_arr[2 * stage + 1]), 0.f, 0.f);
    }

    void clear_buffers()
    {
        for (__m128& mem : _mem)
            mem = _mm_setzero_ps();
    }

    // One sample into each path (lanes 0 and 1), one out of each.
    __m128 process(__m128 x)
    {
        for (int stage = 0; stage < NBR_STAGES; ++stage)
        {
            const __m128 y = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(x, _mem[stage + 1]), _coef[stage]), _mem[stage]);
            _mem[stage] = x;
            x = y;
        }
        _mem[NBR_STAGES] = x;
        return x;
    }

private:
    static constexpr int NBR_STAGES = NC / 2;

    __m128 _coef[NBR_STAGES] = {};
    __m128 _mem[NBR_STAGES + 1] = {};  // the input of each stage, then the last output
};

}  // namespace hiir
