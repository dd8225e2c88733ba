#include "RackGate.h"

#include <cmath>

#include "Individual/Gate/Parameters.h"
#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"
#include "TesselDSP/Core/UtilX4.h"

namespace {

using namespace Gate;

// The control's -30..10 dB becomes -76..-8 dB, its 0..40 dB range 0..47.44 dB.
constexpr float THRESHOLD_SCALE = 1.7f;
constexpr float THRESHOLD_OFFSET_DB = -25.f;
constexpr float RANGE_SCALE = 1.186f;
// In expander mode the range stops where threshold - range reaches -75 dB.
constexpr float EXPANDER_FLOOR_DB = 75.f;
constexpr float HYSTERESIS_DB = 2.f;
constexpr float FAST_ATTACK_MS = 0.1f;
constexpr float SLOW_ATTACK_MS = 1.5f;

// "SC HPF" and "SC LPF" reach 22 kHz, above half of the rates from 40 to 44 kHz, where a filter
// designed on tan(pi f / fs) turns unstable and sends NaN on: cutoffs stop at 0.45 of the rate.
constexpr float MAX_CUTOFF_SHARE = 0.45f;

float SideChainCutoff(float frequency, float rate)
{
    const float highest = MAX_CUTOFF_SHARE * rate;
    return frequency < highest ? frequency : highest;
}

}  // namespace

CRackGate::CRackGate(CBaseEffect* o)
    : CRackModule(o), highPass(8, MODULE_RATE), lowPass(8, MODULE_RATE), gate(MODULE_RATE)
{
    // The table's defaults, so that a curve drawn before the first sub-block is meaningful.
    SetDynamics(ParameterDefault(PARAMETERS, kThreshold), ParameterDefault(PARAMETERS, kHold),
                ParameterDefault(PARAMETERS, kRelease), ParameterDefault(PARAMETERS, kRange),
                ParameterDefault(PARAMETERS, kFastAttack), ParameterDefault(PARAMETERS, kMode));
}

void CRackGate::SetSampleRate(float fs)
{
    CProcessingModule::SetSampleRate(fs);
    gate.SetSampleRate(fs);
    highPass.SetSampleRate(fs);
    lowPass.SetSampleRate(fs);
}

void CRackGate::Reset()
{
    CProcessingModule::Reset();
    gate.Reset();
    highPass.Reset();
    lowPass.Reset();
    JumpToTargets();
}

void CRackGate::PreProcess(int)
{
    if (!FollowFrame(kModulePower, kInput, kOutput))
        return;
    CBaseEffect& e = *owner;
    clipperOn = e.GetParameterUnscaled(kClipper, true, true) > 0.5f;

    const float threshold = e.GetParameterUnscaled(kThreshold, true, true);
    const float hold = e.GetParameterUnscaled(kHold, true, true);
    const float release = e.GetParameterUnscaled(kRelease, true, true);
    const float range = e.GetParameterUnscaled(kRange, true, true);
    const float fastAttack = e.GetParameterUnscaled(kFastAttack, true, true);
    const float mode = e.GetParameterUnscaled(kMode, true, true);
    SetDynamics(threshold, hold, release, range, fastAttack, mode);

    listenOn = e.GetParameterUnscaled(kScListen, true, true) > 0.5f;

    const float highFrequency = e.GetParameterUnscaled(kScHpf, true, true);
    const int highSlope = (int)e.GetParameterUnscaled(kScHpfSlope, true, true);
    highPassOn = highSlope > 0;
    if (highPassOn)
        highPass.Set(1, SideChainCutoff(highFrequency, highPass.GetSampleRate()), SlopeOrder(highSlope));

    const float lowFrequency = e.GetParameterUnscaled(kScLpf, true, true);
    const int lowSlope = (int)e.GetParameterUnscaled(kScLpfSlope, true, true);
    lowPassOn = lowSlope > 0;
    if (lowPassOn)
        lowPass.Set(0, SideChainCutoff(lowFrequency, lowPass.GetSampleRate()), SlopeOrder(lowSlope));

    sidechainSections.Clear();
    if (highPassOn)
        highPass.AppendSections(sidechainSections);
    if (lowPassOn)
        lowPass.AppendSections(sidechainSections);
}

