/*
 * Sets up the gate's detectors and followers, turns settings into thresholds and sample counts,
 * and runs the block form of ComputeGainChange. ComputeGainChanges takes mean squares gathered
 * through BeginDetectorRun and turns them into levels. It then drives the hold state machine and
 * the opening and closing followers for each sample, keeping counters and follower state in locals
 * and writing them back at the end. Reset and SetSampleRate both clear the counters and leave the
 * gate open.
 */
#include "GateExpander.h"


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
    // For example, threshold -40 with hysteresis 6 closes at -46.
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
    TesselDSP::CRmsDetector<float>::PairLevels<false>(meanSquaresLeft, meanSquaresRight, DETECTOR_OFFSET_DB, changes, n);

    auto opening = openingFollower.BeginRun();
    auto closing = closingFollower.BeginRun();
    // The settings and the state machine in locals for the run.
    const bool gate = gateMode;
    // Range is a positive attenuation, so the floor is its negative.
    const float t = threshold, closeT = closeThreshold, floor = -range;
    const int32_t holdFor = holdLength;
    CMachine m{holdCounter, openCounter, gating};
    for (int k = 0; k < n; ++k)
    {
        const float d = changes[k];
        const bool closed = m.Advance(d, t, closeT, holdFor);
        // For example, in expander mode with threshold -40, level -50 and range 20, the target is
        // max(-5, -20) = -5; at level -100 it is -20.
        const float target = gate ? (closed ? floor : 0.f) : Max(closed ? (d - t) * 0.5f : 0.f, floor);
        changes[k] = closing.Process(opening.Process(target));
    }
    // Writing the state back lets the next block or per-sample call continue from here.
    holdCounter = m.hold;
    openCounter = m.open;
    gating = m.gating;
    openingFollower.EndRun(opening);
    closingFollower.EndRun(closing);
}

}  // namespace dsp
