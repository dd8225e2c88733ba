/*
 * Runs the compressor module either one sample at a time or one sub-block at a time. PreProcess
 * runs once per frame, and only when FollowFrame lets it through. It reads the Comp controls, sets
 * the compressor's threshold below the Threshold control by an amount the Knee switch picks,
 * chooses attack and release, and rebuilds the side-chain sections that both processing paths
 * read. Either path then takes the gained input, filters a copy of it for the side chain, applies
 * the reduction with make-up gain, adds the uncompressed Direct share, and crossfades the result
 * into the dry signal by the Power fade.
 */
#include "RackCompressor.h"

#include <cmath>

#include "Individual/Comp/Parameters.h"
#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"
#include "TesselDSP/Core/UtilX4.h"

namespace {

using namespace Comp;

// The Knee switch: "Soft" puts the compressor's threshold 12 dB below the control with a 12 dB
// knee, "Hard" 20 dB below with a 6 dB knee.
float ThresholdBelowControl(bool soft)
{
    return soft ? 12.f : 20.f;
}
float KneeWidth(bool soft)
{
    return soft ? 12.f : 6.f;
}

}  // namespace

// The compressor and the side-chain filter start at MODULE_RATE until SetSampleRate gives them the
// host rate.
CRackCompressor::CRackCompressor(CBaseEffect* o)
    : CRackModule(o), sidechainFilter(8, MODULE_RATE), compressor(MODULE_RATE)
{
    // The table's defaults, so that the make-up gain and any curve drawn before the first
    // sub-block are finite and meaningful.
    const bool soft = ParameterDefault(PARAMETERS, kKnee) > 0.5f;
    compressor.SetThreshold(ParameterDefault(PARAMETERS, kThreshold) - ThresholdBelowControl(soft));
    compressor.SetRatio(ParameterDefault(PARAMETERS, kRatio));
    compressor.SetKnee(KneeWidth(soft));
    // PreProcess never calls SetLimiter, so the limiter keeps the setting made here.
    compressor.SetLimiter(false);
}

void CRackCompressor::SetSampleRate(float fs)
{
    CProcessingModule::SetSampleRate(fs);
    compressor.SetSampleRate(fs);
    sidechainFilter.SetSampleRate(fs);
}

void CRackCompressor::Reset()
{
    CProcessingModule::Reset();
    compressor.Reset();
    sidechainFilter.Reset();
    // After the states are cleared, the input gain, output gain and fade land on their targets
    // instead of ramping from older values.
    JumpToTargets();
}

void CRackCompressor::PreProcess(int)
{
    // When FollowFrame answers false, every setting below keeps its value from the last frame that
    // passed.
    if (!FollowFrame(kModulePower, kInput, kOutput))
        return;
    CBaseEffect& e = *owner;
    clipperOn = e.GetParameterUnscaled(kClipper, true, true) > 0.5f;

    const float threshold = e.GetParameterUnscaled(kThreshold, true, true);
    const float ratio = e.GetParameterUnscaled(kRatio, true, true);
    const float release = e.GetParameterUnscaled(kRelease, true, true);
    const float fastAttack = e.GetParameterUnscaled(kFastAttack, true, true);
    const float knee = e.GetParameterUnscaled(kKnee, true, true);
    const float linRelease = e.GetParameterUnscaled(kLinRelease, true, true);
    direct = e.GetParameterScaled(kDirect, true, true);

    const bool soft = knee > 0.5f;
    // Example: with Threshold at -10 dB, Soft gives the compressor -22 dB with a 12 dB knee, and
    // Hard gives -30 dB with a 6 dB knee.
    compressor.SetThreshold(threshold - ThresholdBelowControl(soft));
    compressor.SetRatio(ratio);
    compressor.SetAttack(fastAttack > 0.5f ? 3.f : 30.f);
    compressor.SetRelease(release, linRelease > 0.5f);
    compressor.SetKnee(KneeWidth(soft));

    const float frequency = e.GetParameterUnscaled(kScFreq, true, true);
    const int slope = (int)e.GetParameterUnscaled(kScSlope, true, true);
    // A slope of 0 turns the side-chain filter off; the section chain is cleared either way, so it
    // never holds an older design.
    sidechainFilterOn = slope > 0;
    sidechainSections.Clear();
    if (sidechainFilterOn)
    {
        sidechainFilter.Set(1, frequency, SlopeOrder(slope));
        sidechainFilter.AppendSections(sidechainSections);
    }
}

