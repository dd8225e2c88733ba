// The gate module: input gain, a side chain through a high-pass and a low-pass of selectable
// slope, the gate-expander, output gain, soft clipper, a side-chain listen switch, and a fade
// against the dry signal on its own Power.
#pragma once

#include "RackModule.h"
#include "Sources/Processing/dsp/GateExpander.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

class CRackGate final : public CRackModule
{
public:
    explicit CRackGate(CBaseEffect* owner);

    void SetSampleRate(float fs) override;
    void Reset() override;
    void PreProcess(int n) override;
    void ProcessSample(float& left, float& right) override;
    void ComputeDynamicResponse(float* input, float* output, int n) override;

    const dsp::CGateExpander& GetGateExpander() const { return gate; }

private:
    // The gate-expander's settings from the unscaled values of its six controls.
    void SetDynamics(float threshold, float hold, float release, float range, float fastAttack, float mode);
    void ProcessChunk(float* left, float* right, int n) override;

    TesselDSP::CVariableSlopeFilter<float> highPass;
    TesselDSP::CVariableSlopeFilter<float> lowPass;
    // The second-order sections of both side-chain filters, high-pass first, as they run.
    TesselDSP::CSectionChain<float> sidechainSections;
    dsp::CGateExpander gate;
    bool highPassOn = false;
    bool lowPassOn = false;
    bool listenOn = false;
};
