// The pulse equaliser module: input gain, the program equaliser, a switchable 12 dB/octave
// high-pass, output gain, soft clipper, and a fade against the dry signal on its own Power.
#pragma once

#include "RackModule.h"
#include "Sources/Processing/dsp/PulseEq.h"
#include "TesselDSP/EQ/VariableSlopeFilter.h"

class CRackPulseEq final : public CRackModule
{
public:
    explicit CRackPulseEq(CBaseEffect* owner);

    void SetSampleRate(float fs) override;
    void Reset() override;
    void PreProcess(int n) override;
    void ProcessSample(float& left, float& right) override;
    bool IsSteady() const override { return FrameSteady(); }
    bool JoinsSubBlocks() const override { return true; }
    void ComputeFilterResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* values) override;

    const dsp::CPulseEq& GetEqualiser() const { return equaliser; }
    const TesselDSP::CVariableSlopeFilter<float>& GetHighPass() const { return highPass; }
    bool IsHighPassOn() const { return highPassOn; }

private:
    // Chunks this long fill the sections' pipeline once for many sub-blocks of a joined run.
    static constexpr int CHUNK_SIZE = 256;

    void ProcessChunk(float* left, float* right, int n) override;
    // The mean squares' steps still pending, where no sections' loop follows to take them (the
    // fade came to rest at 0). The block's last chunk never leaves any.
    void RunPendingMeters();
    int NextChunk(int remaining) const override { return remaining < CHUNK_SIZE ? remaining : CHUNK_SIZE; }

    // At the module's fixed order the high-pass is one second-order section, which the block
    // path runs inside the equaliser's loop so that its state stays in registers there.
    TesselDSP::CVariableSlopeFilter<float> highPass;
    dsp::CPulseEq equaliser;
    CRelaxed<bool> highPassOn = false;  // also read by the EQ view
    // The last chunk's mean squares' steps, four lanes a sample (LeaveChunkAndMix), waiting to run
    // in the next chunk's sections' loop; none between blocks.
    alignas(16) float pendingMeterLanes[4 * CHUNK_SIZE];
    int pendingMeterCount = 0;
};
