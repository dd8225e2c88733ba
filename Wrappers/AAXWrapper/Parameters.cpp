/*
 * Binds one VST2 effect to one AAX instance. The constructor loads the effect and points its user
 * field here so audioMaster can reach this instance; EffectInit opens it, tells it rate and block
 * size, and creates one AAX parameter per effect parameter in the same order, then the master
 * bypass. Host changes reach the effect through UpdateParameterNormalizedValue, while the audio
 * side uses handleBypass, the Tell methods and ReplaceBuffers. Saved state is the base's parameter
 * chunk plus, for chunk effects, the effect's own chunk under its unique id.
 */
#include "Parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AlgorithmProcess.h"
#include "EditorGUI.h"
#include "ExternalPlugin.h"
#include "HostCallback.h"

namespace {

constexpr uint32_t PARAMETER_STEPS = 1000;
constexpr const char* EFFECT_CHUNK_NAME = "Plugin Chunk";

}  // namespace

ROV2OVI_Parameters::ROV2OVI_Parameters()
{
    holder = new CExternalPlugin;
    const std::string path = EffectBundlePath();
    // On failure the holder goes and effect stays null: Dispatch then returns 0 and EffectInit
    // fails.
    if (AEffect* loaded = holder->Load(audioMaster, path.c_str()))
    {
        effect = loaded;
        effect->user = this;
        // Only an answer of exactly 1 counts as yes.
        effectCanBypass = Dispatch(effCanDo, 0, 0, const_cast<char*>("bypass")) == 1;
        effectReceivesEvents = Dispatch(effCanDo, 0, 0, const_cast<char*>("receiveVstEvents")) == 1;
    }
    else
    {
        delete holder;
        holder = nullptr;
    }
}

ROV2OVI_Parameters::~ROV2OVI_Parameters()
{
    // Deleting the holder closes the effect through Unload before the buffers are freed.
    delete holder;
    for (float*& buffer : buffers)
    {
        delete[] buffer;
        buffer = nullptr;
    }
}

IACFUnknown* ROV2OVI_Parameters::Create()
{
    // The static_cast picks the AAX_IEffectParameters base for the conversion to IACFUnknown.
    return static_cast<AAX_IEffectParameters*>(new ROV2OVI_Parameters);
}

VstIntPtr ROV2OVI_Parameters::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) const
{
    return effect ? effect->dispatcher(effect, opcode, index, value, ptr, opt) : 0;
}

void ROV2OVI_Parameters::SendSuspended(VstInt32 opcode, VstIntPtr value, float opt)
{
    // effMainsChanged 0 suspends and 1 resumes, so the effect takes the change while stopped.
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(opcode, 0, value, nullptr, opt);
    Dispatch(effMainsChanged, 0, 1);
}

