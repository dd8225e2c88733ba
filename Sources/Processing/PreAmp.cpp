/*
 * Runs the preamp chain either per sample or per sub-block. PreProcess reads the parameters and
 * recomputes the tube curves. ProcessSample or ProcessBlock then apply the pad, mono sum, phase
 * crossfade, main and optional fat stage, drive crossfade, output gain and clipper. Rectified
 * input and output magnitudes go through 2 Hz low-pass filters to give the VU levels.
 */
#include "PreAmp.h"

#include <cmath>

#include "Individual/PreAmp/Parameters.h"
#include "ModuleClipper.h"
#include "PlexSDK/BaseEffect.h"
#include "ProcessingModule.h"
#include "TesselDSP/Core/Util.h"

namespace {

using namespace PreAmp;

constexpr double VU_CORNER_HZ = 2.0;
constexpr double VU_Q = 0.7071067811865476;
// Re-aimed every sub-block, so the drive mix closes 1/16 of the remaining distance per sub-block.
constexpr float DRIVE_FADE_STEP = 0.00390625f;
constexpr float PHASE_FADE_STEP = 0.001953125f;  // 512 samples
// The bias both tube stages are aimed at while Tube Bias is on; they are aimed at 0 otherwise.
constexpr float BIAS_TARGET = -0.33333334f;

// Make-up gain in dB for a drive amount, a fit to the tube stage's loss.
float MakeUpDb(float x)
{
    // Cubic in Horner form: x = 0 gives 0.0084 dB, x = 0.5 about 0.57 dB, and x = 1 about 3.91 dB.
    return ((3.3605f * x + 0.5186f) * x + 0.0264f) * x + 0.0084f;
}

}  // namespace

CPreAmp::CPreAmp(CBaseEffect* e)
    : effect(e), mainStage(MODULE_RATE), fatStage(MODULE_RATE), inputVu(MODULE_RATE), outputVu(MODULE_RATE)
{
    ConfigureModuleClipper(clipper);
    // A Q of 1/√2 makes a Butterworth low-pass, which turns the rectified signal into a slowly
    // moving level.
    inputVu.Set(TesselDSP::kBiquadLowPass, VU_CORNER_HZ, VU_Q, 0.0);
    outputVu.Set(TesselDSP::kBiquadLowPass, VU_CORNER_HZ, VU_Q, 0.0);
}

void CPreAmp::SetSampleRate(float fs)
{
    mainStage.SetSampleRate(fs);
    fatStage.SetSampleRate(fs);
    inputVu.SetSampleRate(static_cast<double>(fs));
    outputVu.SetSampleRate(static_cast<double>(fs));
}

// The phase fade jumps to its target so that a pending inversion is not heard as a fade after the
// reset.
void CPreAmp::Reset()
{
    for (CVu& v : vu)
    {
        v.level = 0.f;
        v.hold = 0.f;
    }
    mainStage.Reset();
    fatStage.Reset();
    inputPad.Reset();
    outputGain.Reset();
    phaseFade.JumpToTarget();
}

void CPreAmp::PreProcess(int)
{
    CBaseEffect& e = *effect;

    // A switch counts as on above 0.5 of its unscaled value; drive counts as on when its scaled
    // value is above 0.
    mono = e.GetParameterUnscaled(kMono, false, true) > 0.5f;
    clipperOn = e.GetParameterUnscaled(kClipper, false, true) > 0.5f;
    driveOn = e.GetParameterScaled(kTubeDrive, false, true) > 0.f;

    inputPad.SetGain(e.GetParameterUnscaled(kInputPad, true, true));
    outputGain.SetGain(e.GetParameterUnscaled(kOutput, true, true));

    driveFade.Aim(driveOn ? 1.f : 0.f, DRIVE_FADE_STEP);

    const bool inverted = e.GetParameterUnscaled(kPhase, false, true) > 0.5f;
    // The phase fade is re-aimed only when the switch flips; phaseInverted keeps the last target.
    if (inverted != phaseInverted)
    {
        phaseFade.Aim(inverted ? 1.f : 0.f, PHASE_FADE_STEP);
        phaseInverted = inverted;
    }

    biasOn = e.GetParameterUnscaled(kTubeBias, false, true) > 0.5f;
    fatOn = e.GetParameterUnscaled(kFatMode, false, true) > 0.5f;

    // The curves depend on the drive alone; recomputed only when its smoothed value moved.
    const float s = e.GetParameterScaled(kTubeDrive, true, true);
    // drive.amount starts as NaN, which equals nothing, so the first call always fills the curves.
    // With s = 1: b = 0.8 and gainDb = 0.8^0.85·27 − 12 ≈ 10.3 dB; main make-up is MakeUpDb(1) ≈
    // 3.91 dB and fat make-up is MakeUpDb(0.8) ≈ 2.08 dB. With s = 0, gainDb is −12 dB.
    if (!(s == drive.amount))
    {
        drive.amount = s;
        const float b = powf(s, 1.5f) * 0.8f;
        drive.gainDb = powf(b, 0.85f) * 27.f - 12.f;
        drive.mainMakeUp = TesselDSP::DbToLinear(MakeUpDb(s));
        drive.fatMakeUp = TesselDSP::DbToLinear(MakeUpDb(b));
    }
    const float biasTarget = biasOn ? BIAS_TARGET : 0.f;

    mainStage.SetDriveGain(drive.gainDb);
    mainStage.AimBias(biasTarget);
    mainMakeUp = drive.mainMakeUp;

    // While Fat Mode is off, the fat stage and fatMakeUp keep the values from the last call that
    // had it on.
    if (fatOn)
    {
        fatStage.SetDriveGain(drive.gainDb);
        fatStage.AimBias(biasTarget);
        fatMakeUp = drive.fatMakeUp;
    }
}

