/*
 * Drives the preamp's two VU needles from the editor's idle call. It reads the calibration and the
 * source switch, asks the preamp stage for its holds, and maps each hold onto a needle value
 * before the base idle runs.
 */
#include "Editor.h"

#include <algorithm>
#include <cmath>

#include "Layout.h"
#include "Parameters.h"
#include "Sources/Plugin.h"
#include "Sources/Processing/PreAmp.h"
#include "TesselDSP/Core/Util.h"

namespace PreAmp {

namespace {

// After a longer pause between idle calls the needles keep what they showed for one call.
constexpr float LONGEST_IDLE_GAP_MS = 1000.f;

const CProductEditorSetup SETUP = {
    &PREAMP_LAYOUT,
    -1,
    kPower,
    {-1, -1},  // no display
    -1,        // no "Display Type"
    0.f,       // the needles have their own idle
    "https://www.tesselforge.example/vx-preamp",
};

}  // namespace

CEditor::CEditor(CBaseEffect* effect) : CProductEditor(effect, SETUP) {}

float CalibrationGain(float calibrationDb)
{
    return TesselDSP::DbToLinear(-calibrationDb);
}

float NeedleValue(float hold, float calibrationGain)
{
    // The needle rests while hold times gain is at or below about 0.181 and reaches full scale at
    // about 1.409. At the default -18 dB calibration the gain is 7.94, so the needle tops out near
    // a hold of 0.177.
    const float value = hold * calibrationGain * 0.8146f - 0.1477f;
    return value <= 0.f ? 0.f : std::min(value, 1.f);
}

void CEditor::idle()
{
    CPlugin* plugin = GetPlugin();
    CPreAmp* stage = plugin ? plugin->GetPreAmp() : nullptr;
    if (editorOpen && stage)
    {
        const float gain = CalibrationGain(baseEffect->GetParameterUnscaled(kVuCalibration, true, true));
        // HoldVuLevels is called only while the timer shows at most LONGEST_IDLE_GAP_MS; after a
        // longer gap the needles are set from the holds already there.
        if (timing.GetElapsedMs() <= LONGEST_IDLE_GAP_MS)
            stage->HoldVuLevels();
        const bool output = baseEffect->GetParameterScaled(kVuInOut, false, true) > 0.5f;
        // The right channel is read at the next index, left + 1.
        const int left = output ? kVuOutLeft : kVuInLeft;
        for (int side = 0; side < 2; ++side)
            if (movies[side])
                movies[side]->setValue(NeedleValue(stage->GetVuHold(left + side), gain));
    }
    CBaseEditor::idle();
}

CBaseEditor* CreateEditor(CBaseEffect* effect)
{
    return new CEditor(effect);
}

}  // namespace PreAmp
