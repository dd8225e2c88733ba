// Bitmaps for the GUI tests, the test editor and the benchmark, drawn here with cairo (no art
// from elsewhere). Deterministic: the same PNG bytes on every run.
#pragma once

#include <string>

namespace guitest {

// Writes every bitmap below into folder (which must exist); false on a write failure.
bool WriteTestArt(const std::string& folder);

// Probe strips: frame i of "probe_strip.png" (10 x 10 per frame, kProbeFrames frames) is the
// solid colour ProbeColour(i), so a pixel tells which frame was drawn.
constexpr int kProbeFrames = 137;
constexpr int kProbeSize = 10;
unsigned ProbeColour(int frame);  // 0xAARRGGBB

// Solid colours of the other probes.
constexpr unsigned kVuOnColour = 0xFF00FF00;      // "probe_vu_on.png" 10 x 100
constexpr unsigned kVuOffColour = 0xFFFF0000;     // "probe_vu_off.png" 10 x 100
constexpr unsigned kTwoStateOff = 0xFF0000FF;     // "probe_twostate.png" 10 x 20: off above,
constexpr unsigned kTwoStateOn = 0xFFFFFF00;      // on below

// Test editor art.
constexpr int kEditorWidth = 480;
constexpr int kEditorHeight = 300;
constexpr int kKnobSize = 48;
constexpr int kKnobFrames = 31;

// Framework test editor art: "fw_background.png" (kFrameworkWidth x kFrameworkHeight),
// "fw_peak.png" (a strip of kPeakFrames images of 10 x 100, lit from the bottom) and
// "fw_menu_button.png" (30 x 20, normal above pressed).
constexpr int kFrameworkWidth = 480;
constexpr int kFrameworkHeight = 320;
constexpr int kPeakFrames = 25;

// The top bar's "Power.png", "Settings.png", "PrevPreset.png" and "NextPreset.png": two states
// of this size stacked vertically.
constexpr int kTopBarButton = 16;

}  // namespace guitest
