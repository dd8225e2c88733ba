/*
 * Provides the setters and the block forms of the bus compressor's per-sample stages.
 * ComputeTargets turns side-chain pairs into floored static reductions, four lanes at a time with
 * SSE2 plus a scalar tail. GainsOf converts smoothed reductions into linear gains the same way.
 * Follow sits between those two stages in ProcessStereo and has no block form here. Curve() is
 * copied once per ComputeTargets call, so a setting changed during a block applies from the next
 * call.
 */
#include "BusCompressor.h"

#include <emmintrin.h>

#include "TesselDSP/Core/UtilX4.h"

namespace dsp {

namespace {

// The SSE2 forms below repeat the scalar operations lane by lane, in the same order and
// precision, with each branch replaced by a select of values computed on both sides; the results
// are therefore the scalar ones bit for bit.

using TesselDSP::FastLog2x4;
using TesselDSP::FastPow2x4;
using TesselDSP::Select;

// Two double pairs narrowed into one float quad (low pair first).
__m128 Narrow(__m128d low, __m128d high)
{
    // Each _mm_cvtpd_ps fills only the low two floats; movelh joins those halves.
    return _mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high));
}

}  // namespace

void CBusCompressor::ComputeTargets(const float* sideLeft, const float* sideRight, float* targets, int n) const
{
    const CCurve curve = Curve();
    // Clearing the sign bit gives |x| in each lane, as fabsf does.
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128d zero = _mm_setzero_pd();
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        // DetectLevel: the magnitudes' sum in double, its FastLog2 in float, dB in double.
        const __m128 l = _mm_and_ps(_mm_loadu_ps(sideLeft + k), magnitude);
        const __m128 r = _mm_and_ps(_mm_loadu_ps(sideRight + k), magnitude);
        // The values are widened to double before adding, as in the scalar sum; the upper two
        // lanes are reached through movehl.
        const __m128d sumLow = _mm_add_pd(_mm_cvtps_pd(l), _mm_cvtps_pd(r));
        const __m128d sumHigh = _mm_add_pd(_mm_cvtps_pd(_mm_movehl_ps(l, l)), _mm_cvtps_pd(_mm_movehl_ps(r, r)));
        // Each 64-bit compare mask is all ones or all zeros, so taking elements 0 and 2 yields one
        // 32-bit mask per float lane.
        const __m128 silent = _mm_shuffle_ps(_mm_castpd_ps(_mm_cmple_pd(sumLow, zero)),
                                             _mm_castpd_ps(_mm_cmple_pd(sumHigh, zero)), _MM_SHUFFLE(2, 0, 2, 0));
        // Silent lanes still pass through FastLog2; the Select below discards their result in
        // favour of SILENCE_DB.
        const __m128 log2 = FastLog2x4(Narrow(sumLow, sumHigh));
        const __m128d dbPerOctave = _mm_set1_pd(DB_PER_OCTAVE);
        const __m128d six = _mm_set1_pd(6.0);
        // For example, a sum of 2 gives log2 of 1 and a level of about 0.02 dB, while a sum of 1
        // gives -6 dB.
        const __m128d levelLow = _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(log2), dbPerOctave), six);
        const __m128d levelHigh = _mm_sub_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(log2, log2)), dbPerOctave), six);
        const __m128 level = Select(silent, _mm_set1_ps(SILENCE_DB), Narrow(levelLow, levelHigh));

        // CCurve::Floored.
        const __m128 bottom = _mm_set1_ps(curve.kneeBottom);
        // At or below kneeBottom the reduction is 0 through the and-mask, inside the knee it is d²
        // × kneeSlope, and above kneeTop it is (threshold - level) × slope.
        const __m128 d = _mm_sub_ps(bottom, level);
        const __m128 inKnee = _mm_mul_ps(_mm_mul_ps(d, d), _mm_set1_ps(curve.kneeSlope));
        const __m128 above = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(curve.threshold), level), _mm_set1_ps(curve.slope));
        __m128 reduction = _mm_and_ps(_mm_cmpgt_ps(level, bottom), inKnee);
        reduction = Select(_mm_cmpgt_ps(level, _mm_set1_ps(curve.kneeTop)), above, reduction);
        const __m128 range = _mm_set1_ps(curve.range);
        // The floor applies where range exceeds the reduction or the reduction is NaN; for
        // example, with range -20 a reduction of -30 becomes -20.
        const __m128 floor = _mm_or_ps(_mm_cmpgt_ps(range, reduction), _mm_cmpunord_ps(reduction, reduction));
        _mm_storeu_ps(targets + k, Select(floor, range, reduction));
    }
    // This handles the remainder; for n = 10, eight samples go through SSE2 and two go through
    // here.
    for (; k < n; ++k)
        targets[k] = curve.Floored(DetectLevel(sideLeft[k], sideRight[k]));
}

