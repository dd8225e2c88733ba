#include "RackExciter.h"

#include "Individual/Exciter/Parameters.h"
#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"

namespace {

using namespace Exciter;

// The EQ view: while it shows, the exciter's curve follows the knobs even with the exciter out.
constexpr float DISPLAY_EQ = 1.f;

// Starts a fade toward the switch's new state; answers the state to store.
bool FollowSwitch(bool on, bool wasOn, CFade& fade)
{
    if (on != wasOn)
        fade.Aim(on ? 1.f : 0.f, POWER_FADE_STEP);
    return on;
}

// Runs the processor over each stretch of samples whose fade is above 0 and mixes its result
// into the dry signal by the fade, as ProcessSample does one sample at a time.
template <typename TProcessor>
void CrossfadeRuns(TProcessor& processor, const float* fade, int n, float* dryL, float* dryR, float* l, float* r)
{
    for (int k = 0; k < n;)
    {
        if (!(fade[k] > 0.f))
        {
            ++k;
            continue;
        }
        int end = k;
        for (; end < n && fade[end] > 0.f; ++end)
        {
            dryL[end] = l[end];
            dryR[end] = r[end];
        }
        processor.ProcessBlock(l + k, r + k, end - k);
        for (; k < end; ++k)
        {
            l[k] = dryL[k] + (l[k] - dryL[k]) * fade[k];
            r[k] = dryR[k] + (r[k] - dryR[k]) * fade[k];
        }
    }
}

}  // namespace

inline void CRackExciter::LeaveSample(float& l, float& r)
{
    leftRing.PushSample(l);
    rightRing.PushSample(r);
    PushAnalysis(l, r);
    outputGain.ProcessStereo(l, r);
    if (clipperOn)
    {
        clipper.Process(l);
        clipper.Process(r);
    }
    MeterOutput(l, r);
}

CRackExciter::CRackExciter(CBaseEffect* o) : CProcessingModule(o), exciter(MODULE_RATE), widener(MODULE_RATE)
{
    ConfigureModuleClipper(clipper);
    leftRing.SetSize(GONIOMETER_RING_SIZE);
    rightRing.SetSize(GONIOMETER_RING_SIZE);
}

void CRackExciter::SetSampleRate(float fs)
{
    CProcessingModule::SetSampleRate(fs);
    widener.SetSampleRate(fs);
    exciter.UpdateCoefficients(fs);
}

void CRackExciter::Reset()
{
    CProcessingModule::Reset();
    widener.Reset();
    exciter.Reset();
    inputGain.Reset();
    outputGain.Reset();
    exciterFade.JumpToTarget();
    widthFade.JumpToTarget();
}

void CRackExciter::PreProcess(int)
{
    CBaseEffect& e = *owner;
    const bool exciterOn = e.GetParameterScaled(kExciterInOut, true, true) > 0.5f;
    const bool widthOn = e.GetParameterScaled(kStereoWidthInOut, true, true) > 0.5f;
    exciterIn = FollowSwitch(exciterOn, exciterIn, exciterFade);
    widthIn = FollowSwitch(widthOn, widthIn, widthFade);
    enabled = exciterOn || widthOn;
    if (!exciterOn && !widthOn)
        return;

    clipperOn = e.GetParameterUnscaled(kClipper, true, true) > 0.5f;
    inputGain.SetGain(e.GetParameterUnscaled(kInput, true, true));
    outputGain.SetGain(e.GetParameterUnscaled(kOutput, true, true));

    // While the widener is out its gains keep their last values.
    if (widthIn)
    {
        const float w = e.GetParameterScaled(kStereoWidth, true, true);
        widener.sideGain = 2.f * w;
        widener.middleGain = 0.5f * w;
    }

    if (!exciterIn && e.GetParameterUnscaled(kDisplayType, true, true) != DISPLAY_EQ)
        return;
    exciter.SetClarity(e.GetParameterScaled(kClarity, true, true));
    exciter.SetFullness(e.GetParameterScaled(kFullness, true, true));
    exciter.diffuse = e.GetParameterScaled(kDiffuse, true, true) * 0.3f * 10.f;
}

void CRackExciter::ProcessSample(float& left, float& right)
{
    const float a = exciterFade.Advance();
    const float b = widthFade.Advance();
    if (a == 0.f && b == 0.f)
        return;

    float l = left, r = right;
    inputGain.ProcessStereo(l, r);
    MeterInput(l, r);
    if (b > 0.f)
    {
        const float dryL = l, dryR = r;
        widener.ProcessStereo(l, r);
        l = dryL + (l - dryL) * b;
        r = dryR + (r - dryR) * b;
    }
    if (a > 0.f)
    {
        const float dryL = l, dryR = r;
        exciter.ProcessStereo(l, r);
        l = dryL + (l - dryL) * a;
        r = dryR + (r - dryR) * a;
    }
    LeaveSample(l, r);
    left = l;
    right = r;
}

void CRackExciter::ProcessBlock(float* left, float* right, int n)
{
    ForEachSubBlock(left, right, n, [this](float* l, float* r, int m) { ProcessChunk(l, r, m); });
}

void CRackExciter::ProcessChunk(float* left, float* right, int n)
{
    // Fade values first. Both fades are 0 together only once both have arrived there, so the
    // processed samples lead the chunk and the rest stay untouched, as sample by sample.
    float a[SUB_BLOCK_SIZE], b[SUB_BLOCK_SIZE];
    int active = 0;
    for (; active < n; ++active)
    {
        a[active] = exciterFade.Advance();
        b[active] = widthFade.Advance();
        if (a[active] == 0.f && b[active] == 0.f)
            break;
    }

    float dryL[SUB_BLOCK_SIZE], dryR[SUB_BLOCK_SIZE], l[SUB_BLOCK_SIZE], r[SUB_BLOCK_SIZE];
    for (int k = 0; k < active; ++k)
    {
        float x = left[k], y = right[k];
        inputGain.ProcessStereo(x, y);
        l[k] = x;
        r[k] = y;
    }
    for (int k = 0; k < active; ++k)
        MeterInput(l[k], r[k]);
    CrossfadeRuns(widener, b, active, dryL, dryR, l, r);
    CrossfadeRuns(exciter, a, active, dryL, dryR, l, r);
    for (int k = 0; k < active; ++k)
    {
        float x = l[k], y = r[k];
        LeaveSample(x, y);
        left[k] = x;
        right[k] = y;
    }
}

void CRackExciter::ComputeFilterResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* magnitudes)
{
    exciter.GetMagnitudeResponse(responseGrid, magnitudes);
}
