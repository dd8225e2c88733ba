// A small effect with an editor that places one of every control of the GUI library. Tests,
// the smoke host and the README picture use it; it is not a product.
#pragma once

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "Platform/gui/aeffguieditor.h"

namespace guitest {

enum ETestParameter
{
    kParamKnob,
    kParamPlainKnob,
    kParamOnOff,
    kParamVSwitch,
    kParamHSwitch,
    kParamVSlider,
    kParamHSlider,
    kParamMenu,
    kParamSmallKnob,
    kNumTestParameters,
};

enum
{
    kTagKick = 100,
    kTagTextEdit = 101,
};

class CTestEditor;

class CTestGuiEffect : public AudioEffectX
{
public:
    explicit CTestGuiEffect(audioMasterCallback audioMaster);

    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    CTestEditor* testEditor() const;

    // The peak of the last block, read by the editor's idle.
    std::atomic<float> meter{0.f};

private:
    std::atomic<float> values[kNumTestParameters];
};

class CTestEditor : public AEffGUIEditor, public CControlListener
{
public:
    explicit CTestEditor(AudioEffect* effect);

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    // Any thread: recorded, applied to the controls at the next idle.
    void setParameter(VstInt32 index, float value) override;
    void valueChanged(VSTGUI::CControl* control) override;

    // The controls while open (null when closed).
    VSTGUI::CAnimKnob* knob = nullptr;
    VSTGUI::CKnob* plainKnob = nullptr;
    VSTGUI::COnOffButton* onOff = nullptr;
    VSTGUI::CKickButton* kick = nullptr;
    VSTGUI::CVerticalSwitch* verticalSwitch = nullptr;
    VSTGUI::CHorizontalSwitch* horizontalSwitch = nullptr;
    VSTGUI::CVerticalSlider* verticalSlider = nullptr;
    VSTGUI::CHorizontalSlider* horizontalSlider = nullptr;
    VSTGUI::CVuMeter* verticalMeter = nullptr;
    VSTGUI::CVuMeter* horizontalMeter = nullptr;
    VSTGUI::CMovieBitmap* lamp = nullptr;
    VSTGUI::CParamDisplay* display = nullptr;
    VSTGUI::CTextLabel* title = nullptr;
    VSTGUI::CTextEdit* textEdit = nullptr;
    VSTGUI::COptionMenu* menu = nullptr;
    VSTGUI::CViewContainer* panel = nullptr;
    VSTGUI::CAnimKnob* smallKnob = nullptr;

    // Every valueChanged: tag and value.
    std::vector<std::pair<long, float>> changes;

private:
    VSTGUI::CControl* controlFor(int index) const;

    std::atomic<float> pendingValues[kNumTestParameters];
    std::atomic<unsigned> pendingMask{0};
};

// Entry for CVstHost::Attach.
AEffect* TestGuiPluginMain(audioMasterCallback audioMaster);

// The effect behind an AEffect made by TestGuiPluginMain.
inline CTestGuiEffect* TestEffectOf(AEffect* effect)
{
    return effect ? static_cast<CTestGuiEffect*>(static_cast<AudioEffect*>(effect->object)) : nullptr;
}

}  // namespace guitest