void CRackGate::SetDynamics(float threshold, float hold, float release, float range, float fastAttack, float mode)
{
    const bool expander = mode > 0.5f;
    const float t = threshold * THRESHOLD_SCALE + THRESHOLD_OFFSET_DB;
    float r = range * RANGE_SCALE;
    if (expander)
        r = fminf(r, EXPANDER_FLOOR_DB + t);
    r = fmaxf(r, 0.f);

    gate.SetThreshold(t);
    gate.SetHold(hold);
    gate.SetRelease(release);
    gate.SetRange(r);
    gate.SetGate(!expander);
    gate.SetAttack(fastAttack > 0.5f ? FAST_ATTACK_MS : SLOW_ATTACK_MS);
    gate.SetHysteresis(HYSTERESIS_DB);
}

void CRackGate::ProcessSample(float& left, float& right)
{
    float f, l, r;
    if (!EnterSample(left, right, l, r, f))
        return;

    float scL = l, scR = r;
    if (highPassOn)
        highPass.ProcessStereo(scL, scR);
    if (lowPassOn)
        lowPass.ProcessStereo(scL, scR);
    MeterSidechain(scL, scR);

    const float g = gate.ProcessStereo(l, r, scL, scR);
    LeaveSample(l, r);
    MeterVu(fabsf(g));
    // The listened side chain skips the output gain and clipper; the meters show the gated signal.
    if (listenOn)
    {
        l = scL;
        r = scR;
    }

    MixWithDry(left, right, l, r, f);
}

void CRackGate::ProcessChunk(float* left, float* right, int n)
{
    float fades[SUB_BLOCK_SIZE];
    const int active = AdvanceFade(fades, n);

    // Stage loops with the independent recursions of a stage in one loop (meters, filter sections,
    // detectors), so that they overlap; state lives in locals over each loop.
    float l[SUB_BLOCK_SIZE], r[SUB_BLOCK_SIZE], scL[SUB_BLOCK_SIZE], scR[SUB_BLOCK_SIZE];
    GainInput(left, right, l, r, scL, scR, active);

    // A first-order filter (order 1) has no second-order sections: the high-pass one runs ahead of
    // the chain, the low-pass one after it.
    if (highPassOn)
        highPass.ProcessOnePoleBlock(scL, scR, active);
    float meanSquaresL[SUB_BLOCK_SIZE], meanSquaresR[SUB_BLOCK_SIZE];
    CPairMeterRun inputMeter(*this, kInLeft);
    TesselDSP::CRmsPairRun<float> detector = gate.BeginDetectorRun();
    if (lowPassOn && lowPass.GetOrder() % 2 != 0)
    {
        sidechainSections.ProcessBlock(scL, scR, active);
        lowPass.ProcessOnePoleBlock(scL, scR, active);
        for (int k = 0; k < active; ++k)
        {
            inputMeter.Add(l[k], r[k]);
            detector.Next(scL[k], scR[k], meanSquaresL[k], meanSquaresR[k]);
        }
    }
    else
    {
        sidechainSections.Run(scL, scR, active, [&](int k, float x, float y) {
            scL[k] = x;
            scR[k] = y;
            inputMeter.Add(l[k], r[k]);
            detector.Next(x, y, meanSquaresL[k], meanSquaresR[k]);
        });
    }
    detector.End();
    inputMeter.Finish();
    MeterSidechainBlock(scL, scR, active);

    float changes[SUB_BLOCK_SIZE], gains[SUB_BLOCK_SIZE];
    gate.ComputeGainChanges(meanSquaresL, meanSquaresR, changes, active);
    TesselDSP::DbToGainBlock(changes, gains, active);
    for (int k = 0; k < active; ++k)
    {
        l[k] *= gains[k];
        r[k] *= gains[k];
    }
    LeaveChunk(l, r, active);
    MeterVuMagnitudeBlock(changes, active);
    // The listened side chain skips the output gain and clipper; the meters show the gated signal.
    MixWithDry(left, right, listenOn ? scL : l, listenOn ? scR : r, fades, active);
}

void CRackGate::ComputeDynamicResponse(float* input, float* output, int n)
{
    for (int i = 0; i < n; ++i)
        output[i] = gate.GetTransferFunction(input[i]);
}
