// An instance's data model as the host drives it: initialisation, parameters, private context
// data and chunks.
#pragma once

#include "AAX_CParameter.h"

class AAX_IEffectParameters : public IACFUnknown
{
public:
    // `host` answers the controller and automation interfaces.
    virtual AAX_Result Initialize(IACFUnknown* host) = 0;
    virtual AAX_Result Uninitialize() = 0;

    virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
    virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_IString* id) const = 0;
    virtual AAX_Result GetParameterIndex(AAX_CParamID id, int32_t* index) const = 0;
    // The id of the master bypass parameter, or an empty text.
    virtual AAX_Result GetMasterBypassParameter(AAX_IString* id) const = 0;
    // Null when no parameter has the id; the data model keeps ownership.
    virtual AAX_IParameter* GetParameter(AAX_CParamID id) const = 0;
    virtual AAX_Result GetNumberOfChanges(int32_t* count) const = 0;
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) = 0;

    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t size) = 0;

    virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
    virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) const = 0;
    virtual AAX_Result GetChunkSize(AAX_CTypeID id, uint32_t* size) const = 0;
    // Writes at most chunk->fCapacity bytes of data and sets chunk->fSize.
    virtual AAX_Result GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) const = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk) = 0;

protected:
    ~AAX_IEffectParameters() = default;
};
