/*
 * Implements the parameter manager and the base data model built on it. The manager owns the
 * parameters in the order they were added, keeps an atomic dirty mark for each, and passes its
 * current automation delegate to every parameter. The data model answers the host's queries by
 * index or id through the manager, counts changes, and stores every parameter in the single 'elck'
 * chunk. WriteElck builds that chunk for both GetChunkSize and GetChunk. SetChunk reads it back
 * through UpdateParameterNormalizedValue, so each restored parameter is marked dirty and counted.
 * Before Initialize there is no delegate, so the plug-in's own changes are stored directly.
 */
#include "AAX_CEffectParameters.h"

#include <cstring>
#include <vector>

// Takes ownership of the parameter, and its index is the count before the add. It also gets the
// manager's current delegate, so a parameter added after Initialize still posts to the host. A
// null pointer is ignored.
void AAX_CParameterManager::AddParameter(AAX_IParameter* parameter)
{
    if (!parameter)
        return;
    parameter->SetAutomationDelegate(automation);
    // Entries are held by pointer because std::atomic can be neither copied nor moved. When the
    // vector grows, only the pointers move.
    auto entry = std::make_unique<CEntry>();
    entry->parameter.reset(parameter);
    entries.push_back(std::move(entry));
}

AAX_IParameter* AAX_CParameterManager::GetParameter(int32_t index) const
{
    // Any index out of range gives null, including the -1 that ControlIndexFromID returns for an
    // unknown id.
    return index >= 0 && index < NumParameters() ? entries[(size_t)index]->parameter.get() : nullptr;
}

AAX_IParameter* AAX_CParameterManager::GetParameterByID(AAX_CParamID id) const
{
    return GetParameter(ControlIndexFromID(id));
}

// A linear search with strcmp. If two parameters share an id, the first one added wins. A null id
// gives -1.
int32_t AAX_CParameterManager::ControlIndexFromID(AAX_CParamID id) const
{
    if (!id)
        return -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (std::strcmp(entries[i]->parameter->Identifier(), id) == 0)
            return (int32_t)i;
    return -1;
}

// The delegate is stored as well as spread to the existing parameters, so that parameters added
// later get it too.
void AAX_CParameterManager::SetAutomationDelegate(AAX_IAutomationDelegate* a)
{
    automation = a;
    for (auto& entry : entries)
        entry->parameter->SetAutomationDelegate(a);
}

// An index out of range is ignored, so marking an unknown id (-1) does nothing. The flag orders no
// other data, which is why the access is relaxed.
void AAX_CParameterManager::SetDirty(int32_t index, bool dirty)
{
    if (index >= 0 && index < NumParameters())
        entries[(size_t)index]->dirty.store(dirty, std::memory_order_relaxed);
}

bool AAX_CParameterManager::IsDirty(int32_t index) const
{
    return index >= 0 && index < NumParameters() && entries[(size_t)index]->dirty.load(std::memory_order_relaxed);
}

namespace {

// 'elck' holds, little-endian: the parameter count (int32), then per parameter the length of
// its id (one byte), the id's bytes and the normalized value (float64).
constexpr size_t ELCK_ID_MAX = 255;

// Example: a single parameter "Gain" at 0.5 gives 4 count bytes, 1 length byte, 4 id bytes and 8
// value bytes, 17 in all. Parameters with an empty id or one over 255 bytes are skipped and not
// counted, so the count can be lower than NumParameters. The count and values are copied as their
// in-memory bytes.
std::vector<char> WriteElck(const AAX_CParameterManager& manager)
{
    // Room for the count, which is filled in at the end because skipped ids are only known after
    // the loop.
    std::vector<char> data(4);
    int32_t count = 0;
    for (int32_t i = 0; i < manager.NumParameters(); ++i)
    {
        const AAX_IParameter* p = manager.GetParameter(i);
        const size_t length = std::strlen(p->Identifier());
        if (length == 0 || length > ELCK_ID_MAX)
            continue;
        const double value = p->GetNormalizedValue();
        // Because the length is at most 255 it fits in one byte. SetChunk reads it back as
        // uint8_t, so lengths from 128 up survive the char cast.
        data.push_back((char)length);
        data.insert(data.end(), p->Identifier(), p->Identifier() + length);
        const char* bytes = reinterpret_cast<const char*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(value));
        ++count;
    }
    std::memcpy(data.data(), &count, sizeof(count));
    return data;
}

