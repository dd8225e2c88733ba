// Program equaliser: a low shelf boost and a low shelf cut on one corner, run in parallel so both
// can be dialled in at once, then a high bell boost with bandwidth and a high shelf cut. A section
// whose amount is 0 is skipped and keeps its design and state.
#pragma once

#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/FilterResponse.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Core/RmsDetector.h"

namespace dsp {

class CPulseEq
{
public:
    explicit CPulseEq(float sampleRate);

    void Reset();
    void SetSampleRate(float rate);

    // Amounts and bandwidth 0..1; frequencies in Hz.
    void SetLfBoost(float frequency, float amount);
    void SetLfAtten(float frequency, float amount);
    void SetHfBoost(float frequency, float amount, float bandwidth);
    void SetHfAtten(float frequency, float amount);

    void ProcessStereo(float& left, float& right)
    {
        ProcessLow(left, right);
        ProcessHighBoost(left, right);
        ProcessHighCut(left, right);
    }

    // The three stages of ProcessStereo, for callers that run neighbouring samples side by side.
    void ProcessLow(float& left, float& right)
    {
        const bool boost = lfBoostActive;
        const bool atten = lfAttenActive;
        if (!boost && !atten)
            return;
        float boostL = left, boostR = right;
        float attenL = left, attenR = right;
        if (boost)
            lfBoost.ProcessStereo(boostL, boostR);
        if (atten)
            lfAtten.ProcessStereo(attenL, attenR);
        // Both shelves see the dry input; the sum adds boost and cut.
        left = (boostL + attenL) - left;
        right = (boostR + attenR) - right;
    }
    void ProcessHighBoost(float& left, float& right)
    {
        if (hfBoostActive)
            hfBoost.ProcessStereo(left, right);
    }
    void ProcessHighCut(float& left, float& right)
    {
        if (hfAttenActive)
            hfAtten.ProcessStereo(left, right);
    }

    // Steps of a recursion of the caller's over count samples of four lanes each, which run inside
    // the sections' loop where it can take them, so that their latency overlaps the sections'.
    struct CSideSteps
    {
        TesselDSP::CMeanSquares4* run;
        const float* lanes;
        int count;
    };

    // ProcessStereo over n samples in turn, then tail's ProcessStereo when given, with every
    // section's state in registers for the run; and all of side's steps.
    void ProcessBlock(float* left, float* right, int n, TesselDSP::CBiquadFilter<float, 0>* tail = nullptr,
                      const CSideSteps& side = {});

    // Multiplies the equaliser's magnitude into response (user-interface thread). The parallel low
    // pair is drawn as the sum of its magnitudes, ignoring the phase between the two paths.
    void GetMagnitudeResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* response) const;

    const TesselDSP::CBiquadFilter<float, 1>& GetLfBoostFilter() const { return lfBoost; }
    const TesselDSP::CBiquadFilter<float, 1>& GetLfAttenFilter() const { return lfAtten; }
    const TesselDSP::CBiquadFilter<float, 1>& GetHfAttenFilter() const { return hfAtten; }
    const TesselDSP::CBiquadFilter<float, 0>& GetHfBoostFilter() const { return hfBoost; }
    bool IsLfBoostActive() const { return lfBoostActive; }
    bool IsLfAttenActive() const { return lfAttenActive; }
    bool IsHfBoostActive() const { return hfBoostActive; }
    bool IsHfAttenActive() const { return hfAttenActive; }

private:
    // ProcessBlock for one combination of active sections, so the loop holds no branch.
    template <bool LOW_BOOST, bool LOW_CUT, bool HIGH_BOOST, bool HIGH_CUT, bool TAIL>
    void RunBlock(float* left, float* right, int n, TesselDSP::CBiquadFilter<float, 0>* tail);

    // The module calls every setter once per sub-block. A call with the arguments of the previous
    // call would redesign to the very same coefficients, so it is skipped.
    struct CLastCall
    {
        bool valid = false;
        float frequency = 0.f;
        float amount = 0.f;
        float bandwidth = 0.f;
        bool Repeats(float f, float a, float b) const
        {
            return valid && f == frequency && a == amount && b == bandwidth;
        }
        void Store(float f, float a, float b)
        {
            valid = true;
            frequency = f;
            amount = a;
            bandwidth = b;
        }
    };

    TesselDSP::CBiquadFilter<float, 1> lfBoost;
    TesselDSP::CBiquadFilter<float, 1> lfAtten;
    TesselDSP::CBiquadFilter<float, 1> hfAtten;
    TesselDSP::CBiquadFilter<float, 0> hfBoost;
    // Read by the views on another thread.
    CRelaxed<bool> lfBoostActive = false;
    CRelaxed<bool> lfAttenActive = false;
    CRelaxed<bool> hfBoostActive = false;
    CRelaxed<bool> hfAttenActive = false;
    CLastCall lastLfBoost;
    CLastCall lastLfAtten;
    CLastCall lastHfBoost;
    CLastCall lastHfAtten;
};

}  // namespace dsp
