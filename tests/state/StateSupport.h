// Shared by the state tests: little-endian field access, the products' sizes and an effect
// running in this process behind the VST binding, with an editor that notes when it was told.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"
#include "Sources/Plugin.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace state_test {

using Bytes = std::vector<uint8_t>;

inline int32_t Int32At(const Bytes& b, size_t offset)
{
    return int32_t(uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
                   uint32_t(b[offset + 3]) << 24);
}

inline void PutInt32At(Bytes& b, size_t offset, int32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[offset + k] = uint8_t(uint32_t(v) >> (8 * k));
}

inline float FloatAt(const Bytes& b, size_t offset)
{
    const uint32_t u = uint32_t(Int32At(b, offset));
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

inline void PutFloatAt(Bytes& b, size_t offset, float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    PutInt32At(b, offset, int32_t(u));
}

// The layout every chunk shares.
constexpr size_t PATH_AT = 8;
constexpr size_t MAP_AT = 2056;
constexpr size_t PROJECT_VALUES_AT = 2568;
constexpr size_t PRESET_VALUES_AT = 2056;

struct CProductCase
{
    EProduct product;
    const char* name;
    const char* idInFile;  // the four characters as they lie in the file
    int n;
    size_t presetSize;
    size_t projectSize;
    std::vector<int> locked;  // Power rows
};

inline const std::vector<CProductCase>& ProductCases()
{
    static const std::vector<CProductCase> cases = {
        {kProductComp, "VX-Comp", "PCXV", 16, 2120, 2632, {0, 14}},
        {kProductGate, "VX-Gate", "TGXV", 18, 2128, 2640, {0, 16}},
        {kProductPulseEq, "VX-PulseEq", "EPXV", 16, 2120, 2632, {0, 14}},
        {kProductBusComp, "VX-BusComp", "CBXV", 13, 2108, 2620, {0, 11}},
        {kProductExciter, "VX-Exciter", "CXXV", 12, 2104, 2616, {0}},
        {kProductPreAmp, "VX-PreAmp", "APXV", 11, 2100, 2612, {0}},
    };
    return cases;
}

inline Bytes ChunkOf(CBaseEffect& effect, bool isPreset)
{
    void* data = nullptr;
    int size = 0;
    effect.GetChunk(&data, &size, isPreset);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return p ? Bytes(p, p + size) : Bytes();
}

// Hands the data over in a buffer of exactly its size, so that a read past it is caught.
inline int Load(CBaseEffect& effect, const Bytes& chunk, bool isPreset)
{
    Bytes copy = chunk;
    return effect.SetChunk(copy.empty() ? nullptr : copy.data(), int(copy.size()), isPreset);
}

inline Bytes ReadFile(const std::string& path)
{
    Bytes bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Notes how many host calls and effect events had happened when it was told to refresh.
class CNotingEditor : public CBaseEditor
{
public:
    using CBaseEditor::CBaseEditor;
    void RecordParameterChange(int) override { ++parameterCalls; }
    void RecordRefreshAll() override { updates.push_back(host ? host->Calls().size() : 0); }

    CVstHost* host = nullptr;
    std::vector<size_t> updates;  // host calls made before each refresh
    int parameterCalls = 0;
};

// The product's effect, noting what it is told of changed parameters.
class CNotingPlugin : public CPlugin
{
public:
    using CPlugin::CPlugin;
    void OnSetParameter(int index, float value) override
    {
        changes.push_back({index, value});
        CPlugin::OnSetParameter(index, value);
    }

    std::vector<std::pair<int, float>> changes;
};

// The product's effect behind the binding, created in this process.
class CInProcessEffect
{
public:
    explicit CInProcessEffect(bool withEditor = false)
    {
        creatingEditor = withEditor;
        host.Attach(Entry);
        plugin = created;
        editor = createdEditor;
        if (editor)
            editor->host = &host;
        host.ClearCalls();
    }

    std::vector<CHostCall> CallsOf(VstInt32 opcode) const
    {
        std::vector<CHostCall> out;
        for (const CHostCall& c : host.Calls())
            if (c.opcode == opcode)
                out.push_back(c);
        return out;
    }

    CVstHost host;
    CNotingPlugin* plugin = nullptr;
    CNotingEditor* editor = nullptr;  // owned by the wrapper

private:
    static AEffect* Entry(audioMasterCallback master)
    {
        auto* wrapper = new CVstWrapper(master);
        created = new CNotingPlugin(wrapper);
        createdEditor = creatingEditor ? new CNotingEditor(created) : nullptr;
        delete created->GetEditor();  // the product's own, which the noting editor stands in for
        created->SetEditor(createdEditor);
        wrapper->SetBaseEffect(created);
        return wrapper->getAeffect();
    }

    static inline bool creatingEditor = false;
    static inline CNotingPlugin* created = nullptr;
    static inline CNotingEditor* createdEditor = nullptr;
};

}  // namespace state_test
