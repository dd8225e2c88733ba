/*
 * Answers the effects' calls to their host. Requests that need no instance are answered first; the
 * rest reach the ROV2OVI_Parameters stored in effect->user, which its constructor sets only after
 * loading, so such calls made during Load get 0.
 */
#include "HostCallback.h"

#include <cstring>

#include "EditorGUI.h"
#include "Parameters.h"

namespace {

constexpr VstIntPtr HOST_VERSION = 2048;
constexpr char VENDOR[] = "ROV2OVI";

bool HostCanDo(const char* text)
{
    // Only these exact strings get 1; any other text, or null, gets 0.
    static const char* const YES[] = {"sendVstEvents",      "sendVstMidiEvent", "sendVstTimeInfo",
                                      "receiveVstEvents",   "receiveVstMidiEvent", "acceptIOChanges",
                                      "reportConnectionChanges"};
    if (!text)
        return false;
    for (const char* yes : YES)
        if (std::strcmp(text, yes) == 0)
            return true;
    return false;
}

// An effect's automation report reaches its instance's AAX parameter unless another thread is
// routing one of the same instance at this moment; then it is dropped.
void Route(ROV2OVI_Parameters& owner, AEffect* effect, VstInt32 opcode, VstInt32 index, float value)
{
    // Indexes outside the effect's parameters are dropped; AAX parameter i stands for effect
    // parameter i.
    if (index < 0 || index >= effect->numParams)
        return;
    AAX_IParameter* parameter = owner.ParameterAt(index);
    if (!parameter)
        return;
    // Try_Lock rather than Lock, so the effect's thread never waits here.
    if (!owner.Mutex().Try_Lock())
        return;
    // audioMaster routes only three opcodes, so the final else is audioMasterEndEdit.
    if (opcode == audioMasterAutomate)
        parameter->SetNormalizedValue((double)value);
    else if (opcode == audioMasterBeginEdit)
        parameter->Touch();
    else
        parameter->Release();
    owner.Mutex().Unlock();
}

}  // namespace

VstIntPtr VSTCALLBACK audioMaster(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return HOST_VERSION;
    case audioMasterWantMidi:
    case audioMasterGetCurrentProcessLevel:
    case audioMasterUpdateDisplay:
        return 0;
    case audioMasterGetVendorString:
        // Copies the name with its terminator, eight bytes.
        if (ptr)
            std::memcpy(ptr, VENDOR, sizeof(VENDOR));
        return 0;
    case audioMasterCanDo:
        return HostCanDo(static_cast<const char*>(ptr)) ? 1 : 0;
    default:
        break;
    }

    auto* owner = effect ? static_cast<ROV2OVI_Parameters*>(effect->user) : nullptr;
    if (!owner)
        return 0;
    switch (opcode)
    {
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        Route(*owner, effect, opcode, index, opt);
        return 0;
    case audioMasterGetTime:
        // A pointer to the instance's own time record, which lives as long as the instance.
        return reinterpret_cast<VstIntPtr>(owner->TimeInfo());
    // The effect's current initialDelay is reported as the new latency.
    case audioMasterIOChanged:
        if (owner->Controller())
            owner->Controller()->SetSignalLatency(effect->initialDelay);
        return 0;
    case audioMasterSizeWindow:
        owner->ResizeEditor();
        return 0;
    default:
        return 0;
    }
}
