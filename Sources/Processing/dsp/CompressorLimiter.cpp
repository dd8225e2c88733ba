/*
 * Builds the compressor's detectors and followers, applies setting changes, and recomputes the
 * make-up gain whenever the static curve changes. The threshold, ratio, knee and limiter setters
 * compare with the stored value first, so repeating an unchanged setting costs nothing.
 * DetectLevels is the block form of DetectLevel. The caller gathers mean squares through
 * BeginDetectorRun; this file then turns them into levels and runs the attack follower and then a
 * release follower. Follower state is copied in and out with BeginRun and EndRun.
 */
#include "CompressorLimiter.h"

#include <cmath>

#include "TesselDSP/Core/Util.h"

namespace dsp {

namespace {
// Both channels use a 2 ms RMS window.
constexpr float DETECTOR_WINDOW_MS = 2.f;
// The followers restart from a quiet level, not 0 dB.
constexpr float FOLLOWER_FLOOR_DB = -120.f;
// Share of the static reduction at 0 dB that the make-up gain gives back.
constexpr float MAKE_UP_SHARE = -0.32f;
}  // namespace

CCompressorLimiter::CCompressorLimiter(float rate)
    : attackFollower(rate),
      releaseFollower(rate),
      linearReleaseFollower(rate),
      leftDetector(rate),
      rightDetector(rate),
      sampleRate(rate)
{
    leftDetector.SetWindow(DETECTOR_WINDOW_MS);
    rightDetector.SetWindow(DETECTOR_WINDOW_MS);
    Reset();
    ComputeMakeUpGain();
}

void CCompressorLimiter::Reset()
{
    leftDetector.Reset();
    rightDetector.Reset();
    attackFollower.SetState(FOLLOWER_FLOOR_DB);
    releaseFollower.SetState(FOLLOWER_FLOOR_DB);
    linearReleaseFollower.SetState(FOLLOWER_FLOOR_DB);
}

void CCompressorLimiter::SetSampleRate(float rate)
{
    leftDetector.SetSampleRate(rate);
    rightDetector.SetSampleRate(rate);
    attackFollower.SetSampleRate(rate);
    linearReleaseFollower.SetSampleRate(rate);
    releaseFollower.SetSampleRate(rate);
}

// The module sets every value each sub-block; an unchanged one leaves the curve and make-up as
// they are.
void CCompressorLimiter::SetThreshold(float dB)
{
    if (dB == settings.threshold)
        return;
    settings.threshold = dB;
    settings.UpdateThresholds();
    ComputeMakeUpGain();
}

void CCompressorLimiter::SetRatio(float ratio)
{
    // For example, a ratio of 2 gives a slope of 0.5.
    const float newSlope = 1.f - 1.f / ratio;
    if (newSlope == settings.slope)
        return;
    settings.slope = newSlope;
    ComputeMakeUpGain();
}

void CCompressorLimiter::SetKnee(float dB)
{
    if (dB == settings.knee)
        return;
    settings.SetKnee(dB);
    ComputeMakeUpGain();
}

void CCompressorLimiter::SetLimiter(bool on)
{
    if (on == limiter)
        return;
    limiter = on;
    ComputeMakeUpGain();
}

void CCompressorLimiter::SetAttack(float ms)
{
    attackFollower.SetAttack(ms);
}

void CCompressorLimiter::SetRelease(float ms, bool linear)
{
    // The linear follower falls 40 dB in twice the release time.
    linearReleaseFollower.SetRelease(2.f * ms);
    releaseFollower.SetRelease(ms);
    linearRelease = linear;
}

void CCompressorLimiter::ComputeMakeUpGain()
{
    // For example, if a 0 dB input is reduced by 12 dB, the make-up is DbToGain(3.84) ≈ 1.56.
    makeUpGain = TesselDSP::DbToGain(ComputeGainReduction(0.f) * MAKE_UP_SHARE);
}


void CCompressorLimiter::DetectLevels(const float* meanSquaresLeft, const float* meanSquaresRight, float* levels, int n)
{
    // Each pair's level, with DETECTOR_OFFSET_DB added, goes into levels; the loops below
    // overwrite it in place with the follower outputs.
    TesselDSP::CRmsDetector<float>::PairLevels<true>(meanSquaresLeft, meanSquaresRight, DETECTOR_OFFSET_DB, levels, n);
    // The attack run covers either release branch and is closed only after the release run ends.
    auto attack = attackFollower.BeginRun();
    // The branch is chosen once per block, so the loops have no per-sample test; a change of
    // linearRelease applies from the next block.
    if (linearRelease)
    {
        auto release = linearReleaseFollower.BeginRun();
        for (int k = 0; k < n; ++k)
            levels[k] = release.Process(attack.Process(levels[k]));
        linearReleaseFollower.EndRun(release);
    }
    else
    {
        auto release = releaseFollower.BeginRun();
        for (int k = 0; k < n; ++k)
            levels[k] = release.Process(attack.Process(levels[k]));
        releaseFollower.EndRun(release);
    }
    attackFollower.EndRun(attack);
}

}  // namespace dsp
