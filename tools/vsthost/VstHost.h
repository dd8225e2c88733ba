// A VST 2.4 host for tools and tests: loads one effect, records every callback it makes and
// renders audio offline in host-sized blocks.
#pragma once

#include "Platform/os/BundleLoader.h"
#include "Platform/vst2/AEffect.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct CHostCall
{
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    float opt = 0;
    std::string text;  // audioMasterCanDo only
};

// A MIDI event at an absolute sample position of an offline render.
struct CScheduledEvent
{
    int64_t position = 0;
    VstMidiEvent event{};
};

class CVstHost
{
public:
    CVstHost() = default;
    ~CVstHost();
    CVstHost(const CVstHost&) = delete;
    CVstHost& operator=(const CVstHost&) = delete;

    bool Load(const std::string& bundlePath, std::string* error = nullptr);
    // Creates the effect through an entry in this process (tests' fake effects).
    bool Attach(VstPluginMainProc entry, std::string* error = nullptr);
    // effClose, then unloads the bundle.
    void Close();

    AEffect* Effect() const { return effect; }
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0);

    // Host side of the conversation.
    std::vector<CHostCall> Calls() const;
    void ClearCalls();
    size_t CountCalls(VstInt32 opcode) const;
    void SetTimeInfo(const VstTimeInfo* info);
    void SetCanSizeWindow(bool can) { canSizeWindow = can; }

    // Effect calls.
    void Open();
    void SetSampleRate(float rate);
    void SetBlockSize(int size);
    void Resume();
    void Suspend();
    float SampleRate() const { return sampleRate; }
    int BlockSize() const { return blockSize; }

    std::string EffectName();
    std::string VendorString();
    std::string ProductString();
    std::string ProgramName();
    std::string ParameterName(int index);
    std::string ParameterDisplay(int index);
    std::string ParameterLabel(int index);
    VstIntPtr CanDo(const char* text);
    VstIntPtr PinProperties(bool input, int index, VstPinProperties* out);

    int NumParameters() const;
    void SetParameter(int index, float value);
    float GetParameter(int index);
    int FindParameter(const std::string& name);

    VstIntPtr SendEvents(const std::vector<VstMidiEvent>& events);
    // channel 0..15 as on the wire (0 is MIDI channel 1).
    static VstMidiEvent MakeControlChange(int channel, int controller, int value7, int delta);
    bool Process(float** inputs, float** outputs, int frames);

    VstIntPtr GetChunk(std::vector<uint8_t>& data, bool isPreset = false);
    VstIntPtr SetChunk(const std::vector<uint8_t>& data, bool isPreset = false);

    // Processes the whole signal in blocks of blockSize (the last one shorter). Each event goes
    // to processEvents just before the block holding its position, its deltaFrames relative to
    // that block; events at or past the end are not sent.
    bool RenderStereo(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                      std::vector<float>& outR, int blockSize, const std::vector<CScheduledEvent>& events);

    // The host callback's work for this host's effect.
    VstIntPtr HandleCallback(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

private:
    bool Start(VstPluginMainProc entry, std::string* error);
    std::string DispatchText(VstInt32 opcode, VstInt32 index);

    os::CBundle bundle;
    AEffect* effect = nullptr;
    float sampleRate = 48000;
    int blockSize = 512;
    bool canSizeWindow = false;
    bool hasTimeInfo = false;
    VstTimeInfo timeInfo{};

    mutable std::mutex callsLock;
    std::vector<CHostCall> calls;
};
