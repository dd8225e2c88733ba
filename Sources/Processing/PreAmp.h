// The preamp product's stage, run on every sample ahead of the (empty) module chain: input pad,
// mono sum, a 512-sample phase-inversion crossfade, the tube stage with make-up gain, an optional
// second stage on the opposite polarity ("Fat Mode"), a drive crossfade, output gain and clipper,
// and 2 Hz smoothed input and output levels for the editor's VU needles.
#pragma once

#include <limits>

#include "Fade.h"
#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/Gain.h"
#include "TesselDSP/Core/Relaxed.h"
#include "TesselDSP/Distortion/TubeDrive.h"
#include "TesselDSP/Dynamics/VariableSoftnessClipper.h"

class CBaseEffect;

enum EVuChannel
{
    kVuInLeft,
    kVuInRight,
    kVuOutLeft,
    kVuOutRight,
    kVuChannels
};

class CPreAmp
{
public:
    explicit CPreAmp(CBaseEffect* effect);
    CPreAmp(const CPreAmp&) = delete;
    CPreAmp& operator=(const CPreAmp&) = delete;

    void SetSampleRate(float fs);
    void Reset();
    void PreProcess(int n);
    void ProcessSample(float& left, float& right);
    // ProcessSample on n samples in turn, computed stage by stage; the VU levels are published
    // once per 16 samples.
    void ProcessBlock(float* left, float* right, int n);

    // Levels are written by the audio thread; the editor copies them into the holds it shows.
    float GetVuLevel(int channel) const { return vu[channel].level; }
    float GetVuHold(int channel) const { return vu[channel].hold; }
    void HoldVuLevels()
    {
        for (CVu& v : vu)
            v.hold = v.level.load();
    }

    float GetDriveFade() const { return driveFade.value; }
    float GetMainMakeUp() const { return mainMakeUp; }
    float GetFatMakeUp() const { return fatMakeUp; }
    const TesselDSP::CTubeDrive<float>& GetFatStage() const { return fatStage; }

private:
    struct CVu
    {
        CRelaxed<float> level = 0.f;
        CRelaxed<float> hold = 0.f;
    };
    // What the smoothed "Tube Drive" value last gave.
    struct CDriveCurves
    {
        float amount = std::numeric_limits<float>::quiet_NaN();
        float gainDb = 0.f;
        float mainMakeUp = 1.f;
        float fatMakeUp = 1.f;
    };

    CBaseEffect* effect;
    TesselDSP::CTubeDrive<float> mainStage;
    TesselDSP::CTubeDrive<float> fatStage;
    TesselDSP::CVariableSoftnessClipper<float> clipper;
    TesselDSP::CGain<float, 16> inputPad;
    TesselDSP::CGain<float, 16> outputGain;
    CFade driveFade;
    CFade phaseFade;
    CVu vu[kVuChannels];
    CDriveCurves drive;
    float mainMakeUp = 1.f;
    float fatMakeUp = 1.f;
    bool mono = false;
    bool phaseInverted = false;
    bool clipperOn = false;
    bool driveOn = false;
    bool biasOn = false;
    bool fatOn = false;
    TesselDSP::CBiquadFilter<double, 0> inputVu;
    TesselDSP::CBiquadFilter<double, 0> outputVu;
};
