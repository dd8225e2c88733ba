// A small effect whose editor is built on CBaseEditor from the framework's controls and factories.
// The editor tests, the Xvfb smoke host, the thread test and the docs picture use it; it is not
// a product.
#pragma once

#include <atomic>

#include "PlexSDK/BaseControls.h"
#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "Sources/GUI/ModuleMenus.h"

namespace guitest {

enum EFrameworkParameter
{
    kFwPower,      // stepped 0..1, on/off button
    kFwGain,       // -20..10 dB, knob with read-out
    kFwRatio,      // 1..20 (logarithmic), knob with read-out
    kFwRelease,    // 5..500 ms (logarithmic), knob with read-out inside a nested panel
    kFwMode,       // stepped 0..5, stepped knob with read-out
    kFwSlope,      // stepped 0..4, list control with the slope delegate
    kFwSteps,      // stepped 0..3, list control with the default popup
    kFwMix,        // 0..100 %, horizontal slider
    kFwWidth,      // 0..100 %, vertical slider
    kFwPosition,   // stepped 0..2, horizontal selector
    kFwCharacter,  // stepped 0..2, vertical selector
    kNumFwParameters
};

class CFrameworkEditor;

class CFrameworkEffect : public CBaseEffect
{
public:
    explicit CFrameworkEffect(CVstWrapper* wrapper);
    CFrameworkEditor* Editor() const;

    // Linear levels the meters show, left and right.
    std::atomic<float> levels[2];
};

class CFrameworkEditor : public CBaseEditor
{
public:
    explicit CFrameworkEditor(CBaseEffect* effect);
    ~CFrameworkEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void valueChanged(VSTGUI::CControl* control) override;

    // Views while open (null when closed).
    CBaseOnOffButton* power = nullptr;
    CBaseAnimKnob* gain = nullptr;
    CBaseAnimKnob* ratio = nullptr;
    CBaseAnimKnob* release = nullptr;
    CBaseAnimKnob* mode = nullptr;
    CBaseListControl* slope = nullptr;
    CBaseListControl* steps = nullptr;
    CBaseHorizontalSlider* mix = nullptr;
    CBaseVerticalSlider* width = nullptr;
    CBaseHorizontalSelector* position = nullptr;
    CBaseVerticalSelector* character = nullptr;
    CDecibelMeter* leds[2] = {};
    CMultiDecibelMeter* peaks[2] = {};
    CBaseVuMeter* lamp = nullptr;
    CBaseMenuButton* settings = nullptr;
    VSTGUI::CViewContainer* panel = nullptr;

private:
    CSlopeMenuDelegate slopeDelegate;
    VSTGUI::CFontDesc* font;
};

// Entry for CVstHost::Attach.
AEffect* FrameworkPluginMain(audioMasterCallback audioMaster);

inline CFrameworkEffect* FrameworkEffectOf(AEffect* effect)
{
    if (!effect)
        return nullptr;
    auto* wrapper = static_cast<CVstWrapper*>(static_cast<AudioEffect*>(effect->object));
    return static_cast<CFrameworkEffect*>(wrapper->GetBaseEffect());
}

}  // namespace guitest
