// A preset file as LoadPreset reads it from disk.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SelectProductOf(data, size);
    if (!WriteScratchFile(data, size))
        return 0;
    CVstWrapper& wrapper = SharedEffect();
    wrapper.GetBaseEffect()->LoadPreset(ScratchFile().c_str());
    UseLoadedState(wrapper);
    return 0;
}
