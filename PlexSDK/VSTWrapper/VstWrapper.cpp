#include "VstWrapper.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/ProductSetting.h"

namespace {

// Copies at most maxLength characters and terminates at maxLength (the buffer holds maxLength + 1).
void CopyText(char* text, const char* source, size_t maxLength)
{
    std::strncpy(text, source, maxLength);
    text[maxLength] = 0;
}

const char* const CAN_DO[] = {
    "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstMidiEvent", "receiveVstTimeInfo",
    "plugAsChannelInsert", "plugAsSend", "1in1out", "1in2out", "2in2out",
};

}  // namespace

CVstWrapper::CVstWrapper(audioMasterCallback master) : AudioEffectX(master, 1, CurrentProduct().numParameters)
{
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    programsAreChunks(true);
    setUniqueID(CurrentProduct().uniqueId);
    cEffect.version = VENDOR_VERSION;
}

CVstWrapper::~CVstWrapper()
{
    // The editor goes before the effect it reads, also when a host closes the effect with the
    // editor still open.
    AEffEditor* e = editor;
    setEditor(nullptr);
    delete e;
    delete effect;
    effect = nullptr;
}

void CVstWrapper::SetBaseEffect(CBaseEffect* e)
{
    effect = e;
    setEditor(e ? e->GetEditor() : nullptr);
}

void CVstWrapper::suspend() {}

void CVstWrapper::resume()
{
    AudioEffectX::resume();
    if (effect)
        effect->Reset();
    // Events queued while processing was off belong to no block any more.
    midi.Reset();
}

void CVstWrapper::setSampleRate(float rate)
{
    AudioEffectX::setSampleRate(rate);
    if (effect)
        effect->SetSampleRate(rate);
}

void CVstWrapper::setBlockSize(VstInt32 n)
{
    AudioEffectX::setBlockSize(n);
    if (effect)
        effect->SetBlockSize(n);
}

// On a 64-byte boundary, so that its sub-block loop's placement does not move with unrelated code.
__attribute__((aligned(64))) void CVstWrapper::processReplacing(float** inputs, float** outputs, VstInt32 n)
{
    if (!inputs || !outputs || !effect || n <= 0)
        return;
    if (!inputs[0] || !inputs[1] || !outputs[0] || !outputs[1])
        return;

    const VstTimeInfo* time = getTimeInfo(kVstTempoValid | kVstTransportPlaying);
    float tempo = 120.f;
    bool playing = false;
    float position = 0.f;
    if (time)
    {
        if (time->flags & kVstTempoValid)
            tempo = (float)time->tempo;
        playing = (time->flags & kVstTransportPlaying) != 0;
        position = (float)time->samplePos;
    }
    if (playing != lastPlaying)
    {
        if (playing)
            effect->OnTransportStart();
        else
            effect->OnTransportStop();
        lastPlaying = playing;
    }
    if (tempo != lastTempo)  // also true when either is NaN
        effect->SetHostTempo(tempo);
    if (position != lastSamplePos)
        effect->SetHostSamplePos(position);
    lastTempo = tempo;
    lastSamplePos = position;

    // Hosts often process in place; the buffers may then be the same or overlap.
    for (int c = 0; c < 2; ++c)
        if (outputs[c] != inputs[c])
            std::memmove(outputs[c], inputs[c], sizeof(float) * (size_t)n);

    float* left = outputs[0];
    float* right = outputs[1];
    // The last sub-block also takes the events at or past the end of the block, whatever their
    // delta: left queued, such an event would hold back every event behind it for good.
    auto limitAt = [n](int end) { return end < n ? (int64_t)end : INT64_MAX; };
    const bool joins = effect->JoinsSubBlocks();
    for (int start = 0; start < n;)
    {
        const int length = n - start < SUB_BLOCK_SIZE ? n - start : SUB_BLOCK_SIZE;
        MIDI_EVENT event;
        while (midi.PopEvent(event, limitAt(start + length)))
            if (event.kind == 1)
                effect->OnMidiCC(event.controller, event.value);
        effect->PreProcess(length);
        // While the effect is steady, the sub-blocks that no event falls into join this one: their
        // PreProcess would change nothing, and a longer run keeps the effect's pipelines full.
        int run = length;
        if (joins && start + run < n && effect->IsSteady())
            while (start + run < n)
            {
                const int next = n - start - run < SUB_BLOCK_SIZE ? n - start - run : SUB_BLOCK_SIZE;
                if (midi.HasEventBefore(limitAt(start + run + next)))
                    break;
                run += next;
            }
        effect->Process(left + start, right + start, run);
        start += run;
    }
}