// Bytes of the chunk's data that can be read: fSize, when the record holds that many.
bool ChunkBytes(const AAX_SPlugInChunk* chunk, size_t& bytes)
{
    // Rejects a null chunk, an empty or negative size, and a size beyond the capacity. A negative
    // capacity always fails too, since fSize must then be positive and larger.
    if (!chunk || chunk->fSize <= 0 || chunk->fSize > chunk->fCapacity)
        return false;
    bytes = (size_t)chunk->fSize;
    return true;
}

}  // namespace

// Drops the host references even when the host never called Uninitialize.
AAX_CEffectParameters::~AAX_CEffectParameters()
{
    Uninitialize();
}

AAX_Result AAX_CEffectParameters::Initialize(IACFUnknown* host)
{
    // The delegate reaches the manager and every parameter already added, so from here on
    // SetNormalizedValue posts requests instead of storing. EffectInit runs last so that a
    // subclass already sees the host's interfaces. Its result is returned as it is, and the
    // interfaces stay held even on failure.
    controller.Query(host, IID_IAAXController);
    automation.Query(host, IID_IAAXAutomationDelegate);
    mParameterManager.SetAutomationDelegate(automation.Get());
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    // Detaches the parameters before releasing the reference, so that no parameter is left
    // pointing at a delegate that has been let go.
    mParameterManager.SetAutomationDelegate(nullptr);
    automation.Reset();
    controller.Reset();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* count) const
{
    if (!count)
        return AAX_ERROR_NULL_OBJECT;
    *count = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_IString* id) const
{
    // The lookup comes before the null check, so a null id string is reported as a null object
    // even when the index is also bad.
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    if (!id)
        return AAX_ERROR_NULL_OBJECT;
    if (!parameter)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    id->Set(parameter->Identifier());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIndex(AAX_CParamID id, int32_t* index) const
{
    if (!index)
        return AAX_ERROR_NULL_OBJECT;
    *index = mParameterManager.ControlIndexFromID(id);
    // On an unknown id, *index is still written, as -1, alongside the error.
    return *index < 0 ? AAX_ERROR_INVALID_PARAMETER_ID : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_IString* id) const
{
    if (!id)
        return AAX_ERROR_NULL_OBJECT;
    // Reports an empty id when no parameter uses the master bypass id, so the host sees no bypass
    // parameter.
    id->Set(mParameterManager.ControlIndexFromID(AAX_MASTER_BYPASS_ID) >= 0 ? AAX_MASTER_BYPASS_ID : "");
    return AAX_SUCCESS;
}

AAX_IParameter* AAX_CEffectParameters::GetParameter(AAX_CParamID id) const
{
    return mParameterManager.GetParameterByID(id);
}

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* count) const
{
    if (!count)
        return AAX_ERROR_NULL_OBJECT;
    *count = mNumPlugInChanges.load(std::memory_order_relaxed);
    return AAX_SUCCESS;
}

// This is the host's path in. The value is stored as it is, without clamping and without posting
// back to automation. The parameter is then marked dirty and the change counter moves on, so
// GetNumberOfChanges shows that something changed.
AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource)
{
    // One search by id serves both the parameter and its dirty mark.
    const int32_t index = mParameterManager.ControlIndexFromID(id);
    AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    if (!parameter)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    parameter->UpdateNormalizedValue(value);
    mParameterManager.SetDirty(index, true);
    mNumPlugInChanges.fetch_add(1, std::memory_order_relaxed);
    return AAX_SUCCESS;
}

// The field index is ignored. A null pointer or zero size leaves nothing to do and still succeeds.
AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t size)
{
    if (data && size)
        std::memset(data, 0, size);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* count) const
{
    if (!count)
        return AAX_ERROR_NULL_OBJECT;
    *count = 1;
    return AAX_SUCCESS;
}

