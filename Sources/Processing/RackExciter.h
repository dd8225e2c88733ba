// The exciter module: input gain, the stereo widener and the exciter (each crossfaded on its own
// In/Out switch), the goniometer rings, output gain and the soft clipper.
#pragma once

#include "Fade.h"
#include "ProcessingModule.h"
#include "Sources/Processing/dsp/CircularBuffer.h"
#include "TesselDSP/Core/Gain.h"
#include "TesselDSP/Dynamics/VariableSoftnessClipper.h"
#include "TesselDSP/Other/SonicMax.h"
#include "TesselDSP/Other/Surround.h"

// Samples per channel that the goniometer shows.
constexpr int GONIOMETER_RING_SIZE = 12000;

class CRackExciter final : public CProcessingModule
{
public:
    explicit CRackExciter(CBaseEffect* owner);

    void SetSampleRate(float fs) override;
    void Reset() override;
    void PreProcess(int n) override;
    void ProcessSample(float& left, float& right) override;
    // The same results as ProcessSample on each sample in turn, computed stage by stage so that
    // the work of neighbouring samples overlaps.
    void ProcessBlock(float* left, float* right, int n) override;
    void ComputeFilterResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* magnitudes) override;

    // The processed channels as they leave the exciter stage, before output gain and clipper.
    const CCircularBuffer& GetLeftRing() const { return leftRing; }
    const CCircularBuffer& GetRightRing() const { return rightRing; }
    const TesselDSP::CSurround<float>& GetWidener() const { return widener; }
    float GetExciterFade() const { return exciterFade.value; }
    float GetWidthFade() const { return widthFade.value; }

private:
    void ProcessChunk(float* left, float* right, int n);
    // After both processors: the goniometer rings, the analysis push, output gain, clipper and
    // output metering. Inlined in the block loop, where a call per sample would show.
    __attribute__((always_inline)) void LeaveSample(float& l, float& r);

    TesselDSP::CVariableSoftnessClipper<float> clipper;
    TesselDSP::CSonicMax<float> exciter;
    TesselDSP::CSurround<float> widener;
    TesselDSP::CGain<float, 16> inputGain;
    TesselDSP::CGain<float, 16> outputGain;
    CFade exciterFade;
    CFade widthFade;
    CCircularBuffer leftRing;
    CCircularBuffer rightRing;
    bool clipperOn = false;
    bool exciterIn = false;
    bool widthIn = false;
};
