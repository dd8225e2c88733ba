// The effect description: what the host learns when it registers the wrapper.
#pragma once

#include "Platform/aax/AAX_Exports.h"
#include "Platform/vst2/AEffect.h"

AAX_Result ROV2OVI_GetPlugInDescription(AAX_IEffectDescriptor* descriptor, AEffect* effect);
void DescribeAlgComponent(AAX_EStemFormat input, AAX_EStemFormat output, AAX_IComponentDescriptor* component,
                          AEffect* effect, bool noEditor);
