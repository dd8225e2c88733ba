#include "RackModule.h"

#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"

CRackModule::CRackModule(CBaseEffect* o) : CProcessingModule(o)
{
    ConfigureModuleClipper(clipper);
}

void CRackModule::SetGains(int inputIndex, int outputIndex)
{
    inputGain.SetGain(owner->GetParameterUnscaled(inputIndex, true, true));
    outputGain.SetGain(owner->GetParameterUnscaled(outputIndex, true, true));
}

void CRackModule::JumpToTargets()
{
    inputGain.Reset();
    outputGain.Reset();
    fade.JumpToTarget();
}

void CRackModule::LeaveChunkAndMix(float* l, const float* r, const float* gainedL, const float* gainedR, float* left,
                                   float* right, const float* fades, int n, float* meterLanes)
{
    // A float product rounds the exact product once, as the gain's product in double does.
    const __m128 gain = _mm_set1_ps(outputGain.GetCurrentGain());
    const bool clip = clipperOn;
    const auto clipping = clipper.Settings4();
    auto output = [&](__m128 x) {
        x = _mm_mul_ps(x, gain);
        return clip ? clipper.Process4(x, clipping) : x;
    };
    auto mix = [](__m128 dry, __m128 wet, __m128 fade) {
        return _mm_add_ps(dry, _mm_mul_ps(_mm_sub_ps(wet, dry), fade));
    };
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 peaksL = _mm_setzero_ps(), peaksR = _mm_setzero_ps(), peaksOutL = _mm_setzero_ps(),
           peaksOutR = _mm_setzero_ps();
    // The means for the analysis ring replace the left samples, and go to the ring after the loop,
    // which then holds no store to shared memory that would make it reload its state.
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 wetL = _mm_loadu_ps(l + k), wetR = _mm_loadu_ps(r + k);
        _mm_storeu_ps(l + k, _mm_mul_ps(_mm_add_ps(wetL, wetR), _mm_set1_ps(0.5f)));
        const __m128 outL = output(wetL), outR = output(wetR);
        const __m128 fade = _mm_loadu_ps(fades + k);
        _mm_storeu_ps(left + k, mix(_mm_loadu_ps(left + k), outL, fade));
        _mm_storeu_ps(right + k, mix(_mm_loadu_ps(right + k), outR, fade));
        __m128 s0 = _mm_loadu_ps(gainedL + k), s1 = _mm_loadu_ps(gainedR + k), s2 = outL, s3 = outR;
        // The candidate wins only when greater (PeakOf).
        peaksL = _mm_max_ps(_mm_and_ps(s0, magnitude), peaksL);
        peaksR = _mm_max_ps(_mm_and_ps(s1, magnitude), peaksR);
        peaksOutL = _mm_max_ps(_mm_and_ps(s2, magnitude), peaksOutL);
        peaksOutR = _mm_max_ps(_mm_and_ps(s3, magnitude), peaksOutR);
        // Four samples of each channel, turned into the four channels of each sample.
        _MM_TRANSPOSE4_PS(s0, s1, s2, s3);
        _mm_storeu_ps(meterLanes + 4 * k, s0);
        _mm_storeu_ps(meterLanes + 4 * k + 4, s1);
        _mm_storeu_ps(meterLanes + 4 * k + 8, s2);
        _mm_storeu_ps(meterLanes + 4 * k + 12, s3);
    }
    // The channels' maxima, lane 0 to 3 in EMeterChannel order.
    _MM_TRANSPOSE4_PS(peaksL, peaksR, peaksOutL, peaksOutR);
    __m128 peaks = _mm_max_ps(_mm_max_ps(peaksL, peaksR), _mm_max_ps(peaksOutL, peaksOutR));
    for (; k < n; ++k)
    {
        const __m128 out = output(_mm_setr_ps(l[k], r[k], 0.f, 0.f));
        l[k] = (l[k] + r[k]) * 0.5f;
        alignas(16) float wet[4];
        _mm_store_ps(wet, out);
        left[k] = left[k] + (wet[0] - left[k]) * fades[k];
        right[k] = right[k] + (wet[1] - right[k]) * fades[k];
        const __m128 lanes = _mm_movelh_ps(_mm_setr_ps(gainedL[k], gainedR[k], 0.f, 0.f), out);
        peaks = _mm_max_ps(_mm_and_ps(lanes, magnitude), peaks);
        _mm_storeu_ps(meterLanes + 4 * k, lanes);
    }
    alignas(16) float peakLanes[4];
    _mm_store_ps(peakLanes, peaks);
    for (int ch = 0; ch < kMeterChannels; ++ch)
        StorePeak(ch, peakLanes[ch]);
    analysis.Push(l, n);
}
