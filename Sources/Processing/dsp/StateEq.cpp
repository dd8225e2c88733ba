/*
 * Designs the sections of an equaliser whose low and high bands each switch between a shelf and a
 * bell, alongside two mid bells. A band whose gain is 0 is marked inactive, and its sections keep
 * their previous design. When gChannel is set, each shelf gets a companion bell of opposite sign,
 * placed two octaves inside the shelf's corner. The magnitude response covers only the sections
 * that VisitActive picks.
 */
#include "StateEq.h"

#include <cmath>

namespace dsp {

namespace {

constexpr float SHELF_SLOPE = 0.5f;
constexpr float G_BELL_OCTAVES = 2.f;
constexpr float LF_BELL_Q = 0.97f;
constexpr float HF_BELL_Q = 1.2f;
constexpr float MAX_HF_SHELF_CORNER = 20000.f;

// The G channel's bell leans against the shelf: opposite sign, growing with the square, so a
// +15 dB shelf gets -2.61 dB and a -15 dB shelf +3.82 dB.
float GBellGain(float shelfGain)
{
    return -0.2144f * shelfGain + 0.0027f * shelfGain * shelfGain;
}

}  // namespace

CStateEq::CStateEq(float sampleRate)
    : lfShelf(sampleRate), hfShelf(sampleRate), gLfBell(sampleRate), gHfBell(sampleRate),
      lfBell(sampleRate), lmfBell(sampleRate), hmfBell(sampleRate), hfBell(sampleRate)
{
    // Flat until the setters switch the bands on.
    lfShelf.Set(TesselDSP::kBiquadLowShelf, 100.f, SHELF_SLOPE, 0.f);
    hfShelf.Set(TesselDSP::kBiquadHighShelf, 10000.f, SHELF_SLOPE, 0.f);
    gLfBell.Set(TesselDSP::kBiquadPeaking, 400.f, G_BELL_OCTAVES, 0.f);
    gHfBell.Set(TesselDSP::kBiquadPeaking, 2500.f, G_BELL_OCTAVES, 0.f);
    lfBell.Set(TesselDSP::kBiquadPeaking, 100.f, LF_BELL_Q, 0.f);
    lmfBell.Set(TesselDSP::kBiquadPeaking, 1000.f, 1.f, 0.f);
    hmfBell.Set(TesselDSP::kBiquadPeaking, 3000.f, 1.f, 0.f);
    hfBell.Set(TesselDSP::kBiquadPeaking, 10000.f, HF_BELL_Q, 0.f);
}

void CStateEq::Reset()
{
    lfBell.Reset();
    lmfBell.Reset();
    hmfBell.Reset();
    hfBell.Reset();
    lfShelf.Reset();
    hfShelf.Reset();
    gLfBell.Reset();
    gHfBell.Reset();
}

void CStateEq::SetSampleRate(float rate)
{
    lfBell.SetSampleRate(rate);
    lmfBell.SetSampleRate(rate);
    hmfBell.SetSampleRate(rate);
    hfBell.SetSampleRate(rate);
    lfShelf.SetSampleRate(rate);
    hfShelf.SetSampleRate(rate);
    gLfBell.SetSampleRate(rate);
    gHfBell.SetSampleRate(rate);
}

void CStateEq::SetLF(bool shelf, float frequency, float gain)
{
    // The mode flag is stored even at zero gain. The early return leaves the designs of both the
    // bell and the shelf untouched.
    lfActive = gain != 0.f;
    lfShelfMode = shelf;
    if (gain == 0.f)
        return;
    if (!shelf)
    {
        lfBell.Set(TesselDSP::kBiquadPeaking, frequency, LF_BELL_Q, gain);
        return;
    }
    if (gChannel)
    {
        // The G channel moves the shelf corner down to 0.75 of the given frequency and centres the
        // bell two octaves above that corner. For example, 100 Hz puts the shelf at 75 Hz and the
        // bell at 300 Hz.
        frequency *= 0.75f;
        gLfBell.Set(TesselDSP::kBiquadPeaking, 4.f * frequency, G_BELL_OCTAVES, GBellGain(gain));
    }
    lfShelf.Set(TesselDSP::kBiquadLowShelf, frequency, SHELF_SLOPE, gain);
}

void CStateEq::SetHF(bool shelf, float frequency, float gain)
{
    hfActive = gain != 0.f;
    hfShelfMode = shelf;
    if (gain == 0.f)
        return;
    if (!shelf)
    {
        hfBell.Set(TesselDSP::kBiquadPeaking, frequency, HF_BELL_Q, gain);
        return;
    }
    if (gChannel)
    {
        // The G channel doubles the high shelf corner and centres the bell two octaves below it.
        // For example, 8 kHz puts the shelf at 16 kHz and the bell at 4 kHz. From 10 kHz up, the
        // shelf corner stays at 20 kHz while the bell keeps moving.
        frequency *= 2.f;
        gHfBell.Set(TesselDSP::kBiquadPeaking, 0.25f * frequency, G_BELL_OCTAVES, GBellGain(gain));
    }
    hfShelf.Set(TesselDSP::kBiquadHighShelf, fminf(frequency, MAX_HF_SHELF_CORNER), SHELF_SLOPE, gain);
}

void CStateEq::SetLMF(float frequency, float gain, float q)
{
    // Unlike the low and high bands, the mid bells take their Q from the caller.
    lmfActive = gain != 0.f;
    if (gain != 0.f)
        lmfBell.Set(TesselDSP::kBiquadPeaking, frequency, q, gain);
}

void CStateEq::SetHMF(float frequency, float gain, float q)
{
    hmfActive = gain != 0.f;
    if (gain != 0.f)
        hmfBell.Set(TesselDSP::kBiquadPeaking, frequency, q, gain);
}

void CStateEq::GetMagnitudeResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* response) const
{
    VisitActive(*this, [&](const auto& section) { section.GetMagnitudeResponse(responseGrid, response); });
}

}  // namespace dsp
