#include "RackBusCompressor.h"

#include <cmath>

#include "Individual/BusComp/Parameters.h"
#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"

namespace {

using namespace BusComp;

constexpr int ENTRIES = 7;

// By the Ratio entry: the knee half-width in dB and the ratio.
constexpr float KNEE_DB[ENTRIES] = {15.f, 10.f, 4.f, 2.f, 1.4f, 0.75f, 0.5f};
constexpr float RATIOS[ENTRIES] = {1.5f, 2.f, 3.f, 4.f, 5.f, 8.f, 10.f};
// By the Attack entry (the compressor gets it divided by the ratio) and the Release entry.
constexpr float ATTACK_MS[ENTRIES] = {0.2f, 0.6f, 2.f, 5.f, 10.f, 30.f, 60.f};
constexpr float RELEASE_MS[ENTRIES] = {100.f, 200.f, 400.f, 800.f, 1600.f, 2000.f, dsp::BUS_AUTO_RELEASE};

// The reduction never goes deeper than an input at -3 dB would get, nor than 28 dB.
constexpr float RANGE_PROBE_DB = -3.f;
constexpr float RANGE_FLOOR_DB = -28.f;

// A stepped parameter's table entry; the parameter model keeps it within 0..6 already.
int Entry(float value)
{
    const int i = static_cast<int>(value);
    return i < 0 ? 0 : (i >= ENTRIES ? ENTRIES - 1 : i);
}

// Lower ratios get a lower threshold, so that the knob's range suits every ratio.
float ThresholdOffset(float ratio)
{
    return ratio < 2.67f ? 5.96f * ratio - 41.f : 0.66f * ratio - 26.75f;
}

}  // namespace

CRackBusCompressor::CRackBusCompressor(CBaseEffect* o)
    : CRackModule(o), sidechainFilter(8, MODULE_RATE), compressor(MODULE_RATE)
{
    // The table's defaults, so that the curve drawn before the first sub-block is the default one.
    ApplySettings(ParameterDefault(PARAMETERS, kThreshold), Entry(ParameterDefault(PARAMETERS, kRatio)),
                  Entry(ParameterDefault(PARAMETERS, kAttack)), Entry(ParameterDefault(PARAMETERS, kRelease)));
    applied.filterFrequency = ParameterDefault(PARAMETERS, kScFreq);
    applied.filterOrder = SlopeOrder(static_cast<int>(ParameterDefault(PARAMETERS, kScSlope)));
    sidechainFilter.Set(1, applied.filterFrequency, applied.filterOrder);
}

void CRackBusCompressor::SetSampleRate(float fs)
{
    CProcessingModule::SetSampleRate(fs);
    compressor.SetSampleRate(fs);
    sidechainFilter.SetSampleRate(fs);
}

void CRackBusCompressor::Reset()
{
    CProcessingModule::Reset();
    compressor.Reset();
    sidechainFilter.Reset();
    JumpToTargets();
}

void CRackBusCompressor::ApplySettings(float threshold, int ratioEntry, int attackEntry, int releaseEntry)
{
    const float ratio = RATIOS[ratioEntry];
    // The curve and its floor depend on these two values alone; unchanged, they stand.
    if (threshold != applied.threshold || ratioEntry != applied.ratioEntry)
    {
        compressor.SetThreshold(threshold * 0.93f + ThresholdOffset(ratio));
        compressor.SetRatio(ratio);
        compressor.SetKnee(KNEE_DB[ratioEntry]);
        const float g = compressor.ComputeGainReduction(RANGE_PROBE_DB);
        compressor.SetRange(g > RANGE_FLOOR_DB ? g : RANGE_FLOOR_DB);
        applied.threshold = threshold;
        applied.ratioEntry = ratioEntry;
    }
    // The followers keep their coefficients for an unchanged time.
    compressor.SetAttack(ATTACK_MS[attackEntry] / ratio);
    compressor.SetRelease(RELEASE_MS[releaseEntry]);
}

void CRackBusCompressor::PreProcess(int)
{
    if (!FollowPower(kModulePower, fade))
        return;
    CBaseEffect& e = *owner;

    clipperOn = e.GetParameterScaled(kClipper, true, true) > 0.5f;
    SetGains(kInput, kOutput);

    const float threshold = e.GetParameterUnscaled(kThreshold, true, true);
    const int ratioEntry = Entry(e.GetParameterUnscaled(kRatio, true, true));
    const int releaseEntry = Entry(e.GetParameterUnscaled(kRelease, true, true));
    const int attackEntry = Entry(e.GetParameterUnscaled(kAttack, true, true));
    ApplySettings(threshold, ratioEntry, attackEntry, releaseEntry);

    const float frequency = e.GetParameterUnscaled(kScFreq, true, true);
    const int slope = static_cast<int>(e.GetParameterUnscaled(kScSlope, true, true));
    sidechainFilterOn = slope > 0;
    if (sidechainFilterOn)
    {
        // The sections skip an unchanged design too, but only after the filter has walked them.
        const int order = SlopeOrder(slope);
        if (frequency != applied.filterFrequency || order != applied.filterOrder)
        {
            sidechainFilter.Set(1, frequency, order);
            applied.filterFrequency = frequency;
            applied.filterOrder = order;
        }
    }
}

void CRackBusCompressor::ProcessSample(float& left, float& right)
{
    float f, l, r;
    if (!EnterSample(left, right, l, r, f))
        return;

    float scL = l, scR = r;
    if (sidechainFilterOn)
        sidechainFilter.ProcessStereo(scL, scR);
    MeterSidechain(scL, scR);

    const float gr = compressor.ProcessStereo(l, r, scL, scR);
    LeaveSample(l, r);
    MeterVu(fabsf(gr));

    MixWithDry(left, right, l, r, f);
}

void CRackBusCompressor::ProcessChunk(float* left, float* right, int n)
{
    float fades[SUB_BLOCK_SIZE];
    const int active = AdvanceFade(fades, n);

    // Stage by stage over the chunk, so that the work of neighbouring samples overlaps.
    float gainedL[SUB_BLOCK_SIZE], gainedR[SUB_BLOCK_SIZE], scL[SUB_BLOCK_SIZE], scR[SUB_BLOCK_SIZE];
    GainInput(left, right, gainedL, gainedR, scL, scR, active);
    if (sidechainFilterOn)
        sidechainFilter.ProcessBlock(scL, scR, active);
    MeterSidechainBlock(scL, scR, active);

    float reductions[SUB_BLOCK_SIZE];
    compressor.ComputeTargets(scL, scR, reductions, active);
    for (int k = 0; k < active; ++k)
        reductions[k] = compressor.Follow(reductions[k]);
    MeterVuMagnitudeBlock(reductions, active);

    float gains[SUB_BLOCK_SIZE];
    dsp::CBusCompressor::GainsOf(reductions, gains, active);
    float outL[SUB_BLOCK_SIZE], outR[SUB_BLOCK_SIZE];
    for (int k = 0; k < active; ++k)
    {
        outL[k] = gainedL[k] * gains[k];
        outR[k] = gainedR[k] * gains[k];
    }
    // The ring takes the compressed pair, before the output stages.
    LeaveChunk(outL, outR, active, gainedL, gainedR);
    MixWithDry(left, right, outL, outR, fades, active);
}

void CRackBusCompressor::ComputeDynamicResponse(float* input, float* output, int n)
{
    for (int i = 0; i < n; ++i)
        output[i] = compressor.GetTransferFunction(input[i]);
}