void CPreAmp::ProcessSample(float& left, float& right)
{
    double levelL = std::fabs(static_cast<double>(left));
    double levelR = std::fabs(static_cast<double>(right));
    inputVu.ProcessStereo(levelL, levelR);
    vu[kVuInLeft].level = static_cast<float>(levelL);
    vu[kVuInRight].level = static_cast<float>(levelR);

    float l = left, r = right;
    inputPad.ProcessStereo(l, r);
    if (mono)
        l = r = (l + r) * 0.5f;

    // x + (−x − x)·f is x·(1 − 2f): f = 0 passes x, 0.5 gives silence and 1 gives −x. pL and pR
    // keep this phase-only pair as the dry side of the drive crossfade.
    const float f = phaseFade.Advance();
    const float pL = l + (-l - l) * f;
    const float pR = r + (-r - r) * f;
    l = pL;
    r = pR;

    mainStage.ProcessStereo(l, r);
    l *= mainMakeUp;
    r *= mainMakeUp;

    if (fatOn)
    {
        // The fat stage works on the flipped signal and its output is flipped back, so both stages
        // leave the path with the same polarity.
        l = -l;
        r = -r;
        fatStage.ProcessStereo(l, r);
        l = -(l * fatMakeUp);
        r = -(r * fatMakeUp);
    }

    // d = 0 gives the phase-only pair, so once drive is off and its fade has settled, neither tube
    // stage nor any make-up gain reaches the output.
    const float d = driveFade.Advance();
    l = pL + (l - pL) * d;
    r = pR + (r - pR) * d;

    outputGain.ProcessStereo(l, r);
    if (clipperOn)
    {
        clipper.Process(l);
        clipper.Process(r);
    }

    levelL = std::fabs(static_cast<double>(l));
    levelR = std::fabs(static_cast<double>(r));
    outputVu.ProcessStereo(levelL, levelR);
    vu[kVuOutLeft].level = static_cast<float>(levelL);
    vu[kVuOutRight].level = static_cast<float>(levelR);

    left = l;
    right = r;
}

void CPreAmp::ProcessBlock(float* left, float* right, int n)
{
    // Each chunk holds m samples, at most SUB_BLOCK_SIZE, which the stack arrays below rely on;
    // the VU levels come from the chunk's last sample only.
    ForEachSubBlock(left, right, n, [this](float* chunkL, float* chunkR, int m) {
        float* io[2] = {chunkL, chunkR};

        double levelL[SUB_BLOCK_SIZE], levelR[SUB_BLOCK_SIZE];
        for (int k = 0; k < m; ++k)
        {
            levelL[k] = std::fabs(static_cast<double>(io[0][k]));
            levelR[k] = std::fabs(static_cast<double>(io[1][k]));
        }
        inputVu.ProcessBlock(levelL, levelR, m);
        vu[kVuInLeft].level = static_cast<float>(levelL[m - 1]);
        vu[kVuInRight].level = static_cast<float>(levelR[m - 1]);

        float l[SUB_BLOCK_SIZE], r[SUB_BLOCK_SIZE], pL[SUB_BLOCK_SIZE], pR[SUB_BLOCK_SIZE];
        for (int k = 0; k < m; ++k)
        {
            l[k] = io[0][k];
            r[k] = io[1][k];
        }
        inputPad.ProcessBlock(l, r, m);
        if (mono)
            for (int k = 0; k < m; ++k)
                l[k] = r[k] = (l[k] + r[k]) * 0.5f;
        // Each fade advances once per sample, as in ProcessSample, so both fades take the same
        // values whichever path runs.
        for (int k = 0; k < m; ++k)
        {
            const float f = phaseFade.Advance();
            l[k] = pL[k] = l[k] + (-l[k] - l[k]) * f;
            r[k] = pR[k] = r[k] + (-r[k] - r[k]) * f;
        }

        mainStage.ProcessBlock(l, r, m);
        for (int k = 0; k < m; ++k)
        {
            l[k] *= mainMakeUp;
            r[k] *= mainMakeUp;
        }
        if (fatOn)
        {
            for (int k = 0; k < m; ++k)
            {
                l[k] = -l[k];
                r[k] = -r[k];
            }
            fatStage.ProcessBlock(l, r, m);
            for (int k = 0; k < m; ++k)
            {
                l[k] = -(l[k] * fatMakeUp);
                r[k] = -(r[k] * fatMakeUp);
            }
        }

        for (int k = 0; k < m; ++k)
        {
            const float d = driveFade.Advance();
            l[k] = pL[k] + (l[k] - pL[k]) * d;
            r[k] = pR[k] + (r[k] - pR[k]) * d;
        }
        outputGain.ProcessBlock(l, r, m);
        if (clipperOn)
        {
            clipper.ProcessBlock(l, m);
            clipper.ProcessBlock(r, m);
        }

        for (int k = 0; k < m; ++k)
        {
            levelL[k] = std::fabs(static_cast<double>(l[k]));
            levelR[k] = std::fabs(static_cast<double>(r[k]));
            io[0][k] = l[k];
            io[1][k] = r[k];
        }
        outputVu.ProcessBlock(levelL, levelR, m);
        vu[kVuOutLeft].level = static_cast<float>(levelL[m - 1]);
        vu[kVuOutRight].level = static_cast<float>(levelR[m - 1]);
    });
}
