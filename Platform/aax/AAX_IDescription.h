// What a plug-in tells its host when it registers: effects, their components (stem formats,
// context fields, process function) and properties. The host owns every descriptor and
// property map it hands out; a plug-in never deletes one.
#pragma once

#include "ACFUnknown.h"

// Process function of a component: the context records of one or more instances, as the
// pointers from `instancesBegin` up to `instancesEnd`.
typedef void (*AAX_CProcessProc)(void* const instancesBegin[], const void* instancesEnd);

// Factories registered as proc pointers: each returns a new object with one reference.
typedef IACFUnknown* (*AAX_CCreateObjectProc)();

class AAX_IPropertyMap
{
public:
    virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;

protected:
    ~AAX_IPropertyMap() = default;
};

// One stem configuration of an effect. Field indexes are slots of the context record the host
// lays out for every instance (AAX_FIELD_INDEX). Audio fields point to arrays of channel
// pointers, one per channel of the stem, followed by a null pointer.
class AAX_IComponentDescriptor
{
public:
    virtual AAX_Result Clear() = 0;
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;  // int32_t
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex field) = 0;         // AAX_CSampleRate
    virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;              // int64_t
    // The field points to an AAX_IMIDINode.
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   uint32_t channelMask) = 0;
    // The field points to `size` bytes that the host initialises through the instance's
    // ResetFieldData before processing starts.
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) = 0;
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties) = 0;

protected:
    ~AAX_IComponentDescriptor() = default;
};

class AAX_IEffectDescriptor
{
public:
    virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
    virtual AAX_Result AddName(const char* name) = 0;
    virtual AAX_Result AddCategory(uint32_t category) = 0;
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    virtual AAX_Result SetProperties(AAX_IPropertyMap* properties) = 0;
    // Takes a copy of the component as it stands, so one descriptor can be reused.
    virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
    virtual AAX_Result AddProcPtr(void* proc, AAX_CProcPtrID id) = 0;
    virtual AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) = 0;

protected:
    ~AAX_IEffectDescriptor() = default;
};

class AAX_ICollection
{
public:
    virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
    virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) = 0;
    virtual AAX_Result SetManufacturerName(const char* name) = 0;
    virtual AAX_Result AddPackageName(const char* name) = 0;
    virtual AAX_Result SetPackageVersion(uint32_t version) = 0;

protected:
    ~AAX_ICollection() = default;
};
