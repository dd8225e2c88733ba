// The compressor module: input gain, side-chain high-pass, compressor-limiter, parallel "Direct"
// path, output gain, soft clipper, and a fade against the dry signal on its own Power.
#pragma once

#include "RackModule.h"
#include "Sources/Processing/dsp/CompressorLimiter.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

class CRackCompressor final : public CRackModule
{
public:
    explicit CRackCompressor(CBaseEffect* owner);

    void SetSampleRate(float fs) override;
    void Reset() override;
    void PreProcess(int n) override;
    void ProcessSample(float& left, float& right) override;
    void ComputeDynamicResponse(float* input, float* output, int n) override;

    const dsp::CCompressorLimiter& GetCompressor() const { return compressor; }

private:
    void ProcessChunk(float* left, float* right, int n) override;

    TesselDSP::CVariableSlopeFilter<float> sidechainFilter;
    // The filter's second-order sections as they run (none while it is off).
    TesselDSP::CSectionChain<float> sidechainSections;
    dsp::CCompressorLimiter compressor;
    float direct = 0.f;
    bool sidechainFilterOn = false;
};
