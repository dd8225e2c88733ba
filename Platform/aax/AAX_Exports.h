// The component-factory exports of a plug-in binary, and what the plug-in provides for them.
#pragma once

#include "AAX_IDescription.h"

// Provided by the plug-in: describes its effects to the host's collection.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);

constexpr uint64_t AAX_INTERFACE_VERSION = 0x0001000000000000ull;

#define AAX_EXPORT extern "C" __attribute__((visibility("default")))

AAX_EXPORT AAX_Result ACFStartup(IACFUnknown* host);
AAX_EXPORT AAX_Result ACFShutdown(IACFUnknown* host);
// Describes the plug-in's effects; fails with the description's error.
AAX_EXPORT AAX_Result ACFRegisterPlugin(IACFUnknown* host, AAX_ICollection* collection);
// Objects are created through the proc pointers of the description: there are no further
// components to register and no class factories to give.
AAX_EXPORT AAX_Result ACFRegisterComponent(IACFUnknown* host, uint32_t index);
AAX_EXPORT AAX_Result ACFGetClassFactory(IACFUnknown* host, AAX_CTypeID classID, AAX_IID iid, void** factory);
// 0 when no object of this binary is alive, 1 while any is.
AAX_EXPORT AAX_Result ACFCanUnloadNow(IACFUnknown* host);
AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version);

// Their types, for hosts that look them up.
typedef AAX_Result (*ACFStartupProc)(IACFUnknown*);
typedef AAX_Result (*ACFShutdownProc)(IACFUnknown*);
typedef AAX_Result (*ACFRegisterPluginProc)(IACFUnknown*, AAX_ICollection*);
typedef AAX_Result (*ACFRegisterComponentProc)(IACFUnknown*, uint32_t);
typedef AAX_Result (*ACFGetClassFactoryProc)(IACFUnknown*, AAX_CTypeID, AAX_IID, void**);
typedef AAX_Result (*ACFCanUnloadNowProc)(IACFUnknown*);
typedef AAX_Result (*ACFGetSDKVersionProc)(uint64_t*);
