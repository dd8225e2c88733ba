// Stereo-linked feed-forward compressor: RMS side-chain detector, quadratic soft knee, optional
// limiter, one-pole attack, one-pole or linear release and automatic make-up gain. Levels in dB.
#pragma once

#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Core/RmsDetector.h"
#include "TesselDSP/Core/Util.h"
#include "TesselDSP/Dynamics/KneeCurve.h"

namespace dsp {

// The detector reads a sine's mean square 3 dB below its peak; the offset restores the peak scale.
constexpr float DETECTOR_OFFSET_DB = 3.f;

class CCompressorLimiter
{
public:
    explicit CCompressorLimiter(float sampleRate);

    void Reset();
    void SetSampleRate(float rate);
    void SetThreshold(float dB);
    void SetRatio(float ratio);
    void SetKnee(float dB);
    void SetLimiter(bool on);
    void SetAttack(float ms);
    void SetRelease(float ms, bool linear);
    void ComputeMakeUpGain();

    // The static curve and make-up gain as values, for a caller that holds them over a run.
    struct CCurve : TesselDSP::CKneeCurve
    {
        float makeUpGain;
        float GainOf(float reduction) const { return TesselDSP::DbToGain(reduction) * makeUpGain; }
    };
    CCurve GetCurve() const
    {
        return CCurve{settings.Curve(limiter ? 1.f : settings.slope.load()), makeUpGain};
    }

    // Static gain change in dB (<= 0) for a detector level in dB.
    float ComputeGainReduction(float level) const { return GetCurve().Reduction(level); }
    float GetTransferFunction(float level) const { return level + ComputeGainReduction(level); }

    // Compresses the pair in place from the side chain; answers the gain change in dB.
    float ProcessStereo(float& left, float& right, float sideLeft, float sideRight)
    {
        const float r = ComputeGainReduction(DetectLevel(sideLeft, sideRight));
        const float g = GainOf(r);
        left *= g;
        right *= g;
        return r;
    }

    // The two halves of ProcessStereo, for callers that run a block stage by stage: the level
    // after detector and followers (the only per-sample state), and the gain for a reduction.
    float DetectLevel(float sideLeft, float sideRight)
    {
        // The louder side-chain channel drives both; fmaxf's rule without the library call.
        const float dl = leftDetector.Process(sideLeft) + DETECTOR_OFFSET_DB;
        const float dr = rightDetector.Process(sideRight) + DETECTOR_OFFSET_DB;
        const float d = (dr > dl || dl != dl) ? dr : dl;
        const float attacked = attackFollower.Process(d);
        return linearRelease ? linearReleaseFollower.Process(attacked) : releaseFollower.Process(attacked);
    }
    float GainOf(float reduction) const { return TesselDSP::DbToGain(reduction) * makeUpGain; }
    float ProcessStereo(float& left, float& right) { return ProcessStereo(left, right, left, right); }

    // DetectLevel over a block in stages: the detectors' mean squares first, from a run in the
    // caller's own loop; DetectLevels then turns them into levels four at a time and runs the
    // followers over them.
    TesselDSP::CRmsPairRun<float> BeginDetectorRun() { return {leftDetector, rightDetector}; }
    void DetectLevels(const float* meanSquaresLeft, const float* meanSquaresRight, float* levels, int n);

    float GetThreshold() const { return settings.threshold; }
    float GetKnee() const { return settings.knee; }
    float GetSlope() const { return settings.slope; }
    float GetMakeUpGain() const { return makeUpGain; }

private:
    TesselDSP::CEnvelopeFollower<float, false> attackFollower;
    TesselDSP::CEnvelopeFollower<float, false> releaseFollower;
    TesselDSP::CEnvelopeFollower<float, true> linearReleaseFollower;
    TesselDSP::CRmsDetector<float> leftDetector;
    TesselDSP::CRmsDetector<float> rightDetector;
    float sampleRate;
    // The curve is also read by the dynamics view on the user-interface thread.
    CRelaxed<bool> limiter = false;
    bool linearRelease = false;
    TesselDSP::CKneeSettings settings;
    CRelaxed<float> makeUpGain = 1.f;
};

}  // namespace dsp
