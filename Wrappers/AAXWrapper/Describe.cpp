/*
 * Builds what the host learns at registration. GetEffectDescriptions loads the effect bundle,
 * reads the effect's product and vendor strings, and fills one descriptor through
 * ROV2OVI_GetPlugInDescription. That function adds one algorithm component per supported stem
 * layout by calling DescribeAlgComponent. Each component maps the fields of SROV2OVI_Alg_Context
 * to host services by field index, sets the IDs and stem formats, and registers
 * ROV2OVI_AlgorithmProcessFunction as its native process procedure. The descriptor also gets the
 * data-model factory, and the editor factory only when the effect has an editor.
 */
#include "Describe.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AlgorithmProcess.h"
#include "EditorGUI.h"
#include "ExternalPlugin.h"
#include "HostCallback.h"
#include "Parameters.h"
#include "Platform/vst2/AudioEffect.h"

namespace {

constexpr AAX_CTypeID MANUFACTURER_ID = AAX_FourCC('T', 's', 'e', 'l');
constexpr size_t TEXT_SIZE = 256;

std::string EffectText(AEffect* effect, VstInt32 opcode)
{
    // The buffer starts zeroed and its last byte is forced to zero, so the string ends inside the
    // buffer even if the effect fills all of it.
    char text[TEXT_SIZE] = {};
    effect->dispatcher(effect, opcode, 0, 0, text, 0);
    text[TEXT_SIZE - 1] = 0;
    return text;
}

// The wrapper asks the effect object itself, not the record's flags.
bool HasEditor(AEffect* effect)
{
    // A null object counts as no editor.
    const auto* object = static_cast<const AudioEffect*>(effect->object);
    return object && object->getEditor();
}

}  // namespace

void DescribeAlgComponent(AAX_EStemFormat input, AAX_EStemFormat output, AAX_IComponentDescriptor* component,
                          AEffect* effect, bool noEditor)
{
    // Each field index comes from the context struct, so what the host writes lands where
    // ProcessContext reads it.
    component->AddAudioIn(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mInputPP));
    component->AddAudioOut(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mOutputPP));
    component->AddAudioBufferLength(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mBufferLengthP));
    component->AddSampleRate(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mSampleRateP));
    component->AddClock(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mClockP));

    const std::string nodeName = EffectText(effect, effGetProductString) + " MIDI In";
    // effCanDo must return exactly 1. Otherwise the same field is reserved as 4 bytes of private
    // data, which keeps the owner record at index 7.
    if (effect->dispatcher(effect, effCanDo, 0, 0, const_cast<char*>("receiveVstEvents"), 0) == 1)
        component->AddMIDINode(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mMIDINodeInP), AAX_eMIDINodeType_LocalInput,
                               nodeName.c_str(), 0xF);
    else
        component->AddPrivateData(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mMIDINodeInP), 4, 0);
    component->AddMIDINode(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mTransportNodeP), AAX_eMIDINodeType_Transport,
                           "Transport", 0xFFFF);
    component->AddPrivateData(AAX_FIELD_INDEX(SROV2OVI_Alg_Context, mOwnerP), sizeof(SROV2OVI_OwnerRecord), 0);

    AAX_IPropertyMap* properties = component->NewPropertyMap();
    if (!properties)
        return;
    properties->AddProperty(AAX_eProperty_ManufacturerID, (AAX_CPropertyValue)MANUFACTURER_ID);
    properties->AddProperty(AAX_eProperty_ProductID, effect->uniqueID);
    properties->AddProperty(AAX_eProperty_InputStemFormat, input);
    properties->AddProperty(AAX_eProperty_OutputStemFormat, output);
    properties->AddProperty(AAX_eProperty_CanBypass, 1);
    // A client GUI is declared only when the effect has no editor of its own.
    if (noEditor)
        properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
    // Each of the three layouts gets its own native ID and four-character code. Mono in and mono
    // out keeps the defaults, stereo input chooses the stereo pair, and mono in with stereo out
    // chooses the third.
    AAX_CTypeID nativeID = AAX_FourCC('r', 't', '1', '1');
    AAX_CTypeID fourCC = AAX_FourCC('V', 'X', 'M', 'N');
    if (input == AAX_eStemFormat_Stereo)
    {
        nativeID = AAX_FourCC('r', 't', '2', '2');
        fourCC = AAX_FourCC('V', 'X', 'S', 'T');
    }
    else if (output == AAX_eStemFormat_Stereo)
    {
        nativeID = AAX_FourCC('r', 't', '1', '2');
        fourCC = AAX_FourCC('V', 'X', 'M', 'S');
    }
    properties->AddProperty(AAX_eProperty_PlugInID_Native, (AAX_CPropertyValue)nativeID);
    properties->AddProperty(AAX_eProperty_PlugInID_FourCC, (AAX_CPropertyValue)fourCC);
    component->AddProcessProc_Native(&ROV2OVI_AlgorithmProcessFunction, properties);
}

