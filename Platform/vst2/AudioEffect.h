// Plug-in side classes of the VST 2.4 interface: AudioEffect (1.x opcodes), AudioEffectX (2.x)
// and AEffEditor. The dispatcher turns host opcodes into virtual calls.
#pragma once

#include "AEffect.h"

class AudioEffect;

// Default editor with no window of its own: it only remembers the handle given to open, and isOpen
// reports whether one is held. Subclasses override the drawing and input hooks; every default
// declines with false or does nothing.
class AEffEditor
{
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect) {}
    virtual ~AEffEditor() = default;

    virtual AudioEffect* getEffect() { return effect; }
    // Clears *rect so a caller never reads an unset pointer; false means no size is offered, which
    // the dispatcher passes on as 0.
    virtual bool getRect(ERect** rect)
    {
        if (rect)
            *rect = nullptr;
        return false;
    }
    // Keeps the handle even though it answers false, so isOpen is true after any non-null open
    // until close.
    virtual bool open(void* ptr)
    {
        systemWindow = ptr;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual void draw(ERect*) {}
    virtual bool onKeyDown(VstKeyCode&) { return false; }
    virtual bool onKeyUp(VstKeyCode&) { return false; }
    virtual bool onWheel(float) { return false; }
    virtual bool setKnobMode(VstInt32) { return false; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

// Base of every plug-in object. It owns the AEffect record handed to the host and the editor;
// subclasses must implement processReplacing, the only pure virtual.
class AudioEffect
{
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();

    // Kept first among the fields so that any binary built with this header reaches the
    // editor of an effect built separately (AEffect::object leads here).
    AEffEditor* getEditor() const { return editor; }
    AEffect* getAeffect() { return &cEffect; }

    // Virtual so that AudioEffectX can handle 2.x opcodes first.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // The defaults store the value for getSampleRate and getBlockSize; an override that skips the
    // base call leaves those getters at their old values.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
    virtual void processDoubleReplacing(double**, double**, VstInt32) {}

    virtual void setParameter(VstInt32, float) {}
    virtual float getParameter(VstInt32) { return 0; }
    virtual void setParameterAutomated(VstInt32 index, float value);

    virtual VstInt32 getProgram() { return curProgram; }
    // The dispatcher checks the range before calling this; a direct call stores any number.
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char*) {}
    // The defaults write an empty string so the host gets a terminated buffer; a null pointer is
    // skipped.
    virtual void getProgramName(char* name)
    {
        if (name)
            *name = 0;
    }
    virtual void getParameterLabel(VstInt32, char* label)
    {
        if (label)
            *label = 0;
    }
    virtual void getParameterDisplay(VstInt32, char* text)
    {
        if (text)
            *text = 0;
    }
    virtual void getParameterName(VstInt32, char* text)
    {
        if (text)
            *text = 0;
    }
    virtual VstInt32 getChunk(void**, bool) { return 0; }
    virtual VstInt32 setChunk(void*, VstInt32, bool) { return 0; }

    // Set-up, normally called from the constructor.
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
    void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
    void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    // The flag follows the pointer, so setEditor(nullptr) clears effFlagsHasEditor. The destructor
    // deletes whatever editor is set at that time.
    void setEditor(AEffEditor* e)
    {
        editor = e;
        setFlag(effFlagsHasEditor, e != nullptr);
    }

    float getSampleRate() const { return sampleRate; }
    VstInt32 getBlockSize() const { return blockSize; }

    // Host calls.
    VstInt32 getMasterVersion();
    void masterIdle();
    bool beginEdit(VstInt32 index);
    bool endEdit(VstInt32 index);

protected:
    // Sets or clears only the given bits: with flags 0x11, clearing effFlagsCanReplacing (0x10)
    // leaves 0x01.
    void setFlag(VstInt32 flag, bool state)
    {
        cEffect.flags = state ? (cEffect.flags | flag) : (cEffect.flags & ~flag);
    }
    // Every host call goes through here. With no audioMaster it returns 0, which each wrapper
    // reads as false or as a null result.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0)
    {
        return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
    }

    // Owned by the effect: deleted in the destructor.
    AEffEditor* editor = nullptr;
    audioMasterCallback audioMaster;
    // Defaults used until the host sends effSetSampleRate and effSetBlockSize.
    float sampleRate = 44100.f;
    VstInt32 blockSize = 1024;
    // Upper bound for effSetProgram; the host reads the copy of the count held in cEffect.
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 curProgram = 0;
    // The record whose address getAeffect hands to the host. Because it is a member, deleting the
    // effect on effClose also ends the record.
    AEffect cEffect;
};

class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
        : AudioEffect(audioMaster, numPrograms, numParams)
    {
    }

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    void resume() override;

    virtual VstInt32 processEvents(VstEvents*) { return 0; }
    virtual bool canParameterBeAutomated(VstInt32) { return true; }
    virtual bool string2parameter(VstInt32, char*) { return false; }
    virtual bool getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
    virtual bool getInputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual bool getOutputProperties(VstInt32, VstPinProperties*) { return false; }
    virtual VstPlugCategory getPlugCategory() { return kPlugCategUnknown; }
    virtual bool setSpeakerArrangement(VstSpeakerArrangement*, VstSpeakerArrangement*) { return false; }
    // Nulls both outputs before declining, so callers never see stale pointers.
    virtual bool getSpeakerArrangement(VstSpeakerArrangement** in, VstSpeakerArrangement** out)
    {
        if (in)
            *in = nullptr;
        if (out)
            *out = nullptr;
        return false;
    }
    virtual bool setBypass(bool) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }
    virtual VstInt32 canDo(char*) { return 0; }
    virtual VstInt32 getTailSize() { return 0; }
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual VstInt32 getNumMidiInputChannels() { return 0; }
    virtual VstInt32 getNumMidiOutputChannels() { return 0; }
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }
    virtual bool setProcessPrecision(VstInt32) { return false; }
    virtual VstInt32 beginSetProgram() { return 0; }
    virtual VstInt32 endSetProgram() { return 0; }

    // Host calls.
    VstTimeInfo* getTimeInfo(VstInt32 filter);
    // The default filter is 1, which resume relies on.
    bool wantEvents(VstInt32 filter = 1);
    bool updateDisplay();
    bool sizeWindow(VstInt32 width, VstInt32 height);
    bool canHostDo(char* text);
    bool ioChanged();
};
