/*
 * Saves, loads and resets one module's preset as a flat file of little-endian fields: plugin code
 * and version, a fixed path field, one or two 1.0 floats, then one float per parameter of the
 * module's run. Load and reset let the base browser act first, while save writes the file first
 * and calls the base only when the write succeeds. Each of them that completes ends by copying the
 * browser's current path into the module's raw parameter block. The run comes from RunOf, so a
 * module other than the product's own writes only the fixed header and loads or resets no
 * parameters.
 */
#include "ModulePresetMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Individual/BusComp/Parameters.h"
#include "Individual/Comp/Parameters.h"
#include "Individual/Exciter/Parameters.h"
#include "Individual/Gate/Parameters.h"
#include "Individual/PreAmp/Parameters.h"
#include "Individual/PulseEq/Parameters.h"
#include "Platform/vst2/AEffect.h"
#include "PlexSDK/BaseEffect.h"
#include "PlexSDK/ProductSetting.h"
#include "PlexSDK/utilities/FileUtils.h"
#include "PlexSDK/utilities/LittleEndian.h"
#include "Sources/Processing/Modules.h"

using namespace VSTGUI;
using namespace LittleEndian;

namespace {

constexpr int MODULE_COUNT = 7;
constexpr int32_t MODULE_PLUGIN_ID[MODULE_COUNT] = {
    VstFourCC('V', 'X', 'G', 'T'), VstFourCC('V', 'X', 'C', 'P'), VstFourCC('V', 'X', 'X', 'C'),
    VstFourCC('V', 'X', 'S', 'E'), VstFourCC('V', 'X', 'P', 'E'), VstFourCC('V', 'X', 'B', 'C'),
    VstFourCC('V', 'X', 'P', 'A')};
constexpr int32_t MODULE_PLUGIN_VERSION[MODULE_COUNT] = {1020, 1020, 1020, 1020, 1020, 1020, 1020};
// Indexed by module id, like the two arrays above; it names the raw parameter block that holds
// that module's preset path and that ResetPreset resets.
constexpr int MODULEID_TO_BLOCKID[MODULE_COUNT] = {10002, 10003, 10004, 10005, 10006, 10007, 10008};

// Bytes kept for the path at offset 8; a shorter path is zero-padded, a longer one is cut to this
// length.
constexpr size_t PATH_FIELD = 2048;

// The parameters a module's file holds, first to last in index order; a hole is written as 1.0,
// skipped when read and not reset. Only the module the product runs has its run in a build.
struct CModuleRun
{
    int first;
    int last;
    int hole;
};
constexpr CModuleRun MODULE_RUN[MODULE_COUNT] = {
    {Gate::kInput, Gate::kDisplayType, -1},
    {Comp::kInput, Comp::kDisplayType, -1},
    {Exciter::kInput, Exciter::kDisplayType, -1},
    {0, -1, -1},  // state equaliser: no product runs it
    {PulseEq::kInput, PulseEq::kDisplayType, -1},
    {BusComp::kInput, BusComp::kDisplayType, -1},
    {PreAmp::kVuInOut, PreAmp::kFatMode, PreAmp::kClipper},
};

// The preamp's file has a single 1.0 field after the path.
bool HasSecondOne(int moduleId)
{
    return moduleId != MODULE_PREAMP;
}

CModuleRun RunOf(int moduleId)
{
    // Any other module gets the empty run {0, -1, -1}, whose loops run zero times and whose size
    // term comes to 0.
    return moduleId == CurrentProduct().moduleId ? MODULE_RUN[moduleId] : CModuleRun{0, -1, -1};
}

size_t FixedSize(int moduleId)
{
    // Code and version take 8 bytes, then the path field, then 8 bytes for two 1.0 floats or 4 for
    // the preamp's one: 2064 bytes for any module but the preamp, 2060 for the preamp.
    return 8 + PATH_FIELD + (HasSecondOne(moduleId) ? 8 : 4);
}

}  // namespace

CModulePresetMenu::CModulePresetMenu(CBaseEffect* e, int id, const CRect& size, CFrame* frame,
                                     const char* presetFolder, const char* userFolder, const char* extension)
    : CAdvancedPresetMenu(size, frame, presetFolder, userFolder, extension),
      effect(e),
      moduleId(std::clamp(id, 0, MODULE_COUNT - 1))
{
}

CModulePresetMenu::~CModulePresetMenu() = default;

