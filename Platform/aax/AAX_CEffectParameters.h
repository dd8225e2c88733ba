// The base of a plug-in's data model: owns the parameters through its manager, routes the
// plug-in's own changes to the host's automation, counts changes and keeps every parameter in
// the chunk 'elck'.
#pragma once

#include <atomic>

#include "AAX_IEffectParameters.h"

constexpr AAX_CTypeID AAX_ELCK_CHUNK_ID = AAX_FourCC('e', 'l', 'c', 'k');
constexpr const char* AAX_MASTER_BYPASS_ID = "MasterBypassID";

class AAX_CEffectParameters : public AAX_CUnknown<AAX_IEffectParameters>
{
public:
    AAX_CEffectParameters() = default;
    ~AAX_CEffectParameters() override;

    // Takes the controller and automation the host offers, then EffectInit; its error fails.
    AAX_Result Initialize(IACFUnknown* host) override;
    // Lets go of the host's interfaces; a second call does nothing.
    AAX_Result Uninitialize() override;

    AAX_Result GetNumberOfParameters(int32_t* count) const override;
    AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) const override;
    AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const override;
    AAX_Result GetMasterBypassParameter(AAX_IString* id) const override;
    AAX_IParameter* GetParameter(AAX_CParamID id) const override;
    AAX_Result GetNumberOfChanges(int32_t* count) const override;
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;

    // Zero-fills the field.
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) override;

    AAX_Result GetNumberOfChunks(int32_t* count) const override;
    AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) const override;
    AAX_Result GetChunkSize(AAX_CTypeID id, uint32_t* size) const override;
    AAX_Result GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) const override;
    AAX_Result SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) override;

    AAX_Result InternalQueryInterface(AAX_IID iid, void** out) override;

    // The plug-in's own changes, touches and releases, handed to the host's automation.
    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value);
    AAX_Result TouchParameter(AAX_CParamID id);
    AAX_Result ReleaseParameter(AAX_CParamID id);
    void SetDirty(AAX_CParamID id, bool dirty);

    AAX_IController* Controller() const { return controller.Get(); }
    AAX_IAutomationDelegate* AutomationDelegate() const { return automation.Get(); }

protected:
    virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

    AAX_CParameterManager mParameterManager;
    std::atomic<int32_t> mNumPlugInChanges{0};

private:
    template <typename Action>
    AAX_Result WithParameter(AAX_CParamID id, Action action);

    AAX_CRef<AAX_IController> controller;
    AAX_CRef<AAX_IAutomationDelegate> automation;
};