void CRackCompressor::ProcessSample(float& left, float& right)
{
    float f, l, r;
    if (!EnterSample(left, right, l, r, f))
        return;
    // The compressor changes l and r in place, so the gained input is kept here for the Direct
    // path.
    const float gainedL = l, gainedR = r;

    // Only this copy is filtered; the audio that the compressor reduces stays unfiltered.
    float scL = l, scR = r;
    if (sidechainFilterOn)
        sidechainFilter.ProcessStereo(scL, scR);
    MeterSidechain(scL, scR);

    const float gr = compressor.ProcessStereo(l, r, scL, scR);
    l += gainedL * direct;
    r += gainedR * direct;
    LeaveSample(l, r);
    MeterVu(fabsf(gr));

    MixWithDry(left, right, l, r, f);
}

void CRackCompressor::ProcessChunk(float* left, float* right, int n)
{
    float fades[SUB_BLOCK_SIZE];
    // Only the first active samples are processed below; the rest of left and right stay as they
    // are.
    const int active = AdvanceFade(fades, n);

    // Stage loops with the independent recursions of a stage in one loop (meters, filter sections,
    // detectors), so that they overlap; state lives in locals over each loop.
    float gainedL[SUB_BLOCK_SIZE], gainedR[SUB_BLOCK_SIZE], scL[SUB_BLOCK_SIZE], scR[SUB_BLOCK_SIZE];
    GainInput(left, right, gainedL, gainedR, scL, scR, active);
    // The filter's one-pole part runs over the whole block before its second-order sections.
    if (sidechainFilterOn)
        sidechainFilter.ProcessOnePoleBlock(scL, scR, active);
    float meanSquaresL[SUB_BLOCK_SIZE], meanSquaresR[SUB_BLOCK_SIZE];
    float sidechainPeak = 0.f;
    CPairMeterRun inputMeter(*this, kInLeft);
    TesselDSP::CRmsPairRun<float> detector = compressor.BeginDetectorRun();
    // One pass per sample feeds the input meter, the peak of the side chain's mid signal and the
    // detector's mean squares; the filtered side chain itself is not stored.
    sidechainSections.Run(scL, scR, active, [&](int k, float x, float y) {
        inputMeter.Add(gainedL[k], gainedR[k]);
        sidechainPeak = Max(sidechainPeak, fabsf((x + y) * 0.5f));
        detector.Next(x, y, meanSquaresL[k], meanSquaresR[k]);
    });
    detector.End();
    inputMeter.Finish();
    MeterSidechainPeak(sidechainPeak);

    float levels[SUB_BLOCK_SIZE], reductions[SUB_BLOCK_SIZE], gains[SUB_BLOCK_SIZE];
    compressor.DetectLevels(meanSquaresL, meanSquaresR, levels, active);
    // The curve is copied once, so every sample of the chunk uses the same threshold, ratio, knee
    // and make-up.
    const dsp::CCompressorLimiter::CCurve curve = compressor.GetCurve();
    float vuPeak = 0.f;
    for (int k = 0; k < active; ++k)
    {
        reductions[k] = curve.Reduction(levels[k]);
        vuPeak = Max(vuPeak, fabsf(reductions[k]));
    }
    MeterVuPeak(vuPeak);
    TesselDSP::DbToGainBlock(reductions, gains, active);

    const float directGain = direct, makeUp = curve.makeUpGain;
    float outL[SUB_BLOCK_SIZE], outR[SUB_BLOCK_SIZE];
    for (int k = 0; k < active; ++k)
    {
        // Example: a gain of 0.5 with make-up 2 and Direct 0.5 makes each output 1.5 times the
        // gained input.
        const float g = gains[k] * makeUp;
        outL[k] = gainedL[k] * g + gainedL[k] * directGain;
        outR[k] = gainedR[k] * g + gainedR[k] * directGain;
    }
    PushAnalysisBlock(outL, outR, active);

    OutputStages(outL, outR, active);
    CPairMeterRun outputMeter(*this, kOutLeft);
    for (int k = 0; k < active; ++k)
    {
        const float l = outL[k], r = outR[k];
        outputMeter.Add(l, r);
        const float dryL = left[k], dryR = right[k];
        // A fade of 0 keeps the dry sample and 1 gives the processed one; at 0.25, a dry 0.8 and a
        // processed 0.4 give 0.7.
        left[k] = dryL + (l - dryL) * fades[k];
        right[k] = dryR + (r - dryR) * fades[k];
    }
    outputMeter.Finish();
}

void CRackCompressor::ComputeDynamicResponse(float* input, float* output, int n)
{
    // Evaluates the curve the compressor currently holds, so the display follows the settings
    // PreProcess last applied.
    for (int i = 0; i < n; ++i)
        output[i] = compressor.GetTransferFunction(input[i]);
}