void CBusCompressor::GainsOf(const float* h, float* gains, int n)
{
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 x = _mm_loadu_ps(h + k);
        // Outside 0..120 dB (never from the followers) the scalar form answers.
        const __m128 inside = _mm_and_ps(_mm_cmpge_ps(x, _mm_setzero_ps()), _mm_cmplt_ps(x, _mm_set1_ps(-TesselDSP::GAIN_FLOOR_DB)));
        // If any lane is out of range, the whole quad goes to scalar GainOf, and the continue
        // skips the vector store.
        if (_mm_movemask_ps(inside) != 0xF)
        {
            for (int i = k; i < k + 4; ++i)
                gains[i] = GainOf(h[i]);
            continue;
        }
        // This forms the same product and FastPow2 as GainOf, four lanes at once.
        _mm_storeu_ps(gains + k, FastPow2x4(_mm_mul_ps(x, _mm_set1_ps(-static_cast<float>(TesselDSP::DB_TO_LOG2)))));
    }
    for (; k < n; ++k)
        gains[k] = GainOf(h[k]);
}

CBusCompressor::CBusCompressor(float rate)
    : manualFollower(rate), fastFollower(rate), slowFollower(rate), sampleRate(rate)
{
    // Only the automatic followers get fixed release times; the manual release comes from
    // SetRelease.
    fastFollower.SetRelease(FAST_RELEASE_MS);
    slowFollower.SetRelease(SLOW_RELEASE_MS);
    // Every follower starts at 0 dB of reduction.
    Reset();
}

void CBusCompressor::Reset()
{
    manualFollower.SetState(0.f);
    fastFollower.SetState(0.f);
    slowFollower.SetState(0.f);
}

void CBusCompressor::SetSampleRate(float rate)
{
    sampleRate = rate;
    manualFollower.SetSampleRate(rate);
    fastFollower.SetSampleRate(rate);
    slowFollower.SetSampleRate(rate);
}

void CBusCompressor::SetThreshold(float dB)
{
    settings.threshold = dB;
    settings.UpdateThresholds();
}

void CBusCompressor::SetRatio(float ratio)
{
    // For example, a ratio of 4 gives a slope of 0.75 and a ratio of 1 gives 0.
    settings.slope = 1.f - 1.f / ratio;
}

void CBusCompressor::SetKnee(float dB)
{
    settings.SetKnee(dB);
}

void CBusCompressor::SetRange(float dB)
{
    range = dB;
}

void CBusCompressor::SetAttack(float ms)
{
    manualFollower.SetAttack(ms);
    fastFollower.SetAttack(ms);
    // For example, a 10 ms attack gives the slow follower 150 ms.
    slowFollower.SetAttack(SLOW_ATTACK_FACTOR * ms);
}

void CBusCompressor::SetRelease(float ms)
{
    // Zero and negative values keep the manual time; only exactly BUS_AUTO_RELEASE turns automatic
    // release on, and any other value turns it off.
    if (ms > 0.f)
        manualFollower.SetRelease(ms);
    autoRelease = ms == BUS_AUTO_RELEASE;
}

}  // namespace dsp
