// The bus compressor module: input gain, side-chain high-pass, bus compressor with stepped
// attack, release and ratio (the ratio also choosing the knee and shifting the threshold), output
// gain, soft clipper, and a fade against the dry signal on its own Power.
#pragma once

#include "RackModule.h"
#include "Sources/Processing/dsp/BusCompressor.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

class CRackBusCompressor final : public CRackModule
{
public:
    explicit CRackBusCompressor(CBaseEffect* owner);

    void SetSampleRate(float fs) override;
    void Reset() override;
    void PreProcess(int n) override;
    void ProcessSample(float& left, float& right) override;
    void ComputeDynamicResponse(float* input, float* output, int n) override;

    const dsp::CBusCompressor& GetCompressor() const { return compressor; }
    const TesselDSP::CVariableSlopeFilter<float>& GetSidechainFilter() const { return sidechainFilter; }
    bool IsSidechainFilterOn() const { return sidechainFilterOn; }

private:

    // Hands the stepped tables' settings for these parameter values to the compressor.
    void ApplySettings(float threshold, int ratioEntry, int attackEntry, int releaseEntry);
    void ProcessChunk(float* left, float* right, int n) override;

    // What the compressor's curve and the side-chain filter's design were last made from.
    struct CApplied
    {
        float threshold = 0.f;
        int ratioEntry = -1;  // never an entry, so the first sub-block sets the curve
        float filterFrequency = 0.f;
        int filterOrder = 0;
    };

    TesselDSP::CVariableSlopeFilter<float> sidechainFilter;
    dsp::CBusCompressor compressor;
    bool sidechainFilterOn = false;
    CApplied applied;
};
