// Four-band state-logic equaliser: low and high bands that are each a shelf or a bell, two mid
// bells with their own Q, and the G channel, which moves the shelf corners and adds a bell of
// opposite sign that grows with the shelf's gain. A band whose gain is 0 is skipped and keeps its
// design and state.
#pragma once

#include "TesselDSP/Core/BiquadFilter.h"
#include "TesselDSP/Core/FilterResponse.h"
#include "TesselDSP/Core/Relaxed.h"

namespace dsp {

class CStateEq
{
public:
    explicit CStateEq(float sampleRate);

    void Reset();
    void SetSampleRate(float rate);

    // Frequencies in Hz, gains in dB. The G channel's moved corner and compensating bell are
    // computed here, from the G channel flag as it stands at the call.
    void SetLF(bool shelf, float frequency, float gain);
    void SetHF(bool shelf, float frequency, float gain);
    void SetLMF(float frequency, float gain, float q);
    void SetHMF(float frequency, float gain, float q);
    // Takes effect on the shelf designs at the next SetLF or SetHF; the G bells stop at once.
    void SetGChannel(bool on) { gChannel = on; }

    void ProcessStereo(float& left, float& right)
    {
        VisitActive(*this, [&](auto& section) { section.ProcessStereo(left, right); });
    }

    // Multiplies in the magnitude of the sections ProcessStereo runs (user-interface thread).
    void GetMagnitudeResponse(TesselDSP::CFilterResponseSpec& responseGrid, double* response) const;

private:
    // Calls visit with every section ProcessStereo runs, in its order, so that the drawn curve is
    // always what is heard.
    template <typename TSelf, typename TVisit>
    static void VisitActive(TSelf& self, TVisit&& visit)
    {
        const bool g = self.gChannel;
        if (self.lfActive)
        {
            if (!self.lfShelfMode)
                visit(self.lfBell);
            else
            {
                visit(self.lfShelf);
                if (g)
                    visit(self.gLfBell);
            }
        }
        if (self.lmfActive)
            visit(self.lmfBell);
        if (self.hmfActive)
            visit(self.hmfBell);
        if (self.hfActive)
        {
            if (!self.hfShelfMode)
                visit(self.hfBell);
            else
            {
                visit(self.hfShelf);
                if (g)
                    visit(self.gHfBell);
            }
        }
    }

    TesselDSP::CBiquadFilter<float, 1> lfShelf;
    TesselDSP::CBiquadFilter<float, 1> hfShelf;
    TesselDSP::CBiquadFilter<float, 1> gLfBell;
    TesselDSP::CBiquadFilter<float, 1> gHfBell;
    TesselDSP::CBiquadFilter<float, 0> lfBell;
    TesselDSP::CBiquadFilter<float, 0> lmfBell;
    TesselDSP::CBiquadFilter<float, 0> hmfBell;
    TesselDSP::CBiquadFilter<float, 0> hfBell;
    // Read by the views on another thread.
    CRelaxed<bool> gChannel = false;
    CRelaxed<bool> lfShelfMode = true;
    CRelaxed<bool> hfShelfMode = true;
    CRelaxed<bool> hfActive = false;
    CRelaxed<bool> hmfActive = false;
    CRelaxed<bool> lmfActive = false;
    CRelaxed<bool> lfActive = false;
};

}  // namespace dsp
