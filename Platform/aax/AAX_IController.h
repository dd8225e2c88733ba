// What the host offers an instance's data model: its controller and its automation.
#pragma once

#include "ACFUnknown.h"

class AAX_IController : public IACFUnknown
{
public:
    virtual AAX_Result GetSampleRate(AAX_CSampleRate* rate) const = 0;
    virtual AAX_Result SetSignalLatency(int32_t samples) = 0;

protected:
    ~AAX_IController() = default;
};

// The host's automation: a plug-in posts changes, touches and releases of its parameters; the
// host records them and sets the value back through UpdateParameterNormalizedValue.
class AAX_IAutomationDelegate : public IACFUnknown
{
public:
    virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
    virtual AAX_Result PostTouchRequest(AAX_CParamID id) = 0;
    virtual AAX_Result PostReleaseRequest(AAX_CParamID id) = 0;

protected:
    ~AAX_IAutomationDelegate() = default;
};
