// A plug-in window: the host gives the plug-in's GUI object a view container to draw in and
// calls it on its user-interface thread.
#pragma once

#include "ACFUnknown.h"

class AAX_IViewContainer : public IACFUnknown
{
public:
    virtual int32_t GetType() = 0;  // AAX_EViewContainer_Type
    virtual void* GetPtr() = 0;     // the native view: an X11 window id on Linux
    virtual AAX_Result SetViewSize(AAX_Point& size) = 0;

protected:
    ~AAX_IViewContainer() = default;
};

class AAX_IEffectGUI : public IACFUnknown
{
public:
    // `host` answers the instance's effect-parameters interface.
    virtual AAX_Result Initialize(IACFUnknown* host) = 0;
    virtual AAX_Result Uninitialize() = 0;
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, uint32_t size) = 0;
    // `host` answers the view-container interface; null takes the view away.
    virtual AAX_Result SetViewContainer(IACFUnknown* host) = 0;
    virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
    virtual AAX_Result Draw(AAX_Rect* rect) = 0;
    virtual AAX_Result TimerWakeup() = 0;
    virtual AAX_Result ParameterUpdated(AAX_CParamID id) = 0;
    virtual AAX_Result GetCustomLabel(AAX_EPlugInStrings selector, AAX_IString* label) const = 0;
    virtual AAX_Result SetControlHighlightInfo(AAX_CParamID id, AAX_CBoolean highlighted,
                                               AAX_EHighlightColor colour) = 0;

protected:
    ~AAX_IEffectGUI() = default;
};

// A plug-in's hold on the host's view container: one reference for as long as it lives.
class AAX_CViewContainer
{
public:
    explicit AAX_CViewContainer(IACFUnknown* host) { container.Query(host, IID_IAAXViewContainer); }

    int32_t GetType() { return container ? container->GetType() : AAX_eViewContainer_Type_NULL; }
    void* GetPtr() { return container ? container->GetPtr() : nullptr; }
    AAX_Result SetViewSize(AAX_Point& size)
    {
        return container ? container->SetViewSize(size) : AAX_ERROR_NULL_OBJECT;
    }

private:
    AAX_CRef<AAX_IViewContainer> container;
};
