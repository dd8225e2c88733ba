/*
 * Holds the parts shared by the rack modules. The constructor configures the clipper, SetGains
 * reads the input and output gain controls unscaled, and JumpToTargets lands both gains and the
 * fade on their targets. LeaveChunkAndMix ends a sub-block. For each sample it applies the output
 * gain and, when on, the clipper, then crossfades the result into the dry buffers by the fade. It
 * also writes four meter lanes, optionally steps the mean squares, tracks each channel's peak, and
 * replaces l with the mid signal that goes to the analysis ring. It takes eight samples at a time
 * with AVX, then four, then one.
 */
#include "RackModule.h"

#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"
#include "TesselDSP/Core/WideSection.h"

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

namespace {

using TClipSettings = TesselDSP::CVariableSoftnessClipper<float>::CSettings4;

// LeaveChunkAndMix's loop eight samples at a time, where the processor has AVX: the same
// operations on each sample. Answers how many samples it took; peaks gets each channel's running
// maxima in four lanes.
TESSEL_AVX int OutputPassAvx(float* l, const float* r, const float* gainedL, const float* gainedR, float* left,
                             float* right, const float* fades, int n, float* meterLanes,
                             TesselDSP::CMeanSquares4* steps, float gain, bool clip, const TClipSettings& clipping,
                             __m128 (&peaks)[4])
{
    // The loop works on a local copy that is written back once at the end; without steps the mean
    // squares are skipped.
    TesselDSP::CMeanSquares4 run = steps ? *steps : TesselDSP::CMeanSquares4{};
    const __m256 g = _mm256_set1_ps(gain), half = _mm256_set1_ps(0.5f);
    // ANDing with this mask clears the sign bit, which gives each sample's magnitude.
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    __m256 channelPeaks[4] = {_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps()};
    int k = 0;
    // Only whole groups of eight are taken here; for example, n = 21 answers 16, and the caller
    // finishes with one group of four and one single sample.
    for (; k + 8 <= n; k += 8)
    {
        const __m256 wetL = _mm256_loadu_ps(l + k), wetR = _mm256_loadu_ps(r + k);
        // l now holds (left + right) / 2, while wetL and wetR stay in registers for the output.
        _mm256_storeu_ps(l + k, _mm256_mul_ps(_mm256_add_ps(wetL, wetR), half));
        __m256 outL = _mm256_mul_ps(wetL, g), outR = _mm256_mul_ps(wetR, g);
        if (clip)
        {
            outL = TesselDSP::CVariableSoftnessClipper<float>::Process8(outL, clipping);
            outR = TesselDSP::CVariableSoftnessClipper<float>::Process8(outR, clipping);
        }
        const __m256 fade = _mm256_loadu_ps(fades + k);
        const __m256 dryL = _mm256_loadu_ps(left + k), dryR = _mm256_loadu_ps(right + k);
        // The mix is dry + (out - dry) * fade, so a fade of 0 keeps the dry sample and 1 gives the
        // output.
        _mm256_storeu_ps(left + k, _mm256_add_ps(dryL, _mm256_mul_ps(_mm256_sub_ps(outL, dryL), fade)));
        _mm256_storeu_ps(right + k, _mm256_add_ps(dryR, _mm256_mul_ps(_mm256_sub_ps(outR, dryR), fade)));
        const __m256 s[4] = {_mm256_loadu_ps(gainedL + k), _mm256_loadu_ps(gainedR + k), outL, outR};
        for (int ch = 0; ch < 4; ++ch)
            channelPeaks[ch] = _mm256_max_ps(_mm256_and_ps(s[ch], magnitude), channelPeaks[ch]);
        // The four channels of samples 0 | 4, 1 | 5, 2 | 6 and 3 | 7, then in sample order.
        const __m256 t0 = _mm256_unpacklo_ps(s[0], s[1]), t1 = _mm256_unpackhi_ps(s[0], s[1]);
        const __m256 t2 = _mm256_unpacklo_ps(s[2], s[3]), t3 = _mm256_unpackhi_ps(s[2], s[3]);
        const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
        const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
        // Each sample takes four floats, so the eight samples fill 32 floats starting at 4 * k.
        float* const lanes = meterLanes + 4 * k;
        // 0x20 joins the low halves (samples 0 to 3) and 0x31 the high halves (samples 4 to 7), so
        // the four stores hold samples 0-1, 2-3, 4-5 and 6-7.
        _mm256_storeu_ps(lanes, _mm256_permute2f128_ps(u0, u1, 0x20));
        _mm256_storeu_ps(lanes + 8, _mm256_permute2f128_ps(u2, u3, 0x20));
        _mm256_storeu_ps(lanes + 16, _mm256_permute2f128_ps(u0, u1, 0x31));
        _mm256_storeu_ps(lanes + 24, _mm256_permute2f128_ps(u2, u3, 0x31));
        if (steps)
            run.Steps(lanes, 8);
    }
    if (steps)
        *steps = run;
    // Folds the two halves together, so the caller's four-lane maxima continue from these.
    for (int ch = 0; ch < 4; ++ch)
        peaks[ch] = _mm_max_ps(_mm256_castps256_ps128(channelPeaks[ch]), _mm256_extractf128_ps(channelPeaks[ch], 1));
    return k;
}

}  // namespace

