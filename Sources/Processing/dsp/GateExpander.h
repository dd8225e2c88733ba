// Stereo-linked downward gate or 1:1.5 expander: RMS side chain (the quieter channel decides),
// open threshold with a lower close threshold, hold, range, a linear opening ramp and a one-pole
// closing release. Levels in dB, times in ms.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Core/RmsDetector.h"
#include "TesselDSP/Core/Util.h"

namespace dsp {

class CGateExpander
{
public:
    explicit CGateExpander(float sampleRate);

    void Reset();
    void SetSampleRate(float rate);
    void SetThreshold(float dB);
    void SetHysteresis(float dB);
    void UpdateLowerThreshold();
    void SetGate(bool gate);
    void SetRange(float dB);
    void SetAttack(float ms);
    void SetRelease(float ms);
    void SetHold(float ms);

    // Advances the hold state machine by one sample; answers whether the gate is closed.
    bool IsGating(float level)
    {
        CMachine m{holdCounter, openCounter, gating};
        const bool result = m.Advance(level, threshold, closeThreshold, holdLength);
        holdCounter = m.hold;
        openCounter = m.open;
        gating = m.gating;
        return result;
    }

    float ComputeGateGainReduction(float level) { return IsGating(level) ? -range : 0.f; }

    float ComputeExpanderGainReduction(float level)
    {
        const float e = IsGating(level) ? (level - threshold) * 0.5f : 0.f;
        return Max(e, -range);
    }

    // Static output level for an input level, without hysteresis, hold or timing.
    float GetTransferFunction(float level) const
    {
        if (level >= threshold)
            return level;
        if (gateMode)
            return level - range;
        return level + std::fmax(-range, (level - threshold) * 0.5f);
    }

    // Gates the pair in place from the side chain; answers the applied gain in dB (0 or less).
    float ProcessStereo(float& left, float& right, float sideLeft, float sideRight)
    {
        const float c = ComputeGainChange(sideLeft, sideRight);
        const float g = TesselDSP::DbToGain(c);
        left *= g;
        right *= g;
        return c;
    }
    float ProcessStereo(float& left, float& right) { return ProcessStereo(left, right, left, right); }

    // The part of ProcessStereo that carries state from sample to sample, for callers that run a
    // block stage by stage: detector, state machine and followers; answers the gain in dB.
    float ComputeGainChange(float sideLeft, float sideRight)
    {
        const float d = Min(leftDetector.Process(sideLeft) + DETECTOR_OFFSET_DB,
                            rightDetector.Process(sideRight) + DETECTOR_OFFSET_DB);
        const float target = gateMode ? ComputeGateGainReduction(d) : ComputeExpanderGainReduction(d);
        return closingFollower.Process(openingFollower.Process(target));
    }

    // ComputeGainChange over a block in stages: the detectors' mean squares first, from a run in
    // the caller's own loop; ComputeGainChanges then turns them into levels four at a time and runs
    // the state machine and followers over them.
    TesselDSP::CRmsPairRun<float> BeginDetectorRun() { return {leftDetector, rightDetector}; }
    void ComputeGainChanges(const float* meanSquaresLeft, const float* meanSquaresRight, float* changes, int n);

    float GetThreshold() const { return threshold; }
    float GetCloseThreshold() const { return closeThreshold; }
    float GetRange() const { return range; }
    bool IsGate() const { return gateMode; }
    int32_t GetHoldLength() const { return holdLength; }
    int32_t GetHoldCounter() const { return holdCounter; }
    int32_t GetOpenCounter() const { return openCounter; }
    bool IsClosed() const { return gating; }

    // Places the state machine at given counts (hours of audio cannot be run in a test).
    void SetCounters(int32_t hold, int32_t open)
    {
        holdCounter = hold;
        openCounter = open;
    }

private:
    // The hold state machine's counters and state, held in locals over a run of samples.
    struct CMachine
    {
        int32_t hold, open;
        bool gating;
        bool Advance(float level, float threshold, float closeThreshold, int32_t holdLength)
        {
            const bool closing = level <= closeThreshold || (level < threshold && hold > 0);
            bool opening;
            if (level >= threshold || (level > closeThreshold && open > 0))
            {
                open = Increment(open);
                opening = true;
            }
            else
            {
                open = 0;
                opening = false;
            }
            bool result;
            if (closing)
            {
                result = hold >= holdLength;
                hold = Increment(hold);
            }
            else
            {
                hold = 0;
                result = opening ? false : gating;
            }
            gating = result;
            return result;
        }
    };

    // fminf and fmax without a library call per sample: a NaN operand is ignored, as there; on a
    // tie of +0 and -0 the sign may differ, which no later step sees.
    static float Min(float a, float b) { return b < a || a != a ? b : a; }
    static float Max(float a, float b) { return b > a || a != a ? b : a; }

    // The counters stop at their maximum: after 2^31 samples (hours at high rates) they would
    // otherwise wrap negative and reopen a closed gate.
    static int32_t Increment(int32_t counter)
    {
        return counter < std::numeric_limits<int32_t>::max() ? counter + 1 : counter;
    }

    // The detector reads a sine's mean square 3 dB below its peak; the offset restores the peak scale.
    static constexpr float DETECTOR_OFFSET_DB = 3.f;

    TesselDSP::CEnvelopeFollower<float, true> openingFollower;
    TesselDSP::CEnvelopeFollower<float, false> closingFollower;
    TesselDSP::CRmsDetector<float> leftDetector;
    TesselDSP::CRmsDetector<float> rightDetector;
    float sampleRate;
    int32_t holdLength = 0;
    int32_t holdCounter = 0;
    int32_t openCounter = 0;
    bool gating = false;
    // Until the owner sets them: open at 0 dB with no range, so nothing is attenuated. Range,
    // mode and threshold are also read by the dynamics view on another thread.
    CRelaxed<float> range = 0.f;
    CRelaxed<bool> gateMode = true;
    float hysteresis = 0.f;
    CRelaxed<float> threshold = 0.f;
    float closeThreshold = 0.f;
};

}  // namespace dsp
