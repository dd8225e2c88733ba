// The VST 2.4 editor of a GUI-library frame: the host's editor opcodes (get rect, open, close,
// idle, keys, knob mode) on one side, begin-edit, end-edit and idle calls to the host on the other.
#pragma once

#include "Platform/gui/view/Frame.h"
#include "Platform/vst2/AudioEffect.h"

class AEffGUIEditor : public AEffEditor, public VSTGUI::VSTGUIEditorInterface
{
public:
    // Registers itself with the effect (effect->setEditor(this)).
    AEffGUIEditor(void* effect);
    ~AEffGUIEditor() override;

    // Called by the effect with a parameter change, possibly off the GUI thread: record only.
    virtual void setParameter(VstInt32 index, float value)
    {
        (void)index;
        (void)value;
    }
    bool getRect(ERect** rect) override;
    // Stores the parent; a subclass then makes its CFrame. A frame left from an open without
    // close is closed first.
    bool open(void* parentWindow) override;
    // Reads and dispatches the window's events, then lets the frame paint.
    void idle() override;
    void draw(ERect* rect) override;
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    bool onWheel(float distance) override;
    bool setKnobMode(VstInt32 val) override;
    long getKnobMode() const override;
    // At most once per 50 ms: idle, then the host's idle.
    void doIdleStuff() override;
    void beginEdit(long index) override;
    void endEdit(long index) override;

    AudioEffect* getEffect() override { return effect; }
    unsigned long getTicks();
    void wait(unsigned long ms) { (void)ms; }
    long getVstGuiVersion() { return 0x30006; }

protected:
    ERect rect;

private:
    bool inHostIdle = false;
    unsigned long lastIdleStuff = 0;
    bool idleStuffDone = false;
};
