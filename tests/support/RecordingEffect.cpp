/*
 * Records, in order, the calls the binding makes on an effect and the notices its editor receives.
 * Most effect overrides then forward to CBaseEffect so its own handling still runs. The plug-in
 * entry builds the wrapper, the effect and an optional editor, and leaves them in globals for the
 * test to inspect.
 */
#include "RecordingEffect.h"

bool g_recordingWithEditor = false;
CRecordingEffect* g_recordingEffect = nullptr;
CRecordingEditor* g_recordingEditor = nullptr;

CRecordingEffect::CRecordingEffect(CVstWrapper* wrapper) : CBaseEffect(wrapper) {}

void CRecordingEffect::OnSetParameter(int index, float value)
{
    // The parameter index is stored in the float slot a and the value in b.
    events.push_back({"OnSetParameter", (float)index, value});
}

void CRecordingEffect::SetSampleRate(float rate)
{
    events.push_back({"SetSampleRate", rate});
    CBaseEffect::SetSampleRate(rate);
}

void CRecordingEffect::SetHostTempo(float tempo)
{
    events.push_back({"SetHostTempo", tempo});
    CBaseEffect::SetHostTempo(tempo);
}

void CRecordingEffect::SetHostSamplePos(float position)
{
    events.push_back({"SetHostSamplePos", position});
    CBaseEffect::SetHostSamplePos(position);
}

void CRecordingEffect::OnTransportStart()
{
    events.push_back({"OnTransportStart"});
    CBaseEffect::OnTransportStart();
}

void CRecordingEffect::OnTransportStop()
{
    events.push_back({"OnTransportStop"});
    CBaseEffect::OnTransportStop();
}

// Reset, like OnSetParameter and Process, is recorded without calling the base class.
void CRecordingEffect::Reset()
{
    events.push_back({"Reset"});
}

void CRecordingEffect::PreProcess(int n)
{
    preProcessLengths.push_back(n);
    CBaseEffect::PreProcess(n);
}

// Nothing is processed. The counter only lets OnMidiCC note which sub-block a control change
// arrives before.
void CRecordingEffect::Process(float* left, float* right, int n)
{
    (void)left, (void)right, (void)n;
    ++subBlock;
}

void CRecordingEffect::OnMidiCC(int controller, float value)
{
    events.push_back({"OnMidiCC", (float)controller, value});
    // subBlock counts the Process calls made so far, so a change that arrives before the first
    // sub-block records 0.
    ccSubBlocks.push_back(subBlock);
    CBaseEffect::OnMidiCC(controller, value);
}

void CRecordingEditor::RecordParameterChange(int index)
{
    events.push_back("RecordParameterChange " + std::to_string(index));
}

void CRecordingEditor::RecordRefreshAll()
{
    events.push_back("RecordRefreshAll");
}

void CRecordingEditor::RecordStatusRequest(int index)
{
    events.push_back("RecordStatusRequest " + std::to_string(index));
}

AEffect* RecordingPluginMain(audioMasterCallback audioMaster)
{
    auto* wrapper = new CVstWrapper(audioMaster);
    g_recordingEffect = new CRecordingEffect(wrapper);
    // The editor pointer is cleared on every creation, so a run without an editor does not keep
    // the previous run's pointer.
    g_recordingEditor = nullptr;
    if (g_recordingWithEditor)
    {
        g_recordingEditor = new CRecordingEditor(g_recordingEffect);
        g_recordingEffect->SetEditor(g_recordingEditor);
    }
    // The wrapper is given its effect only after the editor is attached, and then hands its
    // AEffect record to the host.
    wrapper->SetBaseEffect(g_recordingEffect);
    return wrapper->getAeffect();
}