AAX_Result ROV2OVI_GetPlugInDescription(AAX_IEffectDescriptor* descriptor, AEffect* effect)
{
    AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
    if (!component)
        return AAX_ERROR_NULL_OBJECT;
    const std::string product = EffectText(effect, effGetProductString);
    const bool hasEditor = HasEditor(effect);
    descriptor->AddName(product.c_str());
    // The synth flag selects the generator category; every other effect is filed as an effect.
    descriptor->AddCategory((effect->flags & effFlagsIsSynth) ? AAX_ePlugInCategory_SWGenerators
                                                              : AAX_ePlugInCategory_Effect);
    AAX_IPropertyMap* properties = descriptor->NewPropertyMap();
    if (!properties)
        return AAX_ERROR_NULL_OBJECT;
    descriptor->SetProperties(properties);

    const struct
    {
        AAX_EStemFormat input, output;
    } stems[] = {{AAX_eStemFormat_Mono, AAX_eStemFormat_Mono},
                 {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo},
                 {AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo}};
    // Only an effect with exactly two outputs gets all three layouts. With one output, for
    // example, only the mono-to-mono component is described.
    const size_t count = effect->numOutputs == 2 ? 3 : 1;
    for (size_t s = 0; s < count; ++s)
    {
        // The same component descriptor is reused, so it is cleared before each layout is
        // described and added.
        component->Clear();
        DescribeAlgComponent(stems[s].input, stems[s].output, component, effect, !hasEditor);
        descriptor->AddComponent(component);
    }

    descriptor->AddProcPtr(reinterpret_cast<void*>(&ROV2OVI_Parameters::Create),
                           AAX_eProcPtrID_Create_EffectParameters);
    if (hasEditor)
        descriptor->AddProcPtr(reinterpret_cast<void*>(&ROV2OVI_GUI::Create), AAX_eProcPtrID_Create_EffectGUI);
    descriptor->AddResourceInfo(AAX_eResourceType_PageTable, "PageTable.xml");
    return AAX_SUCCESS;
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
    // The effect pointer is used only while holder is in scope.
    CExternalPlugin holder;
    const std::string path = EffectBundlePath();
    AEffect* effect = holder.Load(audioMaster, path.c_str());
    if (!effect)
        return AAX_ERROR_NULL_OBJECT;

    const std::string product = EffectText(effect, effGetProductString);
    const std::string vendor = EffectText(effect, effGetVendorString);
    char effectID[1024];
    // snprintf truncates the ID to fit the buffer. For example, vendor X and product Y give
    // com.X.Y.rov2ovi.
    std::snprintf(effectID, sizeof(effectID), "com.%s.%s.rov2ovi", vendor.c_str(), product.c_str());

    AAX_Result result = AAX_ERROR_NULL_OBJECT;
    if (AAX_IEffectDescriptor* descriptor = collection->NewDescriptor())
    {
        result = ROV2OVI_GetPlugInDescription(descriptor, effect);
        if (result == AAX_SUCCESS)
            result = collection->AddEffect(effectID, descriptor);
    }
    // Manufacturer, package name and version are set even when the description failed; the
    // returned result carries the failure.
    collection->SetManufacturerName(vendor.c_str());
    collection->AddPackageName(product.c_str());
    collection->SetPackageVersion((uint32_t)effect->dispatcher(effect, effGetVendorVersion, 0, 0, nullptr, 0));
    return result;
}