AAX_Result ROV2OVI_Parameters::EffectInit()
{
    if (!effect)
        return AAX_ERROR_NULL_OBJECT;
    Dispatch(effOpen);

    // The controller's rate when there is a controller, otherwise the last rate told (44100 at
    // first).
    AAX_CSampleRate rate = sampleRateTold;
    if (Controller())
        Controller()->GetSampleRate(&rate);
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    Dispatch(effSetBlockSize, 0, blockSizeTold);
    Dispatch(effMainsChanged, 0, 1);
    // Remembered, so that a first block at another rate tells the effect.
    sampleRateTold = rate;

    const int32_t count = effect->numParams;
    for (int32_t i = 0; i < count; ++i)
    {
        char name[256] = {};
        Dispatch(effGetParamName, i, 0, name);
        name[sizeof(name) - 1] = 0;
        char id[32];
        std::snprintf(id, sizeof(id), "ctl%d", i);
        // Ids run "ctl0", "ctl1" and so on, each starting at the effect's current value; adding
        // them in effect order makes manager index i the effect's parameter i.
        auto* parameter = new AAX_CParameter<float>(id, name, effect->getParameter(effect, i),
                                                    AAX_CLinearTaperDelegate<float, 0>(),
                                                    ROV2OVI_DisplayDelegate<float>(effect, i), true);
        parameter->SetNumberOfSteps(PARAMETER_STEPS);
        mParameterManager.AddParameter(parameter);
    }

    auto* bypass = new AAX_CParameter<bool>(AAX_MASTER_BYPASS_ID, "Master Bypass", false,
                                            AAX_CBinaryTaperDelegate<bool>(),
                                            AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
    bypass->SetNumberOfSteps(2);
    bypass->SetType(AAX_eParameterType_Discrete);
    mParameterManager.AddParameter(bypass);
    // Added after every effect parameter, so its manager index equals numParams.
    bypassParameter = bypass;

    if (Controller())
        Controller()->SetSignalLatency(effect->initialDelay);

    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        if (GetParameterIDFromIndex(i, &id) == AAX_SUCCESS)
            SetParameterNormalizedValue(id.Get(), effect->getParameter(effect, i));
    }
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_Parameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value,
                                                              AAX_EUpdateSource source)
{
    // A normalized value is 0..1, whether the host sets it or an 'elck' chunk holds it; NaN
    // leaves the value as it is and the effect hears of nothing.
    if (std::isnan(value))
        return GetParameter(id) ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
    // 1.7 becomes 1.0 and -0.2 becomes 0.0, both for storing and for the effect.
    value = std::clamp(value, 0.0, 1.0);
    // Stored, marked dirty and counted by the base; then the effect follows.
    const AAX_Result result = AAX_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    // The bypass, added last, has index numParams and so fails the check below.
    const int32_t index = mParameterManager.ControlIndexFromID(id);
    // The master bypass is read by handleBypass on the audio thread instead.
    if (result == AAX_SUCCESS && effect && index < effect->numParams)
        effect->setParameter(effect, index, (float)value);
    return result;
}

AAX_Result ROV2OVI_Parameters::ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size)
{
    // Only for the owner-record field and only when the record fits: it receives this instance and
    // null buffers, which ReplaceBuffers fills later.
    if (field == AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mOwnerP) && data && size >= sizeof(SROV2OVI_OwnerRecord))
    {
        SROV2OVI_OwnerRecord record{this, nullptr, nullptr, nullptr};
        std::memcpy(data, &record, sizeof(record));
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::ResetFieldData(field, data, size);
}

bool ROV2OVI_Parameters::handleBypass()
{
    bool bypass = false;
    if (bypassParameter)
        bypassParameter->GetValueAsBool(&bypass);
    // An effect that bypasses itself hears only changes and keeps processing, so false: turning
    // bypass on sends effSetBypass 1 once and later blocks send nothing.
    if (effectCanBypass)
    {
        if (bypass != effectBypassState)
            Dispatch(effSetBypass, 0, bypass ? 1 : 0);
        effectBypassState = bypass;
        return false;
    }
    return bypass;
}

void ROV2OVI_Parameters::ResizeEditor()
{
    if (editorLink)
        editorLink->DoResize();
}

void ROV2OVI_Parameters::TellBlockSize(int32_t size)
{
    // ReplaceBuffers sizes new buffers from this value.
    blockSizeTold = size;
    SendSuspended(effSetBlockSize, size, 0);
}

void ROV2OVI_Parameters::TellSampleRate(float rate)
{
    sampleRateTold = rate;
    SendSuspended(effSetSampleRate, 0, rate);
}

void ROV2OVI_Parameters::ReplaceBuffers(SROV2OVI_OwnerRecord& record)
{
    for (float*& buffer : buffers)
    {
        delete[] buffer;
        // Zero-filled, blockSizeTold floats each; buffer 0 is the left input, 1 the right input, 2
        // the scratch output.
        buffer = new float[(size_t)blockSizeTold]();
    }
    record.leftInput = buffers[0];
    record.rightInput = buffers[1];
    record.scratchOutput = buffers[2];
}

