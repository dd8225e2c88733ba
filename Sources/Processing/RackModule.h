// What every product module of the rack shares around its own processor: input and output gain
// ramps, the output clipper, the fade against the dry signal on its own Power, and the
// sub-block frame that keeps processing a sub-block stage by stage equal to sample by sample.
#pragma once

#include "Fade.h"
#include "ProcessingModule.h"
#include "TesselDSP/Core/Gain.h"
#include "TesselDSP/Dynamics/VariableSoftnessClipper.h"

class CRackModule : public CProcessingModule
{
public:
    // The block in chunks (NextChunk): ProcessSample on each sample in turn, computed stage by
    // stage by the module's ProcessChunk.
    void ProcessBlock(float* left, float* right, int n) final
    {
        for (int start = 0; start < n;)
        {
            const int length = NextChunk(n - start);
            endsBlock = start + length == n;
            ProcessChunk(left + start, right + start, length);
            start += length;
        }
    }
    float GetFadeValue() const { return fade.value; }

protected:
    explicit CRackModule(CBaseEffect* owner);

    // Once per sub-block: the gains from their parameters (dB).
    void SetGains(int inputIndex, int outputIndex);
    // Once per sub-block, first: the module's own Power (false while it is off), the gains, then
    // whether the module's other settings may have moved since it last read them.
    bool FollowFrame(int powerIndex, int inputIndex, int outputIndex)
    {
        if (!FollowPower(powerIndex, fade))
            return false;
        SetGains(inputIndex, outputIndex);
        return SettingsMoved();
    }
    // The gain ramps and the fade end at their targets at once.
    void JumpToTargets();

    // IsSteady for a module whose PreProcess is FollowFrame and then sets only what depends on the
    // settings that moved: the settings were taken, and when the module processes, the fade and
    // both gains hold still. Off, the module's PreProcess stops after its Power.
    bool FrameSteady() const
    {
        if (enabled && settingsGeneration != owner->GetParameterGeneration())
            return false;
        if (fade.arrived && (!enabled || (inputGain.IsConstant() && outputGain.IsConstant())))
            return true;
        // Moving, unless the effect's Power keeps the module from processing: the switch as the
        // effect's Process reads it.
        return !(owner->GetParameterScaled(POWER_PARAMETER, false, true) > 0.5f);
    }

    // A module's ProcessSample around its own stage. EnterSample advances the fade and answers
    // false when it stands at 0, and the sample stays untouched; otherwise l and r hold the gained
    // pair, metered. LeaveSample pushes the analysis, runs the output stages and meters the output.
    bool EnterSample(float left, float right, float& l, float& r, float& fadeValue)
    {
        fadeValue = fade.Advance();
        if (fadeValue == 0.f)
            return false;
        l = left;
        r = right;
        inputGain.ProcessStereo(l, r);
        MeterInput(l, r);
        return true;
    }
    void LeaveSample(float& l, float& r)
    {
        PushAnalysis(l, r);
        OutputStages(l, r);
        MeterOutput(l, r);
    }
    // The same steps after the module's own stage over a chunk.
    void LeaveChunk(float* l, float* r, int n)
    {
        PushAnalysisBlock(l, r, n);
        OutputStages(l, r, n);
        MeterOutputBlock(l, r, n);
    }
    // LeaveChunk metering the gained input as well, which the caller kept aside: input and output
    // meters in one pass, their recursions side by side.
    void LeaveChunk(float* l, float* r, int n, const float* gainedL, const float* gainedR)
    {
        PushAnalysisBlock(l, r, n);
        OutputStages(l, r, n);
        MeterInputOutputBlock(gainedL, gainedR, l, r, n);
    }

    // LeaveChunk metering the gained input as well, then MixWithDry into left and right, in one
    // pass, for an output gain that holds still over the chunk (IsConstant); l is used up. The
    // peaks are stored, and meterLanes gets four lanes per sample (EMeterChannel order) for the
    // mean squares' steps, which are bound by their latency: the pass runs them too when given
    // steps (next to its own work), else the caller runs them next to other work.
    void LeaveChunkAndMix(float* l, const float* r, const float* gainedL, const float* gainedR, float* left,
                          float* right, const float* fades, int n, float* meterLanes,
                          TesselDSP::CMeanSquares4* steps = nullptr);

    // Advances the fade over n samples into fades and answers how many samples are processed. A
    // fade reaches 0 only on arriving there, so those samples always lead the chunk and the rest
    // stay untouched, exactly as sample by sample.
    int AdvanceFade(float* fades, int n)
    {
        if (fade.arrived)
        {
            const float v = fade.value;
            if (v == 0.f)
                return 0;
            for (int k = 0; k < n; ++k)
                fades[k] = v;
            return n;
        }
        int active = 0;
        for (; active < n; ++active)
        {
            fades[active] = fade.Advance();
            if (fades[active] == 0.f)
                break;
        }
        return active;
    }

    // The input gain over n samples of left and right into gainedL and gainedR, with a copy of
    // each for a side chain to filter.
    void GainInput(const float* left, const float* right, float* gainedL, float* gainedR, float* sideL, float* sideR,
                   int n)
    {
        if (inputGain.IsConstant())
        {
            // A float product rounds the exact product once, as the gain's product in double does.
            const float g = inputGain.GetCurrentGain();
            for (int k = 0; k < n; ++k)
            {
                gainedL[k] = sideL[k] = left[k] * g;
                gainedR[k] = sideR[k] = right[k] * g;
            }
            return;
        }
        for (int k = 0; k < n; ++k)
        {
            gainedL[k] = left[k];
            gainedR[k] = right[k];
        }
        inputGain.ProcessBlock(gainedL, gainedR, n);
        for (int k = 0; k < n; ++k)
        {
            sideL[k] = gainedL[k];
            sideR[k] = gainedR[k];
        }
    }

    // Output gain, then the clipper when on: one sample, and n samples.
    void OutputStages(float& left, float& right)
    {
        outputGain.ProcessStereo(left, right);
        if (clipperOn)
        {
            clipper.Process(left);
            clipper.Process(right);
        }
    }
    void OutputStages(float* left, float* right, int n)
    {
        outputGain.ProcessBlock(left, right, n);
        if (clipperOn)
        {
            clipper.ProcessBlock(left, n);
            clipper.ProcessBlock(right, n);
        }
    }

    // out = dry + (wet - dry) * fade, in place over the dry samples: one pair, and n samples.
    static void MixWithDry(float& left, float& right, float wetL, float wetR, float fadeValue)
    {
        left = left + (wetL - left) * fadeValue;
        right = right + (wetR - right) * fadeValue;
    }
    static void MixWithDry(float* left, float* right, const float* wetL, const float* wetR, const float* fades, int n)
    {
        for (int k = 0; k < n; ++k)
        {
            const float dryL = left[k], dryR = right[k];
            left[k] = dryL + (wetL[k] - dryL) * fades[k];
            right[k] = dryR + (wetR[k] - dryR) * fades[k];
        }
    }

    virtual void ProcessChunk(float* left, float* right, int n) = 0;
    // The length of the next chunk when remaining samples are left: at most one sub-block, which
    // the chunk buffers of most modules hold.
    virtual int NextChunk(int remaining) const { return remaining < SUB_BLOCK_SIZE ? remaining : SUB_BLOCK_SIZE; }

    TesselDSP::CGain<float, 16> inputGain;
    TesselDSP::CGain<float, 16> outputGain;
    TesselDSP::CVariableSoftnessClipper<float> clipper;
    CFade fade;
    bool clipperOn = false;
    bool endsBlock = false;  // the chunk ProcessChunk is given ends its block

};
