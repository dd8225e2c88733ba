// The effect object that answers the host: VST 2.4 calls mapped onto the parameter model and
// the rack engine, with the per-block audio road in 16-sample sub-blocks.
#pragma once

#include "Platform/vst2/AudioEffect.h"
#include "VstMidiProcessor.h"

// Only pointers to CBaseEffect appear in this header, so a declaration is enough and the engine's
// headers stay out of it.
class CBaseEffect;

// The four characters 'W', 'r', 'p', 'V' are packed into one 32-bit code by VstFourCC; a request
// carrying this code is what the format codes below answer.
constexpr VstInt32 WRAPPER_FORMAT_REQUEST = VstFourCC('W', 'r', 'p', 'V');

// Format codes a wrapper announces through the 'WrpV' request.
enum EWrapperFormat
{
    kWrapperVst2 = 21,
    kWrapperAU = 41,
    kWrapperAAX = 61,
    kWrapperRTAS = 81,
};

// Program handling is fixed at a single program: getProgram always reports 0, and setProgram and
// setProgramName ignore their arguments. MIDI comes in on one channel, and none goes out.
class CVstWrapper : public AudioEffectX
{
public:
    explicit CVstWrapper(audioMasterCallback audioMaster);
    ~CVstWrapper() override;

    // GetBaseEffect hands back whatever was last set here, and it is null before the first call.
    void SetBaseEffect(CBaseEffect* effect);
    CBaseEffect* GetBaseEffect() const { return effect; }

    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 n) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 n) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    VstInt32 getProgram() override { return 0; }
    void setProgram(VstInt32) override {}
    void setProgramName(char*) override {}
    void getProgramName(char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    void getParameterLabel(VstInt32 index, char* text) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 size, bool isPreset) override;
    bool getInputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    VstInt32 getNumMidiInputChannels() override { return 1; }
    VstInt32 getNumMidiOutputChannels() override { return 0; }
    VstInt32 processEvents(VstEvents* events) override;
    bool getEffectName(char* text) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
    VstInt32 canDo(char* text) override;
    VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }

    // Notifications to the host with this effect's record; skipped without a host callback.
    void HostBeginEdit(int index);
    void HostEndEdit(int index);
    void HostSetParameterAutomated(int index, float value);

private:
    bool GetPinProperties(VstInt32 index, VstPinProperties* properties);

    CBaseEffect* effect = nullptr;
    CVstMidiProcessor midi;
    bool lastPlaying = false;
    float lastTempo = 0.f;
    float lastSamplePos = 0.f;
};

CVstWrapper* createEffectInstance(audioMasterCallback audioMaster);
// The product factory (the rack engine's CPlugin).
CBaseEffect* createBaseEffect(CVstWrapper* wrapper);

// extern "C" keeps this symbol's name unmangled, and the visibility attribute exports it even when
// other symbols are hidden by default, so a host can find it by name in the loaded library.
extern "C" __attribute__((visibility("default"))) AEffect* TesselPluginMain(audioMasterCallback audioMaster);
