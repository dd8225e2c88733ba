// The wrapper's data model, one per AAX instance: owns the instance's effect, exposes its VST
// parameters as AAX parameters plus a master bypass, keeps both directions of change in step,
// saves and restores the effect's state as a chunk and holds the time record the effect reads.
#pragma once

#include "Platform/aax/AAX_CEffectParameters.h"
#include "Platform/aax/AAX_CMutex.h"
#include "Platform/vst2/AEffect.h"

class CExternalPlugin;
class ROV2OVI_GUI;
struct SROV2OVI_OwnerRecord;

constexpr AAX_CTypeID ALL_CHUNKS_ID = AAX_FourCC('A', 'l', 'l', ' ');

class ROV2OVI_Parameters : public AAX_CEffectParameters
{
public:
    ROV2OVI_Parameters();
    ~ROV2OVI_Parameters() override;

    // The effect-parameters factory.
    static IACFUnknown* Create();

    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) override;
    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) const override;
    AAX_Result GetChunkSize(AAX_CTypeID id, uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;

    // True when the wrapper itself passes this block through (audio thread).
    bool handleBypass();
    void ResizeEditor();

    AEffect* GetEffect() const { return effect; }
    // By manager index: the effect's parameter i is the AAX parameter i.
    AAX_IParameter* ParameterAt(int32_t index) const { return mParameterManager.GetParameter(index); }
    VstTimeInfo* TimeInfo() { return &timeInfo; }
    AAX_CMutex& Mutex() { return mutex; }
    bool EffectReceivesEvents() const { return effectReceivesEvents; }
    ROV2OVI_GUI* EditorLink() const { return editorLink; }
    void SetEditorLink(ROV2OVI_GUI* gui) { editorLink = gui; }

    // What the bridge tells the effect between blocks (audio thread).
    int32_t BlockSizeTold() const { return blockSizeTold; }
    float SampleRateTold() const { return sampleRateTold; }
    void TellBlockSize(int32_t size);
    void TellSampleRate(float rate);
    // Gives the record three new buffers of the block size told; frees the ones before.
    void ReplaceBuffers(SROV2OVI_OwnerRecord& record);

protected:
    AAX_Result EffectInit() override;

private:
    bool HasEffectChunk() const { return effect && (effect->flags & effFlagsProgramChunks); }
    bool IsEffectChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) const;
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0) const;
    // Suspend, the request, resume.
    void SendSuspended(VstInt32 opcode, VstIntPtr value, float opt);

    AEffect* effect = nullptr;
    CExternalPlugin* holder = nullptr;
    ROV2OVI_GUI* editorLink = nullptr;
    VstTimeInfo timeInfo{};
    bool effectCanBypass = false;
    bool effectBypassState = false;
    bool effectReceivesEvents = false;
    AAX_IParameter* bypassParameter = nullptr;
    AAX_CMutex mutex;
    int32_t blockSizeTold = 1024;
    float sampleRateTold = 44100.f;
    // The bridge's buffers belong to the instance, so they go with it.
    float* buffers[3] = {};
};

// The AAX parameters' text: the effect's own display of the parameter's current value.
template <typename T>
class ROV2OVI_DisplayDelegate : public AAX_IDisplayDelegate<T>
{
public:
    ROV2OVI_DisplayDelegate(AEffect* effect, int32_t index) : effect(effect), index(index) {}
    ~ROV2OVI_DisplayDelegate() override {}
    ROV2OVI_DisplayDelegate* Clone() const override { return new ROV2OVI_DisplayDelegate(*this); }
    bool ValueToString(T, AAX_CString* valueString) const override
    {
        char text[64] = {};
        if (effect)
            effect->dispatcher(effect, effGetParamDisplay, index, 0, text, 0);
        text[sizeof(text) - 1] = 0;
        if (valueString)
            valueString->Set(text);
        return true;
    }
    bool ValueToString(T value, int32_t, AAX_CString* valueString) const override
    {
        return ValueToString(value, valueString);
    }
    bool StringToValue(const AAX_CString&, T*) const override { return false; }

private:
    AEffect* effect;
    int32_t index;
};