// Chunks: 'elck' (every AAX parameter) from the base, and with effFlagsProgramChunks the
// effect's own state under its unique id.

AAX_Result ROV2OVI_Parameters::GetNumberOfChunks(int32_t* count) const
{
    if (!count)
        return AAX_ERROR_NULL_OBJECT;
    *count = HasEffectChunk() ? 2 : 1;
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_Parameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) const
{
    // Index 1 is the effect's chunk under its unique id; every other index goes to the base.
    if (index == 1 && effect && id)
    {
        *id = (AAX_CTypeID)effect->uniqueID;
        return AAX_SUCCESS;
    }
    return AAX_CEffectParameters::GetChunkIDFromIndex(index, id);
}

AAX_Result ROV2OVI_Parameters::GetChunkSize(AAX_CTypeID id, uint32_t* size) const
{
    if (!effect || id != (AAX_CTypeID)effect->uniqueID)
        return AAX_CEffectParameters::GetChunkSize(id, size);
    if (!size)
        return AAX_ERROR_NULL_OBJECT;
    if (!HasEffectChunk())
        return AAX_ERROR_INVALID_CHUNK_ID;
    void* data = nullptr;
    // Measured by asking the effect for its chunk; a length of zero or less reports 0.
    const VstIntPtr length = Dispatch(effGetChunk, 0, 0, &data);
    *size = length > 0 ? (uint32_t)length : 0;
    return AAX_SUCCESS;
}

AAX_Result ROV2OVI_Parameters::GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) const
{
    if (!effect || id != (AAX_CTypeID)effect->uniqueID)
        return AAX_CEffectParameters::GetChunk(id, chunk);
    if (!HasEffectChunk())
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (!chunk)
        return AAX_ERROR_NULL_OBJECT;
    void* data = nullptr;
    const VstIntPtr length = Dispatch(effGetChunk, 0, 0, &data);
    // The effect's length alone must not decide how much is written into the host's record.
    if (length < 0 || (length > 0 && !data) || length > chunk->fCapacity)
        return AAX_ERROR_INVALID_CHUNK_SIZE;
    if (length > 0)
        std::memcpy(chunk->Data(), data, (size_t)length);
    std::memcpy(chunk->fName, EFFECT_CHUNK_NAME, std::strlen(EFFECT_CHUNK_NAME) + 1);
    // A zero-length chunk copies nothing and reports size 0.
    chunk->fSize = (int32_t)length;
    return AAX_SUCCESS;
}

bool ROV2OVI_Parameters::IsEffectChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) const
{
    if (!effect)
        return false;
    const AAX_CTypeID uniqueID = (AAX_CTypeID)effect->uniqueID;
    // The effect's own id, or the all-chunks id when the record's product is this effect and the
    // record is not empty.
    return id == uniqueID || (id == ALL_CHUNKS_ID && chunk && chunk->fProductID == uniqueID && chunk->fSize > 0);
}

AAX_Result ROV2OVI_Parameters::SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
    if (!IsEffectChunk(id, chunk))
        return AAX_CEffectParameters::SetChunk(id, chunk);
    if (!HasEffectChunk())
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (!chunk)
        return AAX_ERROR_NULL_OBJECT;
    // An empty chunk is the effect's to judge (ours ignore it), as any other of its own.
    if (chunk->fSize < 0 || chunk->fSize > chunk->fCapacity)
        return AAX_ERROR_INVALID_CHUNK_SIZE;
    // The effect takes what it needs during the call; the copy is ours.
    std::vector<char> copy(chunk->Data(), chunk->Data() + chunk->fSize);
    // The size goes in the value argument and the copy as the pointer.
    Dispatch(effSetChunk, 0, chunk->fSize, copy.data());
    return AAX_SUCCESS;
}
