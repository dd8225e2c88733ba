// The wrapper's answer to its effects' requests of their host.
#pragma once

#include "Platform/vst2/AEffect.h"

VstIntPtr VSTCALLBACK audioMaster(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt);
