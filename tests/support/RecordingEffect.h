#pragma once

#include <string>
#include <vector>

#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"

// An effect that records what the binding asks of it, for tests that drive the binding
// through its AEffect record in this process.
class CRecordingEffect : public CBaseEffect
{
public:
    struct CEvent
    {
        std::string what;
        float a = 0.f;
        float b = 0.f;
    };

    explicit CRecordingEffect(CVstWrapper* wrapper);

    void OnSetParameter(int index, float value) override;
    void SetSampleRate(float rate) override;
    void SetHostTempo(float tempo) override;
    void SetHostSamplePos(float position) override;
    void OnTransportStart() override;
    void OnTransportStop() override;
    void Reset() override;
    void PreProcess(int n) override;
    void Process(float* left, float* right, int n) override;
    void OnMidiCC(int controller, float value) override;
    // Only a damaged chunk can map a controller outside the parameters.
    void DamageMidiMap(int controller, int index) { midiMap[controller] = index; }

    std::vector<CEvent> events;
    std::vector<int> preProcessLengths;
    int subBlock = 0;                // index of the sub-block about to run, counted across blocks
    std::vector<int> ccSubBlocks;    // sub-block index at which each control change arrived
};

// An editor that records what the binding and the parameter model tell it.
class CRecordingEditor : public CBaseEditor
{
public:
    using CBaseEditor::CBaseEditor;
    void RecordParameterChange(int index) override;
    void RecordRefreshAll() override;
    void RecordStatusRequest(int index) override;

    std::vector<std::string> events;
};

// Entry for CVstHost::Attach: a wrapper around a CRecordingEffect (with a CRecordingEditor when
// g_recordingWithEditor is set). The last created objects are left in the globals.
AEffect* RecordingPluginMain(audioMasterCallback audioMaster);
extern bool g_recordingWithEditor;
extern CRecordingEffect* g_recordingEffect;
extern CRecordingEditor* g_recordingEditor;