void CVstWrapper::setParameter(VstInt32 index, float value)
{
    if (!effect || index < 0 || index >= effect->GetNumParameters())
        return;
    // The host's value is a 0..1 value whatever it sends: stored unclamped, NaN or an infinity
    // would reach the display as "nan dB" while getParameter answered 0 or 1.
    if (!(value >= 0.f))
        value = 0.f;
    else if (value > 1.f)
        value = 1.f;
    effect->SetParameterScaled(index, value);
    const float v = effect->GetParameterScaled(index, false, false);
    // Any thread: the editor only records which parameter moved.
    if (CBaseEditor* e = effect->GetEditor())
        e->RecordParameterChange(index);
    effect->OnSetParameter(index, v);
}

float CVstWrapper::getParameter(VstInt32 index)
{
    return effect ? effect->GetParameterScaled(index, false, false) : 0.f;
}

void CVstWrapper::getProgramName(char* text)
{
    if (!text)
        return;
    if (!effect)
    {
        text[0] = 0;
        return;
    }
    std::string name = effect->GetCurrentProgramName();
    if (name.empty())
        name = "Default Preset";
    CopyText(text, name.c_str(), kVstMaxProgNameLen);
}

bool CVstWrapper::getProgramNameIndexed(VstInt32, VstInt32, char* text)
{
    if (text)
        getProgramName(text);
    return true;
}

void CVstWrapper::getParameterLabel(VstInt32, char* text)
{
    if (text)
        std::memset(text, 0, kVstMaxParamStrLen + 1);
}

void CVstWrapper::getParameterDisplay(VstInt32 index, char* text)
{
    if (!text)
        return;
    text[0] = 0;
    if (effect)
        effect->GetParameterTextValue(index, text);
}

void CVstWrapper::getParameterName(VstInt32 index, char* text)
{
    if (!text)
        return;
    text[0] = 0;
    if (effect)
        effect->GetParameterName(index, text);
}

VstInt32 CVstWrapper::getChunk(void** data, bool)
{
    if (!data || !effect)
        return 0;
    int size = 0;
    // Hosts get the project form whatever they ask for.
    effect->GetChunk(data, &size, false);
    return size;
}

VstInt32 CVstWrapper::setChunk(void* data, VstInt32 size, bool)
{
    if (effect)
        effect->SetChunk(data, size, false);
    return 0;
}

bool CVstWrapper::GetPinProperties(VstInt32 index, VstPinProperties* properties)
{
    if (!properties || index < 0 || index > 1)
        return false;
    CopyText(properties->label, CurrentProduct().pinNames[index], kVstMaxLabelLen - 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

bool CVstWrapper::getInputProperties(VstInt32 index, VstPinProperties* properties)
{
    return GetPinProperties(index, properties);
}

bool CVstWrapper::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    return GetPinProperties(index, properties);
}

VstInt32 CVstWrapper::processEvents(VstEvents* events)
{
    if (!events)
        return 1;
    for (VstInt32 i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = events->events[i];
        if (event && event->type == kVstMidiType)
            midi.PushEvent(reinterpret_cast<const VstMidiEvent*>(event));
    }
    return 1;
}

bool CVstWrapper::getEffectName(char* text)
{
    if (text)
        CopyText(text, CurrentProduct().name, kVstMaxEffectNameLen);
    return true;
}

bool CVstWrapper::getVendorString(char* text)
{
    if (text)
        CopyText(text, VENDOR_NAME, kVstMaxVendorStrLen);
    return true;
}

bool CVstWrapper::getProductString(char* text)
{
    if (text)
        CopyText(text, CurrentProduct().name, kVstMaxProductStrLen);
    return true;
}

VstInt32 CVstWrapper::getVendorVersion()
{
    return VENDOR_VERSION;
}

VstIntPtr CVstWrapper::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float)
{
    if (index == WRAPPER_FORMAT_REQUEST && effect)
        effect->SetWrapperFormat((int32_t)value);
    return 0;
}

VstInt32 CVstWrapper::canDo(char* text)
{
    if (!text)
        return -1;
    for (const char* s : CAN_DO)
        if (std::strcmp(text, s) == 0)
            return 1;
    return -1;
}

void CVstWrapper::HostBeginEdit(int index)
{
    if (audioMaster)
        audioMaster(&cEffect, audioMasterBeginEdit, index, 0, nullptr, 0.f);
}

void CVstWrapper::HostEndEdit(int index)
{
    if (audioMaster)
        audioMaster(&cEffect, audioMasterEndEdit, index, 0, nullptr, 0.f);
}

void CVstWrapper::HostSetParameterAutomated(int index, float value)
{
    if (audioMaster)
        audioMaster(&cEffect, audioMasterAutomate, index, 0, nullptr, value);
}

CVstWrapper* createEffectInstance(audioMasterCallback audioMaster)
{
    auto* wrapper = new CVstWrapper(audioMaster);
    wrapper->SetBaseEffect(createBaseEffect(wrapper));
    return wrapper;
}

extern "C" AEffect* TesselPluginMain(audioMasterCallback audioMaster)
{
    CVstWrapper* wrapper = createEffectInstance(audioMaster);
    return wrapper ? wrapper->getAeffect() : nullptr;
}
