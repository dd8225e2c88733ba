// Stereo-linked bus compressor: the instantaneous peak sum of the side chain, a quadratic soft
// knee, a floor on the gain reduction (range), and one-pole attack and release on the reduction
// itself, with an automatic release that averages a fast and a slow follower. Levels in dB.
#pragma once

#include "TesselDSP/Core/EnvelopeFollower.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Core/Util.h"
#include "TesselDSP/Dynamics/KneeCurve.h"

namespace dsp {

// SetRelease's value for the automatic release.
constexpr float BUS_AUTO_RELEASE = -1.f;

class CBusCompressor
{
public:
    explicit CBusCompressor(float sampleRate);

    void Reset();
    void SetSampleRate(float rate);
    void SetThreshold(float dB);
    void SetRatio(float ratio);
    void SetKnee(float dB);
    // 0 or below; the deepest reduction ProcessStereo applies.
    void SetRange(float dB);
    void SetAttack(float ms);
    // Above 0: the manual release time. BUS_AUTO_RELEASE: the automatic release, keeping the
    // manual time. 0: the manual release with its last time.
    void SetRelease(float ms);

    // Static gain change in dB (0 or below) for a level in dB; no range floor.
    float ComputeGainReduction(float level) const { return Curve().Reduction(level); }
    float GetTransferFunction(float level) const { return level + ComputeGainReduction(level); }

    // Side-chain level in dB: 20 log10(|L| + |R|) - 6, close to the mean magnitude's level.
    static float DetectLevel(float sideLeft, float sideRight)
    {
        const double s = static_cast<double>(fabsf(sideLeft)) + static_cast<double>(fabsf(sideRight));
        if (s <= 0.0)
            return SILENCE_DB;
        return static_cast<float>(static_cast<double>(TesselDSP::FastLog2(static_cast<float>(s))) * DB_PER_OCTAVE - 6.0);
    }

    // The static reduction for a side-chain level, held to the range: the target of the followers.
    float FlooredReduction(float level) const { return Curve().Floored(level); }

    // FlooredReduction(DetectLevel(...)) of each side-chain pair, bit for bit, four at a time.
    void ComputeTargets(const float* sideLeft, const float* sideRight, float* targets, int n) const;

    // One follower step toward a reduction (0 or below); answers the smoothed reduction as a
    // positive number of dB.
    float Follow(float reduction)
    {
        const float p = -reduction;
        if (autoRelease)
            return (fastFollower.Process(p) + slowFollower.Process(p)) * 0.5f;
        return manualFollower.Process(p);
    }

    // The gain for a smoothed reduction of h dB (positive); silence from 120 dB on.
    static float GainOf(float h)
    {
        return h >= -TesselDSP::GAIN_FLOOR_DB ? 0.f : TesselDSP::FastPow2(h * -static_cast<float>(TesselDSP::DB_TO_LOG2));
    }
    // GainOf of each value, bit for bit, four at a time.
    static void GainsOf(const float* h, float* gains, int n);

    // Compresses the pair in place from the side chain; answers the applied gain change in dB.
    float ProcessStereo(float& left, float& right, float sideLeft, float sideRight)
    {
        const float h = Follow(FlooredReduction(DetectLevel(sideLeft, sideRight)));
        const float g = GainOf(h);
        left *= g;
        right *= g;
        return -h;
    }
    float ProcessStereo(float& left, float& right) { return ProcessStereo(left, right, left, right); }

    float GetThreshold() const { return settings.threshold; }
    float GetSlope() const { return settings.slope; }
    float GetKnee() const { return settings.knee; }
    float GetRange() const { return range; }
    bool IsAutoRelease() const { return autoRelease; }
    float GetAttack() const { return manualFollower.GetAttackTime(); }
    float GetManualRelease() const { return manualFollower.GetReleaseTime(); }

private:
    // The settings the static curve reads, taken once for a run of samples.
    struct CCurve : TesselDSP::CKneeCurve
    {
        float range;

        float Floored(float level) const
        {
            const float r = Reduction(level);
            // fmaxf's rule (a NaN reduction gives the floor) without the library call.
            return (range > r || r != r) ? range : r;
        }
    };

    CCurve Curve() const { return {settings.Curve(settings.slope), range}; }

    static constexpr float SILENCE_DB = -546.f;
    static constexpr double DB_PER_OCTAVE = 6.020599913279624;
    static constexpr float FAST_RELEASE_MS = 15.f;
    static constexpr float SLOW_RELEASE_MS = 5000.f;
    static constexpr float SLOW_ATTACK_FACTOR = 15.f;

    // The followers hold the reduction as a positive number of dB.
    TesselDSP::CEnvelopeFollower<float, false> manualFollower;
    TesselDSP::CEnvelopeFollower<float, false> fastFollower;
    TesselDSP::CEnvelopeFollower<float, false> slowFollower;
    float sampleRate;
    // The settings are also read by the dynamics view on the user-interface thread.
    TesselDSP::CKneeSettings settings;
    // Until the owner sets it: no floor.
    CRelaxed<float> range = 0.f;
    CRelaxed<bool> autoRelease = false;
};

}  // namespace dsp
