// A host chunk as the binding hands it over (effSetChunk, project form).
#include <vector>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SelectProductOf(data, size);
    CVstWrapper& wrapper = SharedEffect();
    // Exactly as long as the input, so that a read past it is caught.
    std::vector<uint8_t> chunk(data, data + size);
    wrapper.setChunk(chunk.empty() ? nullptr : chunk.data(), VstInt32(chunk.size()), false);
    UseLoadedState(wrapper);
    return 0;
}
