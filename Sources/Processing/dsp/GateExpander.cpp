#include "GateExpander.h"

#include <emmintrin.h>

#include "TesselDSP/Core/UtilX4.h"

namespace dsp {

namespace {
constexpr float DETECTOR_WINDOW_MS = 5.f;
}  // namespace

CGateExpander::CGateExpander(float rate)
    : openingFollower(rate), closingFollower(rate), leftDetector(rate), rightDetector(rate), sampleRate(rate)
{
    leftDetector.SetWindow(DETECTOR_WINDOW_MS);
    rightDetector.SetWindow(DETECTOR_WINDOW_MS);
    Reset();
}

void CGateExpander::Reset()
{
    openingFollower.SetState(0.f);
    closingFollower.SetState(0.f);
    leftDetector.Reset();
    rightDetector.Reset();
    holdCounter = 0;
    openCounter = 0;
    gating = false;
}

void CGateExpander::SetSampleRate(float rate)
{
    sampleRate = rate;
    openingFollower.SetSampleRate(rate);
    closingFollower.SetSampleRate(rate);
    leftDetector.SetSampleRate(rate);
    rightDetector.SetSampleRate(rate);
    holdCounter = 0;
    openCounter = 0;
    gating = false;
}

void CGateExpander::SetThreshold(float dB)
{
    threshold = dB;
    UpdateLowerThreshold();
}

void CGateExpander::SetHysteresis(float dB)
{
    hysteresis = dB;
    UpdateLowerThreshold();
}

void CGateExpander::UpdateLowerThreshold()
{
    closeThreshold = threshold - hysteresis;
}

void CGateExpander::SetGate(bool gate)
{
    gateMode = gate;
}

void CGateExpander::SetRange(float dB)
{
    range = dB;
}

void CGateExpander::SetAttack(float ms)
{
    openingFollower.SetAttack(ms);
}

void CGateExpander::SetRelease(float ms)
{
    closingFollower.SetRelease(ms);
}

void CGateExpander::SetHold(float ms)
{
    // Truncated toward zero; a length outside the counter's range (or NaN) is held inside it.
    const float samples = ms * sampleRate * 0.001f;
    if (!(samples > 0.f))
        holdLength = 0;
    else if (samples >= 2147483648.f)
        holdLength = std::numeric_limits<int32_t>::max();
    else
        holdLength = static_cast<int32_t>(samples);
}

void CGateExpander::ComputeGainChanges(const float* meanSquaresLeft, const float* meanSquaresRight, float* changes,
                                       int n)
{
    using TesselDSP::CRmsDetector;
    // The detection level (the quieter channel) into changes first; groups with a NaN take the
    // scalar form, which alone ignores a NaN operand as Min does.
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const __m128 ml = _mm_loadu_ps(meanSquaresLeft + k);
        const __m128 mr = _mm_loadu_ps(meanSquaresRight + k);
        if (_mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(ml, ml), _mm_cmpunord_ps(mr, mr))) != 0)
            break;
        const __m128 offset = _mm_set1_ps(DETECTOR_OFFSET_DB);
        const __m128 dl = _mm_add_ps(CRmsDetector<float>::LevelOf4(ml), offset);
        const __m128 dr = _mm_add_ps(CRmsDetector<float>::LevelOf4(mr), offset);
        _mm_storeu_ps(changes + k, TesselDSP::Select(_mm_cmplt_ps(dr, dl), dr, dl));
    }
    for (; k < n; ++k)
        changes[k] = Min(CRmsDetector<float>::LevelOf(meanSquaresLeft[k]) + DETECTOR_OFFSET_DB,
                         CRmsDetector<float>::LevelOf(meanSquaresRight[k]) + DETECTOR_OFFSET_DB);

    auto opening = openingFollower.BeginRun();
    auto closing = closingFollower.BeginRun();
    const bool gate = gateMode;
    for (k = 0; k < n; ++k)
    {
        const float d = changes[k];
        const float target = gate ? ComputeGateGainReduction(d) : ComputeExpanderGainReduction(d);
        changes[k] = closing.Process(opening.Process(target));
    }
    openingFollower.EndRun(opening);
    closingFollower.EndRun(closing);
}

}  // namespace dsp