bool CModulePresetMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CModulePresetMenu") == 0)
        return true;
    return CAdvancedPresetMenu::isTypeOf(s);
}

void CModulePresetMenu::SavePreset(std::string path)
{
    const CModuleRun run = RunOf(moduleId);
    // The vector starts zeroed, which pads the path field. A run of 10 parameters on a module
    // other than the preamp gives 2064 + 40 = 2104 bytes.
    std::vector<uint8_t> bytes(FixedSize(moduleId) + 4 * (size_t)std::max(0, run.last - run.first + 1));
    PutInt32(bytes.data(), MODULE_PLUGIN_ID[moduleId]);
    PutInt32(bytes.data() + 4, MODULE_PLUGIN_VERSION[moduleId]);
    std::memcpy(bytes.data() + 8, path.data(), std::min(path.size(), PATH_FIELD));
    uint8_t* p = bytes.data() + 8 + PATH_FIELD;
    PutFloat(p, 1.f);
    p += 4;
    if (HasSecondOne(moduleId))
    {
        PutFloat(p, 1.f);
        p += 4;
    }
    // Parameters are stored unscaled in index order; without an effect every field is 1.0.
    for (int i = run.first; i <= run.last; ++i, p += 4)
        PutFloat(p, i == run.hole || !effect ? 1.f : effect->GetParameterUnscaled(i, false, false));

    if (!FileUtils::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()))
    {
        FileUtils::ShowFileNotSavedAlert();
        return;
    }
    // The base save runs only after the file is written, and the raw block is updated after it, so
    // the block takes currentPresetPath as the base leaves it.
    CAdvancedPresetMenu::SavePreset(path);
    UpdatePresetPathDataBlock();
}

void CModulePresetMenu::LoadPreset(std::string path)
{
    CAdvancedPresetMenu::LoadPreset(path);
    FILE* file = FileUtils::OpenRegularFile(path.c_str());
    if (!file)
        return;
    // Code, version, path and the 1.0 fields are read past, not examined.
    const CModuleRun run = RunOf(moduleId);
    // A file too short stops the loop at the first failed read, leaving that parameter and every
    // later one as it was.
    bool complete = std::fseek(file, (long)FixedSize(moduleId), SEEK_SET) == 0;
    for (int i = run.first; complete && i <= run.last; ++i)
    {
        uint8_t field[4];
        complete = std::fread(field, 1, 4, file) == 4;
        // A hole or a locked parameter keeps its value, but its field is still read, so later
        // fields stay matched to their indices.
        if (complete && effect && i != run.hole && !effect->GetParameterLock(i))
            effect->SetParameterUnscaled(i, GetFloat(field));
    }
    std::fclose(file);
    UpdatePresetPathDataBlock();
}

void CModulePresetMenu::ResetPreset()
{
    CAdvancedPresetMenu::ResetPreset();
    if (effect)
    {
        // The block is reset before UpdatePresetPathDataBlock runs, so the reset block receives
        // the current path.
        effect->ResetRawParameterBlock(MODULEID_TO_BLOCKID[moduleId]);
        const CModuleRun run = RunOf(moduleId);
        for (int i = run.first; i <= run.last; ++i)
            if (i != run.hole)
                effect->ResetParameter(i);
    }
    UpdatePresetPathDataBlock();
}

void CModulePresetMenu::UpdatePresetPathDataBlock()
{
    if (!effect)
        return;
    const int id = MODULEID_TO_BLOCKID[moduleId];
    // The code works on a copy of the effect's block, so bytes past the path field keep their
    // present values when the block is written back.
    const uint8_t* data = static_cast<const uint8_t*>(effect->GetRawParameterBlock(id));
    const int size = effect->GetRawParameterBlockSize(id);
    if (!data || size <= 0)
        return;
    // The block may be smaller than the path field: nothing is written past its end.
    std::vector<uint8_t> block(data, data + size);
    // Example: a 100-byte block has all 100 bytes cleared and gets at most the first 100 path
    // bytes; a 4096-byte block keeps bytes 2048 onward untouched.
    const size_t field = std::min(PATH_FIELD, block.size());
    std::fill(block.begin(), block.begin() + (long)field, 0);
    std::memcpy(block.data(), currentPresetPath.data(), std::min(currentPresetPath.size(), field));
    effect->SetRawParameterBlock(id, block.data());
}
