#include "RackPulseEq.h"

#include <cmath>

#include "Individual/PulseEq/Parameters.h"
#include "PlexSDK/BaseEffect.h"

namespace {

using namespace PulseEq;

constexpr int HIGH_PASS_ORDER = 2;
constexpr int HIGH_PASS_TYPE = 1;

// Indexed by the stepped frequency parameters.
const float HIGH_BOOST_FREQUENCIES[] = {3000.f, 4000.f, 5000.f, 8000.f, 10000.f, 12000.f, 16000.f};
const float HIGH_CUT_FREQUENCIES[] = {3000.f, 4000.f, 5000.f, 10000.f, 20000.f};
const float LOW_FREQUENCIES[] = {20.f, 30.f, 60.f, 100.f, 200.f, 400.f, 800.f};
// Step 0 switches the high-pass off; its frequency is still set.
const float HIGH_PASS_FREQUENCIES[] = {20.f, 20.f, 30.f, 40.f, 60.f, 80.f, 120.f};

// The parameter model already yields a step inside the table; this only keeps a stray value from
// reading outside it.
template <size_t N>
float Band(const float (&table)[N], float step)
{
    int i = static_cast<int>(step);
    if (i < 0)
        i = 0;
    if (i >= static_cast<int>(N))
        i = static_cast<int>(N) - 1;
    return table[i];
}

}  // namespace

CRackPulseEq::CRackPulseEq(CBaseEffect* o)
    : CRackModule(o), highPass(HIGH_PASS_ORDER, MODULE_RATE), equaliser(MODULE_RATE)
{
    static_assert(HIGH_PASS_ORDER == 2, "the high-pass runs as a single second-order section");
    highPass.Set(HIGH_PASS_TYPE, Band(HIGH_PASS_FREQUENCIES, ParameterDefault(PARAMETERS, kHpf)), HIGH_PASS_ORDER);
}

void CRackPulseEq::SetSampleRate(float fs)
{
    CProcessingModule::SetSampleRate(fs);
    equaliser.SetSampleRate(fs);
    highPass.SetSampleRate(fs);
}

void CRackPulseEq::Reset()
{
    CProcessingModule::Reset();
    equaliser.Reset();
    highPass.Reset();
    JumpToTargets();
}

void CRackPulseEq::PreProcess(int)
{
    if (!FollowFrame(kModulePower, kInput, kOutput))
        return;
    CBaseEffect& e = *owner;

    // The smoothed switch counts as on only once it has arrived at 1.
    clipperOn = static_cast<int>(e.GetParameterScaled(kClipper, true, true)) > 0.5f;

    equaliser.SetHfBoost(Band(HIGH_BOOST_FREQUENCIES, e.GetParameterUnscaled(kHfFreq, true, true)),
                         e.GetParameterScaled(kHfBoost, true, true), e.GetParameterScaled(kHfBandwidth, true, true));
    equaliser.SetHfAtten(Band(HIGH_CUT_FREQUENCIES, e.GetParameterUnscaled(kHfCutFreq, true, true)),
                         e.GetParameterScaled(kHfCut, true, true));
    const float low = Band(LOW_FREQUENCIES, e.GetParameterUnscaled(kLfCutFreq, true, true));
    const float boost = e.GetParameterScaled(kLfBoost, true, true);
    const float cut = e.GetParameterScaled(kLfCut, true, true);
    equaliser.SetLfAtten(low, cut);
    equaliser.SetLfBoost(low, boost);

    const float step = e.GetParameterUnscaled(kHpf, true, true);
    highPassOn = static_cast<int>(step) != 0;
    const float frequency = Band(HIGH_PASS_FREQUENCIES, step);
    highPass.Set(HIGH_PASS_TYPE, frequency, HIGH_PASS_ORDER);
}

void CRackPulseEq::ProcessSample(float& left, float& right)
{
    float f, l, r;
    if (!EnterSample(left, right, l, r, f))
        return;
    equaliser.ProcessStereo(l, r);
    if (highPassOn)
        highPass.ProcessStereo(l, r);
    LeaveSample(l, r);

    MixWithDry(left, right, l, r, f);
}

void CRackPulseEq::ProcessChunk(float* left, float* right, int n)
{
    float fades[CHUNK_SIZE];
    const int active = AdvanceFade(fades, n);
    if (active == 0)
    {
        RunPendingMeters();
        return;
    }

    // The equaliser works on l and r in place; the input meters take the gained input.
    float l[CHUNK_SIZE], r[CHUNK_SIZE], gainedL[CHUNK_SIZE], gainedR[CHUNK_SIZE];
    GainInput(left, right, l, r, gainedL, gainedR, active);
    TesselDSP::CBiquadFilter<float, 0>* const tail = highPassOn ? highPass.GetSection(0) : nullptr;
    if (pendingMeterCount > 0)
    {
        // The previous chunk's mean squares step inside the sections' loop, before this chunk's
        // are metered, as sample by sample.
        CQuadMeterRun meters(*this);
        equaliser.ProcessBlock(l, r, active, tail, {&meters.MeanSquares(), pendingMeterLanes, pendingMeterCount});
        meters.FinishMeanSquares();
        pendingMeterCount = 0;
    }
    else
    {
        equaliser.ProcessBlock(l, r, active, tail);
    }
    if (outputGain.IsConstant() && endsBlock)
    {
        // No sections' loop follows in this block: the output pass runs the mean squares.
        CQuadMeterRun meters(*this);
        LeaveChunkAndMix(l, r, gainedL, gainedR, left, right, fades, active, pendingMeterLanes, &meters.MeanSquares());
        meters.FinishMeanSquares();
        return;
    }
    if (outputGain.IsConstant())
    {
        LeaveChunkAndMix(l, r, gainedL, gainedR, left, right, fades, active, pendingMeterLanes);
        pendingMeterCount = active;
        return;
    }
    LeaveChunk(l, r, active, gainedL, gainedR);
    MixWithDry(left, right, l, r, fades, active);
}

void CRackPulseEq::RunPendingMeters()
{
    if (pendingMeterCount == 0)
        return;
    CQuadMeterRun meters(*this);
    meters.MeanSquares().Steps(pendingMeterLanes, pendingMeterCount);
    meters.FinishMeanSquares();
    pendingMeterCount = 0;
}

void CRackPulseEq::ComputeFilterResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* values)
{
    equaliser.GetMagnitudeResponse(responseGrid, values);
    if (highPassOn)
        highPass.GetMagnitudeResponse(responseGrid, values);
}
