/*
 * Answers the host's component-factory calls for this binary. Startup, shutdown and component
 * registration do nothing and succeed. Plug-in registration passes a non-null collection on to
 * GetEffectDescriptions. No class factory is ever given, and the unload check reads the
 * live-object count.
 */
#include "AAX_Exports.h"

AAX_Result ACFStartup(IACFUnknown*)
{
    return AAX_SUCCESS;
}

AAX_Result ACFShutdown(IACFUnknown*)
{
    return AAX_SUCCESS;
}

AAX_Result ACFRegisterPlugin(IACFUnknown*, AAX_ICollection* collection)
{
    return collection ? GetEffectDescriptions(collection) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result ACFRegisterComponent(IACFUnknown*, uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result ACFGetClassFactory(IACFUnknown*, AAX_CTypeID, AAX_IID, void** factory)
{
    if (factory)
        *factory = nullptr;
    return AAX_ERROR_NULL_OBJECT;
}

AAX_Result ACFCanUnloadNow(IACFUnknown*)
{
    return AAX_LiveObjectCount().load(std::memory_order_relaxed) == 0 ? 0 : 1;
}

AAX_Result ACFGetSDKVersion(uint64_t* version)
{
    if (!version)
        return AAX_ERROR_NULL_OBJECT;
    *version = AAX_INTERFACE_VERSION;
    return AAX_SUCCESS;
}