void CRackModule::LeaveChunkAndMix(float* l, const float* r, const float* gainedL, const float* gainedR, float* left,
                                   float* right, const float* fades, int n, float* meterLanes,
                                   TesselDSP::CMeanSquares4* steps)
{
    // A float product rounds the exact product once, as the gain's product in double does.
    const float g = outputGain.GetCurrentGain();
    const __m128 gain = _mm_set1_ps(g);
    // The clipper switch and settings are read into locals once, so the lambdas and loops use the
    // same values for the whole chunk.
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
    // The means for the analysis ring replace the left samples, and go to the ring after the loop,
    // which then holds no store to shared memory that would make it reload its state.
    __m128 channelPeaks[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
    // Without AVX, k starts at 0 and the four-sample loop takes the whole chunk; with AVX,
    // channelPeaks arrives already holding the AVX maxima.
    int k = TesselDSP::HasAvx() ? OutputPassAvx(l, r, gainedL, gainedR, left, right, fades, n, meterLanes, steps,
                                                g, clip, clipping, channelPeaks)
                                : 0;
    // The run is reloaded after OutputPassAvx wrote it back, so the steps continue in sample
    // order.
    TesselDSP::CMeanSquares4 run = steps ? *steps : TesselDSP::CMeanSquares4{};
    __m128 peaksL = channelPeaks[0], peaksR = channelPeaks[1], peaksOutL = channelPeaks[2],
           peaksOutR = channelPeaks[3];
    for (; k + 4 <= n; k += 4)
    {
        const __m128 wetL = _mm_loadu_ps(l + k), wetR = _mm_loadu_ps(r + k);
        _mm_storeu_ps(l + k, _mm_mul_ps(_mm_add_ps(wetL, wetR), _mm_set1_ps(0.5f)));
        const __m128 outL = output(wetL), outR = output(wetR);
        const __m128 fade = _mm_loadu_ps(fades + k);
        _mm_storeu_ps(left + k, mix(_mm_loadu_ps(left + k), outL, fade));
        _mm_storeu_ps(right + k, mix(_mm_loadu_ps(right + k), outR, fade));
        // The lanes go in the order gained left, gained right, output left, output right.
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
        if (steps)
            run.Steps(meterLanes + 4 * k, 4);
    }
    // The channels' maxima, lane 0 to 3 in EMeterChannel order.
    _MM_TRANSPOSE4_PS(peaksL, peaksR, peaksOutL, peaksOutR);
    // After the transpose each register holds one lane of all four channels, so these maxima give
    // each channel's overall peak in its own lane.
    __m128 peaks = _mm_max_ps(_mm_max_ps(peaksL, peaksR), _mm_max_ps(peaksOutL, peaksOutR));
    // Handles the last n % 4 samples; lanes 2 and 3 of the vector carry zeros and are not used.
    for (; k < n; ++k)
    {
        const __m128 out = output(_mm_setr_ps(l[k], r[k], 0.f, 0.f));
        l[k] = (l[k] + r[k]) * 0.5f;
        alignas(16) float wet[4];
        _mm_store_ps(wet, out);
        left[k] = left[k] + (wet[0] - left[k]) * fades[k];
        right[k] = right[k] + (wet[1] - right[k]) * fades[k];
        // The low half holds the gained input and the high half the two outputs, the same
        // four-lane layout as the vector loops.
        const __m128 lanes = _mm_movelh_ps(_mm_setr_ps(gainedL[k], gainedR[k], 0.f, 0.f), out);
        peaks = _mm_max_ps(_mm_and_ps(lanes, magnitude), peaks);
        _mm_storeu_ps(meterLanes + 4 * k, lanes);
        if (steps)
            run.Step(lanes);
    }
    if (steps)
        *steps = run;
    alignas(16) float peakLanes[4];
    _mm_store_ps(peakLanes, peaks);
    for (int ch = 0; ch < kMeterChannels; ++ch)
        StorePeak(ch, peakLanes[ch]);
    // All n mid samples reach the ring here, including those from the AVX and four-sample loops.
    analysis.Push(l, n);
}
