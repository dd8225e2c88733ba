/*
 * Keeps one current product in a file-level variable that the selectors set and CurrentProduct and
 * SharedEffect read, so select before you build. SharedEffect caches one wrapper per product, made
 * on first use by MakeEffect and reused for every later input of that product. UseLoadedState then
 * drives whatever a load left: rate, preprocessing, parameter texts, MIDI controllers and writing
 * the chunk back. ScratchFile makes a single temporary file on first call and removes it at exit.
 * WriteScratchFile rewrites that file for each input.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

EProduct g_product = kProductGate;
std::string g_scratch;

void RemoveScratch()
{
    unlink(g_scratch.c_str());
}

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

const CProductSetting& CurrentProduct()
{
    return GetProductSetting(g_product);
}

void SelectProduct(EProduct product)
{
    g_product = product;
}

// Reads the first four bytes as a little-endian id: bytes 01 02 03 04 give 0x04030201. Fewer than
// four bytes, or no matching product, leaves VX-Gate. If several products matched, the last in
// order would win.
EProduct SelectProductOf(const uint8_t* data, size_t size)
{
    g_product = kProductGate;
    if (size >= 4)
    {
        const int32_t id = int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                   uint32_t(data[3]) << 24);
        for (int p = 0; p < kNumProducts; ++p)
            if (GetProductSetting(EProduct(p)).uniqueId == id)
                g_product = EProduct(p);
    }
    return g_product;
}

std::unique_ptr<CVstWrapper> MakeEffect(bool withBlocks)
{
    std::unique_ptr<CVstWrapper> wrapper(createEffectInstance(QuietHost));
    // No product registers raw blocks; these give the block walk something to match.
    if (withBlocks)
    {
        // The set repeats id 1, with sizes 8 and then 3, and gives id 2 a size of 0.
        wrapper->GetBaseEffect()->AddRawParameterBlock(1, 8);
        wrapper->GetBaseEffect()->AddRawParameterBlock(2, 0);
        wrapper->GetBaseEffect()->AddRawParameterBlock(1, 3);
        wrapper->GetBaseEffect()->AddRawParameterBlock(7, 5);
    }
    return wrapper;
}

CVstWrapper& SharedEffect()
{
    // Indexed by the current product. Each entry is built once, with blocks, and lives until exit.
    static std::unique_ptr<CVstWrapper> effects[kNumProducts];
    std::unique_ptr<CVstWrapper>& effect = effects[g_product];
    if (!effect)
        effect = MakeEffect(true);
    return *effect;
}

void UseLoadedState(CVstWrapper& wrapper)
{
    CBaseEffect* effect = wrapper.GetBaseEffect();
    effect->SetSampleRate(48000.f);
    // Four PreProcess calls of 16 samples at 48 kHz.
    for (int k = 0; k < 4; ++k)
        effect->PreProcess(16);
    // 64 bytes of room beyond the standard parameter text limit.
    char text[kVstMaxParamStrLen + 64];
    for (int i = 0; i < effect->GetNumParameters(); ++i)
    {
        wrapper.getParameterDisplay(i, text);
        (void)wrapper.getParameter(i);
        (void)effect->GetParameterUnscaled(i, true, true);
    }
    // Sends value 0.5 on every controller from 0 to MIDI_CONTROLLERS - 1, through whatever map is
    // loaded.
    for (int c = 0; c < MIDI_CONTROLLERS; ++c)
        effect->OnMidiCC(c, 0.5f);
    void* chunk = nullptr;
    (void)wrapper.getChunk(&chunk, false);
}

const std::string& ScratchFile()
{
    if (g_scratch.empty())
    {
        // mkstemp rewrites the X's in place, so the pattern must be a writable array. The
        // descriptor is closed at once and only the name is kept.
        char pattern[] = "/tmp/vxfuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd >= 0)
        {
            close(fd);
            g_scratch = pattern;
            // Registered only once: from here on g_scratch is not empty. If mkstemp fails, the
            // name stays empty and the next call tries again.
            std::atexit(RemoveScratch);
        }
    }
    return g_scratch;
}

// "wb" truncates, so each input replaces the last. The result is false if there is no scratch
// name, the file won't open, the write is short or the close fails.
bool WriteScratchFile(const uint8_t* data, size_t size)
{
    if (ScratchFile().empty())
        return false;
    FILE* file = std::fopen(ScratchFile().c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}
