// The wrapper's editor object: opens the effect's own editor in the host's native view (an X11
// window on Linux), reports its size, drives its idle calls and passes highlight requests on.
#pragma once

#include <memory>

#include "Platform/aax/AAX_IEffectGUI.h"
#include "Platform/aax/AAX_IEffectParameters.h"
#include "Platform/vst2/AEffect.h"

class ROV2OVI_Parameters;

constexpr VstInt32 HIGHLIGHT_REQUEST = VstFourCC('v', '2', 'a', '0');

class ROV2OVI_GUI : public AAX_CUnknown<AAX_IEffectGUI>
{
public:
    // The editor factory.
    static IACFUnknown* Create();

    AAX_Result Initialize(IACFUnknown* host) override;
    // Closes the editor and lets go of the data model; a second call does nothing.
    AAX_Result Uninitialize() override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) override;
    AAX_Result SetViewContainer(IACFUnknown* host) override;
    AAX_Result GetViewSize(AAX_Point* size) const override;
    AAX_Result Draw(AAX_Rect* rect) override;
    AAX_Result TimerWakeup() override;
    AAX_Result ParameterUpdated(AAX_CParamID id) override;
    AAX_Result GetCustomLabel(AAX_EPlugInStrings selector, AAX_IString* label) const override;
    AAX_Result SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean highlighted, AAX_EHighlightColor colour) override;
    AAX_Result InternalQueryInterface(AAX_IID iid, void** out) override;
    // A host that releases the object without Uninitialize must not leave the data model
    // pointing at it.
    ~ROV2OVI_GUI() override;

    void DoResize();

private:
    ROV2OVI_GUI() = default;
    void CreateViewContainer();
    void CreateEffectView(void* view);
    VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0) const;
    ROV2OVI_Parameters* DataModel() const;

    AEffect* effect = nullptr;
    void* nativeView = nullptr;
    AAX_CRef<AAX_IEffectParameters> dataModel;
    std::unique_ptr<AAX_CViewContainer> viewContainer;
};

// The window of a native view: on X11 the view handed over is itself the window.
void* ROV2OVICocoaGetWindowRef(void* view);
