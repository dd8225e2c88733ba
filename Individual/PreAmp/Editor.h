// VX-PreAmp's editor: its own wide layout with two VU needles on the preamp stage's levels; no
// meters, no display.
#pragma once

#include "Sources/GUI/ProductEditor.h"

namespace PreAmp {

class CEditor : public CProductEditor
{
public:
    explicit CEditor(CBaseEffect* effect);
    void idle() override;
    // Only the host's end of edit: the editor has no meters to reset or hover.
    void OnControlMouseUp(long tag, bool flag) override { CBaseEditor::OnControlMouseUp(tag, flag); }
    void OnControlMouseMove(long tag) override { CBaseEditor::OnControlMouseMove(tag); }
    void onMouseMoved(VSTGUI::CFrame* f, const VSTGUI::CPoint& where) override { CBaseEditor::onMouseMoved(f, where); }
};

// A needle's value for a level hold and the calibration's gain 10^(-calibration/20): the VU scale
// from rest to the end of the strip.
float NeedleValue(float hold, float calibrationGain);
// 10^(-calibration/20), 0 at 144.5 dB or more.
float CalibrationGain(float calibrationDb);

CBaseEditor* CreateEditor(CBaseEffect* effect);

}  // namespace PreAmp
