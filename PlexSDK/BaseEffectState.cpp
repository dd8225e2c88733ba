// State of the effect: the chunk in its project and preset forms, preset files, raw parameter
// blocks and the MIDI map file. Every field is written and read byte by byte, little-endian, so
// the formats depend neither on the compiler's layout nor on the machine's byte order.
#include "BaseEffect.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "BaseEditor.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "PlexSDK/utilities/AlertDialog.h"
#include "PlexSDK/utilities/FileUtils.h"
#include "PlexSDK/utilities/LittleEndian.h"

using namespace LittleEndian;

namespace {

constexpr size_t HEADER_SIZE = 8;  // id, version
constexpr size_t MAP_SIZE = 4 * MIDI_CONTROLLERS;
constexpr size_t RAW_ENTRY_HEADER = 12;  // marker, id, size
constexpr int32_t RAW_ENTRY_MARKER = 1;
constexpr size_t MIDI_MAP_FILE_SIZE = HEADER_SIZE + MAP_SIZE;

// A preset file's missing tail reads as zeros for this many bytes; shorter files are damaged.
constexpr size_t PRESET_ZERO_TAIL = 256;
// Preset files are a few kilobytes; a much larger file is something else and is not read whole.
constexpr size_t MAX_PRESET_FILE = 16u << 20;

// Id, version, path, (project form) map and values: what every chunk of this product holds.
size_t FixedSize(bool isPreset)
{
    return HEADER_SIZE + PROGRAM_PATH_SIZE + (isPreset ? 0 : MAP_SIZE) +
           4 * static_cast<size_t>(CurrentProduct().numParameters);
}

// Reads to the end of the file, at most limit bytes; false on a read error or a larger file.
bool ReadWholeFile(FILE* file, std::vector<uint8_t>& out, size_t limit)
{
    out.clear();
    uint8_t block[8192];
    for (;;)
    {
        const size_t got = std::fread(block, 1, sizeof(block), file);
        if (got > limit - out.size())
            return false;
        out.insert(out.end(), block, block + got);
        if (got < sizeof(block))
            return !std::ferror(file);
    }
}

}  // namespace

size_t CBaseEffect::ChunkSize(bool isPreset)
{
    size_t size = FixedSize(isPreset);
    for (const CRawParameterBlock& block : rawBlocks)
        size += RAW_ENTRY_HEADER + static_cast<size_t>(block.size);
    // The host interface counts bytes in an int32.
    return size <= INT32_MAX ? size : 0;
}

void CBaseEffect::WriteChunk(uint8_t* out, bool isPreset)
{
    PutInt32(out, CurrentProduct().uniqueId);
    PutInt32(out + 4, STATE_VERSION);
    std::memcpy(out + HEADER_SIZE, programPath, PROGRAM_PATH_SIZE);
    uint8_t* p = out + HEADER_SIZE + PROGRAM_PATH_SIZE;
    if (!isPreset)
        for (int c = 0; c < MIDI_CONTROLLERS; ++c, p += 4)
            PutInt32(p, midiMap[c]);
    for (int i = 0; i < numParameters; ++i, p += 4)
        PutFloat(p, parameters[i].value);
    for (const CRawParameterBlock& block : rawBlocks)
    {
        PutInt32(p, RAW_ENTRY_MARKER);
        PutInt32(p + 4, block.id);
        PutInt32(p + 8, block.size);
        p += RAW_ENTRY_HEADER;
        if (block.size > 0)
            std::memcpy(p, block.data.get(), static_cast<size_t>(block.size));
        p += block.size;
    }
}

void CBaseEffect::GetChunk(void** data, int* size, bool isPreset)
{
    if (!data || !size)
        return;
    // Taken so that a chunk never holds a load or a raw-block write half done.
    CAccessLockGuard guard(lock);
    delete[] chunkBuffer;
    chunkBuffer = nullptr;
    *data = nullptr;
    *size = 0;
    const size_t bytes = ChunkSize(isPreset);
    if (bytes == 0)
        return;
    chunkBuffer = new (std::nothrow) char[bytes];
    if (!chunkBuffer)
        return;
    WriteChunk(reinterpret_cast<uint8_t*>(chunkBuffer), isPreset);
    *data = chunkBuffer;
    *size = static_cast<int>(bytes);
}

