// A MIDI map file as LoadMidiMap reads it; every controller is then played through the map.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SelectProductOf(data, size);
    if (!WriteScratchFile(data, size))
        return 0;
    CVstWrapper& wrapper = SharedEffect();
    wrapper.GetBaseEffect()->LoadMidiMap(ScratchFile().c_str());
    UseLoadedState(wrapper);
    return 0;
}
