/*
 * Implements the module base: no-op default hooks, the power-fade and settings-change checks for
 * product modules, and the meters. The audio thread raises each cell's accumulator through the
 * metering in the header. MeterDecay, on the user-interface thread, folds that accumulator into
 * the display with the cell's ballistics and clears it.
 */
#include "ProcessingModule.h"

#include <cmath>

#include "PlexSDK/BaseEffect.h"
#include "TesselDSP/Core/Util.h"

// The analysis ring size and the RMS windows are fixed here; the detectors get the rate in
// SetSampleRate.
CProcessingModule::CProcessingModule(CBaseEffect* o) : owner(o)
{
    analysis.SetSize(ANALYSIS_RING_SIZE);
    for (auto& detector : rmsDetectors)
        detector.SetWindow(METER_RMS_WINDOW_MS);
}

CProcessingModule::~CProcessingModule() = default;

void CProcessingModule::SetBlockSize(int) {}

void CProcessingModule::SetSampleRate(float fs)
{
    sampleRate = fs;
    // Forgetting the generation makes the next SettingsMoved answer true, so rate-dependent
    // settings are recomputed even when the parameters are unchanged.
    settingsGeneration = NO_GENERATION;
    for (auto& detector : rmsDetectors)
        detector.SetSampleRate(fs);
}

void CProcessingModule::SetHostTempo(float) {}
void CProcessingModule::SetHostSamplePos(float) {}
void CProcessingModule::OnTransportStart() {}
void CProcessingModule::OnTransportStop() {}

void CProcessingModule::SetProcessingOrder(int order)
{
    processingOrder = order;
}

int CProcessingModule::GetProcessingOrder()
{
    return processingOrder;
}

void CProcessingModule::Reset()
{
    settingsGeneration = NO_GENERATION;
    ResetMeters();
    analysis.Reset();
    for (auto& detector : rmsDetectors)
        detector.Reset();
}

void CProcessingModule::PreProcess(int) {}

bool CProcessingModule::FollowPower(int powerIndex, CFade& fade)
{
    // enabled holds the last target, so the fade is aimed only on a change. The answer is the new
    // state, which turns false at once on switch-off while the fade still runs out.
    const bool on = owner->GetParameterScaled(powerIndex, true, true) > 0.5f;
    if (on != enabled)
    {
        fade.Aim(on ? 1.f : 0.f, POWER_FADE_STEP);
        enabled = on;
    }
    return on;
}

bool CProcessingModule::SettingsMoved()
{
    const uint64_t generation = owner->GetParameterGeneration();
    // After Reset or SetSampleRate, settingsGeneration holds NO_GENERATION, so the first call then
    // answers true.
    if (generation == settingsGeneration)
        return false;
    settingsGeneration = generation;
    return true;
}

void CProcessingModule::ProcessBlock(float* left, float* right, int n)
{
    for (int k = 0; k < n; ++k)
        ProcessSample(left[k], right[k]);
}

float CProcessingModule::GetInMeterL() { return level[kInLeft].display; }
float CProcessingModule::GetInMeterR() { return level[kInRight].display; }
float CProcessingModule::GetOutMeterL() { return level[kOutLeft].display; }
float CProcessingModule::GetOutMeterR() { return level[kOutRight].display; }
// The rms cells hold mean squares, so the root is taken on read: 0.25 shows as 0.5.
float CProcessingModule::GetInRmsL() { return sqrtf(rms[kInLeft].display); }
float CProcessingModule::GetInRmsR() { return sqrtf(rms[kInRight].display); }
float CProcessingModule::GetOutRmsL() { return sqrtf(rms[kOutLeft].display); }
float CProcessingModule::GetOutRmsR() { return sqrtf(rms[kOutRight].display); }
float CProcessingModule::GetInPeakL() { return peak[kInLeft].display; }
float CProcessingModule::GetInPeakR() { return peak[kInRight].display; }
float CProcessingModule::GetOutPeakL() { return peak[kOutLeft].display; }
float CProcessingModule::GetOutPeakR() { return peak[kOutRight].display; }
float CProcessingModule::GetInOverloadL() { return overload[kInLeft].display; }
float CProcessingModule::GetInOverloadR() { return overload[kInRight].display; }
float CProcessingModule::GetOutOverloadL() { return overload[kOutLeft].display; }
float CProcessingModule::GetOutOverloadR() { return overload[kOutRight].display; }
float CProcessingModule::GetSidechainMeter() { return sidechain.display; }
float CProcessingModule::GetVuMeter() { return vu.display; }

bool CProcessingModule::IsEnabled() const
{
    return enabled;
}

void CProcessingModule::ComputeFilterResponse(TesselDSP::CFilterResponseSpec&, double*) {}

void CProcessingModule::ComputeDynamicResponse(float*, float*, int) {}

void CProcessingModule::ResetMeters()
{
    for (auto& detector : rmsDetectors)
        detector.Reset();
    for (int c = 0; c < kMeterChannels; ++c)
    {
        for (CMeterCell* cell : {&level[c], &rms[c], &overload[c]})
        {
            cell->accumulator = 0.f;
            cell->display = 0.f;
        }
        peak[c].accumulator = 0.f;
        peak[c].display = 0.f;
        peak[c].holdTimer = 0.f;
    }
}

namespace {

// 10^(rate·ms/20); nothing left below -144.5 dB.
float DecayFactor(float rate, float ms)
{
    return TesselDSP::DbToLinear(rate * ms);
}

void DecayLevel(CMeterCell& cell, float ms)
{
    // Exponential fall: a level cell at rate −0.02 over 16.7 ms falls by 0.334 dB, a factor of
    // about 0.962. An accumulated maximum above the fallen value replaces it.
    const float decayed = DecayFactor(cell.rate, ms) * cell.display;
    const float accumulated = cell.accumulator;
    cell.display = decayed > accumulated ? decayed : accumulated;
    cell.accumulator = 0.f;
}

void DecayLinear(CMeterCell& cell, float ms)
{
    // Linear fall by rate·ms. The cleared accumulator is at least 0, so the display never goes
    // below 0. Overload, at −0.00015 per ms, falls from 1 to 0 in about 6.7 s.
    const float fallen = cell.display + cell.rate * ms;
    const float accumulated = cell.accumulator;
    cell.display = fallen > accumulated ? fallen : accumulated;
    cell.accumulator = 0.f;
}

void DecayPeak(CPeakCell& cell, float ms)
{
    const float accumulated = cell.accumulator;
    // Only a strictly higher value restarts the hold; after holdTime (2000 ms) the peak falls by
    // 0.012 dB per ms, which is 12 dB per second.
    if (accumulated > cell.display)
    {
        cell.display = accumulated;
        cell.holdTimer = 0.f;
    }
    else if (cell.holdTimer > cell.holdTime)
        cell.display = DecayFactor(cell.rate, ms) * cell.display;
    else
        cell.holdTimer += ms;
    cell.accumulator = 0.f;
}

}  // namespace

void CProcessingModule::MeterDecay(float ms)
{
    // After a stall of the idle calls every meter keeps its value.
    if (ms > 1000.f)
        return;
    for (int c = 0; c < kMeterChannels; ++c)
    {
        DecayLevel(level[c], ms);
        DecayLevel(rms[c], ms);
        DecayPeak(peak[c], ms);
        DecayLinear(overload[c], ms);
    }
    DecayLevel(sidechain, ms);
    DecayLinear(vu, ms);
}