int CBaseEffect::SetChunk(void* data, int size, bool isPreset)
{
    if (!data || size <= 0)
        return 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const size_t length = static_cast<size_t>(size);
    // Too short for its fixed part: damaged, and reading it would run past the data.
    if (length < FixedSize(isPreset) || GetInt32(bytes) != CurrentProduct().uniqueId)
        return 0;
    const int32_t version = GetInt32(bytes + 4);

    {
        CAccessLockGuard guard(lock);
        const uint8_t* p = bytes + HEADER_SIZE;
        // A preset's path is the file's own, set by LoadPreset.
        if (!isPreset)
        {
            char path[PROGRAM_PATH_SIZE];
            std::memcpy(path, p, PROGRAM_PATH_SIZE);
            path[PROGRAM_PATH_SIZE - 1] = 0;
            SetProgramPath(path);
        }
        p += PROGRAM_PATH_SIZE;
        if (!isPreset)
            for (int c = 0; c < MIDI_CONTROLLERS; ++c, p += 4)
                midiMap[c] = GetInt32(p);
        for (int i = 0; i < numParameters; ++i, p += 4)
        {
            CParameterInfo& info = parameters[i];
            if (info.locked)
                continue;
            float v = GetFloat(p);
            // NaN or infinity is no setting anyone made; it must not reach a smoother or a text.
            if (!std::isfinite(v))
                v = info.defaultValue;
            info.value = v;
            OnSetParameter(i, v);
        }
        ReadRawBlocks(p, length - static_cast<size_t>(p - bytes));
    }

    if (editor)
        editor->RecordRefreshAll();  // the editor shows it at its next idle, on its own thread
    ReportAllParameters();
    RequestHostDisplayUpdate();
    return version;
}

// Each block takes the first entry after the last one used whose id and size match; a block
// without one keeps its data. An entry that does not fit in what is left ends the walk.
void CBaseEffect::ReadRawBlocks(const uint8_t* entries, size_t length)
{
    size_t position = 0;
    for (CRawParameterBlock& block : rawBlocks)
    {
        for (size_t scan = position; length - scan >= RAW_ENTRY_HEADER;)
        {
            const int32_t id = GetInt32(entries + scan + 4);
            const int32_t size = GetInt32(entries + scan + 8);
            if (size < 0 || static_cast<size_t>(size) > length - scan - RAW_ENTRY_HEADER)
                break;
            const size_t next = scan + RAW_ENTRY_HEADER + static_cast<size_t>(size);
            if (id == block.id && size == block.size)
            {
                if (size > 0)
                    std::memcpy(block.data.get(), entries + scan + RAW_ENTRY_HEADER, static_cast<size_t>(size));
                position = next;
                break;
            }
            scan = next;
        }
    }
}

void CBaseEffect::SavePreset(const char* path)
{
    // Built apart from the chunk buffer, which the host may still be reading.
    std::vector<uint8_t> bytes;
    {
        CAccessLockGuard guard(lock);
        bytes.resize(ChunkSize(true));
        if (!bytes.empty())
            WriteChunk(bytes.data(), true);
    }
    if (bytes.empty() || !FileUtils::WriteWholeFile(path, bytes.data(), bytes.size()))
    {
        FileUtils::ShowFileNotSavedAlert();
        return;
    }
    {
        CAccessLockGuard guard(lock);
        SetProgramPath(path);
    }
    RequestHostDisplayUpdate();
}

void CBaseEffect::LoadPreset(const char* path)
{
    FILE* file = FileUtils::OpenRegularFile(path);
    if (!file)
        return;
    {
        CAccessLockGuard guard(lock);
        SetProgramPath(path);
    }
    std::vector<uint8_t> buffer;
    const bool read = ReadWholeFile(file, buffer, MAX_PRESET_FILE);
    std::fclose(file);
    if (!read)
        return;
    // A slightly short file has always read its missing values as zeros.
    const size_t fixed = FixedSize(true);
    if (buffer.size() < fixed && fixed - buffer.size() <= PRESET_ZERO_TAIL)
        buffer.resize(fixed, 0);
    SetChunk(buffer.data(), static_cast<int>(buffer.size()), true);
}