// Only index 0 exists. Any other index writes id 0 and returns an error.
AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* id) const
{
    if (!id)
        return AAX_ERROR_NULL_OBJECT;
    *id = index == 0 ? AAX_ELCK_CHUNK_ID : 0;
    return index == 0 ? AAX_SUCCESS : AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID id, uint32_t* size) const
{
    if (!size)
        return AAX_ERROR_NULL_OBJECT;
    if (id != AAX_ELCK_CHUNK_ID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    *size = (uint32_t)WriteElck(mParameterManager).size();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID id, AAX_SPlugInChunk* chunk) const
{
    if (!chunk)
        return AAX_ERROR_NULL_OBJECT;
    if (id != AAX_ELCK_CHUNK_ID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    const std::vector<char> data = WriteElck(mParameterManager);
    // A negative capacity is rejected before the cast to size_t. On success only fSize and the
    // data are written, and the other header fields are left as the host set them.
    if (chunk->fCapacity < 0 || data.size() > (size_t)chunk->fCapacity)
        return AAX_ERROR_INVALID_CHUNK_SIZE;
    std::memcpy(chunk->Data(), data.data(), data.size());
    chunk->fSize = (int32_t)data.size();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID id, const AAX_SPlugInChunk* chunk)
{
    if (!chunk)
        return AAX_ERROR_NULL_OBJECT;
    if (id != AAX_ELCK_CHUNK_ID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    size_t size = 0;
    // At least the four count bytes must be there.
    if (!ChunkBytes(chunk, size) || size < 4)
        return AAX_ERROR_INVALID_CHUNK_SIZE;
    const char* data = chunk->Data();
    int32_t count = 0;
    std::memcpy(&count, data, sizeof(count));
    size_t at = 4;
    // The loop stops after count entries or at the end of the data, and a negative count reads
    // nothing. A truncated entry ends the read, but the entries before it stay applied. Checking
    // the length against size - at first keeps the second subtraction from wrapping. Example: size
    // 17, at 5 after the length byte, length 4: 4 ≤ 12 and 8 ≤ 8, so the entry is read.
    for (int32_t i = 0; i < count && at < size; ++i)
    {
        const size_t length = (uint8_t)data[at++];
        double value = 0;
        if (length > size - at || sizeof(value) > size - at - length)
            break;
        const std::string parameterId(data + at, length);
        at += length;
        std::memcpy(&value, data + at, sizeof(value));
        at += sizeof(value);
        // Unknown ids are skipped, so a chunk written with a different parameter set still loads
        // the ids that match.
        if (mParameterManager.GetParameterByID(parameterId.c_str()))
            UpdateParameterNormalizedValue(parameterId.c_str(), value, AAX_eUpdateSource_Chunk);
    }
    return AAX_SUCCESS;
}

// Hands out this object as the effect-parameters interface. Any other interface id goes to the
// base.
AAX_Result AAX_CEffectParameters::InternalQueryInterface(AAX_IID iid, void** out)
{
    if (iid == IID_IAAXEffectParameters)
    {
        *out = static_cast<AAX_IEffectParameters*>(this);
        return AAX_SUCCESS;
    }
    return AAX_CUnknown<AAX_IEffectParameters>::InternalQueryInterface(iid, out);
}

// A shared lookup for the plug-in-side calls. On an unknown id the action is not run and an error
// is returned.
template <typename Action>
AAX_Result AAX_CEffectParameters::WithParameter(AAX_CParamID id, Action action)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (!parameter)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    action(*parameter);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    // With a delegate, this only posts a request, and the stored value and dirty mark change only
    // when UpdateParameterNormalizedValue is called.
    return WithParameter(id, [value](AAX_IParameter& p) { p.SetNormalizedValue(value); });
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
    return WithParameter(id, [](AAX_IParameter& p) { p.Touch(); });
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
    return WithParameter(id, [](AAX_IParameter& p) { p.Release(); });
}

// An unknown id resolves to -1, which the manager ignores.
void AAX_CEffectParameters::SetDirty(AAX_CParamID id, bool dirty)
{
    mParameterManager.SetDirty(mParameterManager.ControlIndexFromID(id), dirty);
}
