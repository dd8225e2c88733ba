#include "RackCompressor.h"

#include <cmath>

#include "BaseEffect.h"
#include "ModuleClipper.h"

namespace {

enum ECompressorParameter
{
    kInput = 2,
    kOutput = 3,
    kThreshold = 4,
    kRatio = 5,
    kRelease = 6,
    kLinRelease = 7,
    kDirect = 8,
    kFastAttack = 9,
    kSidechainFreq = 10,
    kSidechainSlope = 11,
    kKnee = 12,
    kClipper = 13,
    kPower = 14,
};

constexpr float MODULE_RATE = 44100.f;
constexpr int FILTER_PIECE = 4;

}  // namespace

CRackCompressor::CRackCompressor(CBaseEffect* o)
    : CRackModule(o), sidechainFilter(8, MODULE_RATE), compressor(MODULE_RATE)
{
    // The parameter table's defaults (Threshold 0 dB with the soft knee, ratio 4:1) so that the
    // make-up gain and any curve drawn before the first sub-block are finite and meaningful.
    compressor.SetThreshold(0.f - 12.f);
    compressor.SetRatio(4.f);
    compressor.SetKnee(12.f);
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
    JumpToTargets();
}

void CRackCompressor::PreProcess(int)
{
    if (!FollowPower(kPower, fade))
        return;
    CBaseEffect& e = *owner;

    SetGains(kInput, kOutput);
    if (!SettingsMoved())
        return;
    clipperOn = e.GetParameterUnscaled(kClipper, true, true) > 0.5f;

    const float threshold = e.GetParameterUnscaled(kThreshold, true, true);
    const float ratio = e.GetParameterUnscaled(kRatio, true, true);
    const float release = e.GetParameterUnscaled(kRelease, true, true);
    const float fastAttack = e.GetParameterUnscaled(kFastAttack, true, true);
    const float knee = e.GetParameterUnscaled(kKnee, true, true);
    const float linRelease = e.GetParameterUnscaled(kLinRelease, true, true);
    direct = e.GetParameterScaled(kDirect, true, true);

    const bool soft = knee > 0.5f;
    compressor.SetThreshold(threshold - (soft ? 12.f : 20.f));
    compressor.SetRatio(ratio);
    compressor.SetAttack(fastAttack > 0.5f ? 3.f : 30.f);
    compressor.SetRelease(release, linRelease > 0.5f);
    compressor.SetKnee(soft ? 12.f : 6.f);

    const float frequency = e.GetParameterUnscaled(kSidechainFreq, true, true);
    const int slope = (int)e.GetParameterUnscaled(kSidechainSlope, true, true);
    sidechainFilterOn = slope > 0;
    if (sidechainFilterOn)
        sidechainFilter.Set(1, frequency, SlopeOrder(slope));
}

void CRackCompressor::ProcessSample(float& left, float& right)
{
    const float f = fade.Advance();
    if (f == 0.f)
        return;

    float l = left, r = right;
    inputGain.ProcessStereo(l, r);
    MeterInput(l, r);
    const float gainedL = l, gainedR = r;

    float scL = l, scR = r;
    if (sidechainFilterOn)
        sidechainFilter.ProcessStereo(scL, scR);
    MeterSidechain(scL, scR);

    const float gr = compressor.ProcessStereo(l, r, scL, scR);
    l += gainedL * direct;
    r += gainedR * direct;
    PushAnalysis(l, r);
    OutputStages(l, r);
    MeterOutput(l, r);
    MeterVu(fabsf(gr));

    MixWithDry(left, right, l, r, f);
}

void CRackCompressor::ProcessBlock(float* left, float* right, int n)
{
    ProcessInChunks(*this, left, right, n);
}

void CRackCompressor::ProcessChunk(float* left, float* right, int n)
{
    float fades[MAX_CHUNK];
    const int active = AdvanceFade(fades, n);

    // Stage loops with short bodies, so that the out-of-order window spans many samples of a
    // recursive chain; state lives in locals over each loop, and independent chains (left and
    // right meters, detectors and followers) share one loop so that they overlap.
    float gainedL[MAX_CHUNK], gainedR[MAX_CHUNK], scL[MAX_CHUNK], scR[MAX_CHUNK];
    CPairMeterRun inputMeter(*this, kInLeft);
    for (int k = 0; k < active; ++k)
    {
        float l = left[k], r = right[k];
        inputGain.ProcessStereo(l, r);
        gainedL[k] = scL[k] = l;
        gainedR[k] = scR[k] = r;
        inputMeter.Add(l, r);
    }
    inputMeter.Finish();
    // The filter and the detector in short pieces: each section's loop then fits the
    // out-of-order window together with the next section's and the detector's, so their
    // recursive chains overlap instead of running one after another.
    float levels[MAX_CHUNK];
    float sidechainPeak = 0.f;
    dsp::CCompressorLimiter::CDetectorRun detector(compressor);
    for (int start = 0; start < active; start += FILTER_PIECE)
    {
        const int end = active - start < FILTER_PIECE ? active : start + FILTER_PIECE;
        if (sidechainFilterOn)
            sidechainFilter.ProcessBlock(scL + start, scR + start, end - start);
        for (int k = start; k < end; ++k)
        {
            sidechainPeak = Max(sidechainPeak, fabsf((scL[k] + scR[k]) * 0.5f));
            levels[k] = detector.Next(scL[k], scR[k]);
        }
    }
    detector.End();
    MeterSidechainPeak(sidechainPeak);

    const dsp::CCompressorLimiter::CCurve curve = compressor.GetCurve();
    const float directGain = direct;
    float outL[MAX_CHUNK], outR[MAX_CHUNK];
    float vuPeak = 0.f;
    for (int k = 0; k < active; ++k)
    {
        const float reduction = curve.GainReduction(levels[k]);
        vuPeak = Max(vuPeak, fabsf(reduction));
        const float g = curve.GainOf(reduction);
        outL[k] = gainedL[k] * g + gainedL[k] * directGain;
        outR[k] = gainedR[k] * g + gainedR[k] * directGain;
    }
    MeterVuPeak(vuPeak);
    PushAnalysisBlock(outL, outR, active);

    OutputStages(outL, outR, active);
    CPairMeterRun outputMeter(*this, kOutLeft);
    for (int k = 0; k < active; ++k)
    {
        const float l = outL[k], r = outR[k];
        outputMeter.Add(l, r);
        const float dryL = left[k], dryR = right[k];
        left[k] = dryL + (l - dryL) * fades[k];
        right[k] = dryR + (r - dryR) * fades[k];
    }
    outputMeter.Finish();
}

void CRackCompressor::ComputeDynamicResponse(float* input, float* output, int n)
{
    for (int i = 0; i < n; ++i)
        output[i] = compressor.GetTransferFunction(input[i]);
}