void CBaseEffect::ResetPreset()
{
    {
        CAccessLockGuard guard(lock);
        for (int i = 0; i < numParameters; ++i)
        {
            CParameterInfo& info = parameters[i];
            if (info.locked)
                continue;
            info.value = info.defaultValue;
            OnSetParameter(i, info.defaultValue);
        }
    }
    for (size_t k = 0; k < rawBlocks.size(); ++k)
        ResetRawParameterBlock(rawBlocks[k].id);
    if (editor)
        editor->RecordRefreshAll();
    ReportAllParameters();
    {
        CAccessLockGuard guard(lock);
        SetProgramPath("");
    }
    RequestHostDisplayUpdate();
}

CRawParameterBlock* CBaseEffect::FindRawParameterBlock(int id, bool withData)
{
    for (CRawParameterBlock& block : rawBlocks)
        if (block.id == id && (!withData || block.size > 0))
            return &block;
    return nullptr;
}

void CBaseEffect::AddRawParameterBlock(int id, int size)
{
    if (size < 0)
        return;
    CRawParameterBlock block;
    block.id = id;
    block.size = size;
    if (size > 0)
    {
        block.data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]());
        if (!block.data)
            return;
    }
    {
        CAccessLockGuard guard(lock);
        rawBlocks.push_back(std::move(block));
    }
    ResetRawParameterBlock(id);
}

void CBaseEffect::SetRawParameterBlock(int id, const void* data)
{
    if (!data)
        return;
    CAccessLockGuard guard(lock);
    if (CRawParameterBlock* block = FindRawParameterBlock(id, true))
        std::memcpy(block->data.get(), data, static_cast<size_t>(block->size));
}

void* CBaseEffect::GetRawParameterBlock(int id)
{
    CAccessLockGuard guard(lock);
    CRawParameterBlock* block = FindRawParameterBlock(id, false);
    return block ? block->data.get() : nullptr;
}

int CBaseEffect::GetRawParameterBlockSize(int id)
{
    CAccessLockGuard guard(lock);
    const CRawParameterBlock* block = FindRawParameterBlock(id, false);
    return block ? block->size : 0;
}

void CBaseEffect::ResetRawParameterBlock(int id)
{
    CAccessLockGuard guard(lock);
    if (CRawParameterBlock* block = FindRawParameterBlock(id, true))
        std::memset(block->data.get(), 0, static_cast<size_t>(block->size));
}

void CBaseEffect::SaveMidiMap(const char* path)
{
    uint8_t bytes[MIDI_MAP_FILE_SIZE];
    PutInt32(bytes, CurrentProduct().uniqueId);
    PutInt32(bytes + 4, STATE_VERSION);
    for (int c = 0; c < MIDI_CONTROLLERS; ++c)
        PutInt32(bytes + HEADER_SIZE + 4 * c, midiMap[c]);
    if (FileUtils::WriteWholeFile(path, bytes, sizeof(bytes)))
        return;
    const std::string text =
        std::string("Cannot create midi map file. Check please if you have write permissions for the "
                    "following folder:\n") +
        (path ? path : "");
    AlertDialog(CurrentProduct().name, text.c_str(), false);
}

void CBaseEffect::LoadMidiMap(const char* path)
{
    FILE* file = FileUtils::OpenRegularFile(path);
    if (!file)
        return;
    uint8_t bytes[MIDI_MAP_FILE_SIZE];
    const size_t got = std::fread(bytes, 1, sizeof(bytes), file);
    std::fclose(file);
    // The header is not examined; a short file changes only the entries it holds whole.
    for (size_t c = 0; HEADER_SIZE + 4 * (c + 1) <= got; ++c)
        midiMap[c] = GetInt32(bytes + HEADER_SIZE + 4 * c);
}

void CBaseEffect::SetProgramPath(const char* path)
{
    // Copied through a buffer of its own: the text may be the current path itself.
    char copy[PROGRAM_PATH_SIZE] = {};
    if (path)
        std::memcpy(copy, path, strnlen(path, PROGRAM_PATH_SIZE - 1));
    std::memcpy(programPath, copy, PROGRAM_PATH_SIZE);
}

void CBaseEffect::ReportAllParameters()
{
    for (int i = 0; i < numParameters; ++i)
        HostSetParameterAutomated(i, GetParameterScaled(i, false, false));
}

void CBaseEffect::RequestHostDisplayUpdate()
{
    if (wrapper)
        wrapper->updateDisplay();
}
