/*
 * Implements a small AAX host for tests. A collection records what the plug-in's description
 * declares: effects, components, fields, property maps and proc pointers. CHost loads a bundle's
 * ACF exports and runs registration into that collection. CInstance creates the effect's
 * parameters object, lays out a context record from one component's fields, and calls the
 * component's native process procedure block by block. Host services such as the controller,
 * automation delegate and transport are plain objects that record calls or return the values set
 * on them.
 */
#include "AaxHost.h"

#include <algorithm>
#include <cstring>

#include "Platform/os/BundleLoader.h"

namespace aaxhost {

// Offered interfaces are searched by IID in the order they were offered. The first match answers,
// and an IID that was never offered leaves *out null.
AAX_Result CHostContext::QueryInterface(AAX_IID iid, void** out)
{
    if (!out)
        return AAX_ERROR_NULL_OBJECT;
    *out = nullptr;
    for (const auto& offer : offers)
        if (offer.first == iid)
            return offer.second->QueryInterface(iid, out);
    return AAX_ERROR_NULL_OBJECT;
}

// Description.

AAX_Result CPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
    // Repeated additions of one property are all kept. Get searches from the back, so the last
    // value wins, while Has finds any of them.
    properties.push_back({property, value});
    return AAX_SUCCESS;
}

AAX_CPropertyValue CPropertyMap::Get(AAX_EProperty property, AAX_CPropertyValue otherwise) const
{
    for (auto p = properties.rbegin(); p != properties.rend(); ++p)
        if (p->first == property)
            return p->second;
    return otherwise;
}

bool CPropertyMap::Has(AAX_EProperty property) const
{
    return std::any_of(properties.begin(), properties.end(), [property](const auto& p) { return p.first == property; });
}

AAX_Result CComponent::Clear()
{
    fields.clear();
    // Clear drops the fields and forgets the process procedure and its property map; the map
    // object itself stays owned by the collection.
    process = nullptr;
    properties = nullptr;
    return AAX_SUCCESS;
}

AAX_Result CComponent::AddField(CField::EKind kind, AAX_CFieldIndex index)
{
    CField f;
    f.kind = kind;
    f.index = index;
    fields.push_back(f);
    return AAX_SUCCESS;
}

AAX_Result CComponent::AddAudioIn(AAX_CFieldIndex field)
{
    return AddField(CField::kAudioIn, field);
}

AAX_Result CComponent::AddAudioOut(AAX_CFieldIndex field)
{
    return AddField(CField::kAudioOut, field);
}

AAX_Result CComponent::AddAudioBufferLength(AAX_CFieldIndex field)
{
    return AddField(CField::kBufferLength, field);
}

AAX_Result CComponent::AddSampleRate(AAX_CFieldIndex field)
{
    return AddField(CField::kSampleRate, field);
}

AAX_Result CComponent::AddClock(AAX_CFieldIndex field)
{
    return AddField(CField::kClock, field);
}

AAX_Result CComponent::AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   uint32_t channelMask)
{
    CField f;
    f.kind = CField::kMidiNode;
    f.index = field;
    f.nodeType = type;
    f.name = name ? name : "";
    f.channelMask = channelMask;
    fields.push_back(f);
    return AAX_SUCCESS;
}

// f.size is stored as given, even if negative; LayOut clamps it at zero when it allocates the
// field.
AAX_Result CComponent::AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options)
{
    CField f;
    f.kind = CField::kPrivateData;
    f.index = field;
    f.size = size;
    f.options = options;
    fields.push_back(f);
    return AAX_SUCCESS;
}

AAX_IPropertyMap* CComponent::NewPropertyMap()
{
    // Component and effect property maps both come from the owner, which can be told to fail each
    // kind separately.
    return owner->MakePropertyMap(true);
}

AAX_Result CComponent::AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* map)
{
    process = proc;
    // The map is cast without a check, so it must be one that this collection made.
    properties = static_cast<const CPropertyMap*>(map);
    return AAX_SUCCESS;
}

const CField* CComponent::FindField(AAX_CFieldIndex index) const
{
    for (const CField& f : fields)
        if (f.index == index)
            return &f;
    return nullptr;
}

int CComponent::InputChannels() const
{
    // Channel counts come from the stem format properties. A missing property reads as 0, and a
    // component without a property map reports 0 channels.
    return properties ? AAX_StemChannelCount(properties->Get(AAX_eProperty_InputStemFormat, 0)) : 0;
}

int CComponent::OutputChannels() const
{
    return properties ? AAX_StemChannelCount(properties->Get(AAX_eProperty_OutputStemFormat, 0)) : 0;
}

AAX_IComponentDescriptor* CEffect::NewComponentDescriptor()
{
    return owner->MakeComponent();
}

AAX_Result CEffect::AddName(const char* name)
{
    names.push_back(name ? name : "");
    return AAX_SUCCESS;
}

AAX_Result CEffect::AddCategory(uint32_t category)
{
    categories.push_back(category);
    return AAX_SUCCESS;
}

AAX_IPropertyMap* CEffect::NewPropertyMap()
{
    return owner->MakePropertyMap(false);
}

AAX_Result CEffect::SetProperties(AAX_IPropertyMap* map)
{
    properties = static_cast<const CPropertyMap*>(map);
    return AAX_SUCCESS;
}

AAX_Result CEffect::AddComponent(AAX_IComponentDescriptor* component)
{
    if (!component)
        return AAX_ERROR_NULL_OBJECT;
    // The component is copied by value into the effect, so later changes to the descriptor are not
    // seen. The copy's property map pointer still refers to the map owned by the collection.
    components.push_back(*static_cast<CComponent*>(component));
    return AAX_SUCCESS;
}

AAX_Result CEffect::AddProcPtr(void* proc, AAX_CProcPtrID id)
{
    procPtrs.push_back({id, proc});
    return AAX_SUCCESS;
}

AAX_Result CEffect::AddResourceInfo(AAX_EResourceType type, const char* info)
{
    resources.push_back({type, info ? info : ""});
    return AAX_SUCCESS;
}

void* CEffect::ProcPtr(AAX_CProcPtrID id) const
{
    for (const auto& p : procPtrs)
        if (p.first == id)
            return p.second;
    return nullptr;
}

AAX_IEffectDescriptor* CCollection::NewDescriptor()
{
    // descriptorsMade counts every request, including requests that failDescriptor makes fail.
    ++descriptorsMade;
    if (failDescriptor)
        return nullptr;
    descriptors.push_back(std::make_unique<CEffect>(this));
    return descriptors.back().get();
}

AAX_Result CCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect)
{
    // When addEffectResult holds an error, the effect is not stored and that error is returned, so
    // tests can see how the plug-in handles a refusal.
    if (addEffectResult == AAX_SUCCESS)
        effects.push_back({effectID ? effectID : "", static_cast<CEffect*>(effect)});
    return addEffectResult;
}

AAX_Result CCollection::SetManufacturerName(const char* name)
{
    manufacturerNames.push_back(name ? name : "");
    return AAX_SUCCESS;
}

AAX_Result CCollection::AddPackageName(const char* name)
{
    packageNames.push_back(name ? name : "");
    return AAX_SUCCESS;
}

AAX_Result CCollection::SetPackageVersion(uint32_t version)
{
    packageVersions.push_back(version);
    return AAX_SUCCESS;
}

CPropertyMap* CCollection::MakePropertyMap(bool forComponent)
{
    // Each failure switch makes the matching factory return null, so tests can exercise the
    // plug-in's handling of null descriptors and maps.
    if (forComponent ? failComponentPropertyMap : failEffectPropertyMap)
        return nullptr;
    propertyMaps.push_back(std::make_unique<CPropertyMap>());
    return propertyMaps.back().get();
}

CComponent* CCollection::MakeComponent()
{
    if (failComponentDescriptor)
        return nullptr;
    // Components are owned here through unique_ptr, so the pointers handed to the plug-in stay
    // valid for as long as the collection lives.
    componentDescriptors.push_back(std::make_unique<CComponent>(this));
    return componentDescriptors.back().get();
}

// Host services of an instance.

AAX_Result CController::GetSampleRate(AAX_CSampleRate* rate) const
{
    if (!rate)
        return AAX_ERROR_NULL_OBJECT;
    *rate = sampleRate;
    return AAX_SUCCESS;
}

AAX_Result CController::SetSignalLatency(int32_t samples)
{
    // Every latency report is appended, so tests see each value and the order in which they came.
    latencies.push_back(samples);
    return AAX_SUCCESS;
}

void CEchoAutomation::Record(const CAutomationEvent& event)
{
    {
        // The lock covers only the append. onPost runs outside it, so a callback may call Events
        // without deadlocking.
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    if (onPost)
        onPost(event);
}

AAX_Result CEchoAutomation::PostSetValueRequest(AAX_CParamID id, double value)
{
    Record({CAutomationEvent::kSet, id ? id : "", value, std::this_thread::get_id()});
    // With echo on, a set request goes straight back into the parameters object on the calling
    // thread, as host automation would.
    if (echo && target)
        target->UpdateParameterNormalizedValue(id, value, AAX_eUpdateSource_Unspecified);
    return AAX_SUCCESS;
}

AAX_Result CEchoAutomation::PostTouchRequest(AAX_CParamID id)
{
    Record({CAutomationEvent::kTouch, id ? id : "", 0, std::this_thread::get_id()});
    return AAX_SUCCESS;
}

AAX_Result CEchoAutomation::PostReleaseRequest(AAX_CParamID id)
{
    Record({CAutomationEvent::kRelease, id ? id : "", 0, std::this_thread::get_id()});
    return AAX_SUCCESS;
}

std::vector<CAutomationEvent> CEchoAutomation::Events() const
{
    std::lock_guard<std::mutex> lock(mutex);
    // Returns a copy taken under the lock, so callers can read it while other threads keep
    // posting.
    return events;
}

void CEchoAutomation::ClearEvents()
{
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
}

// Each transport getter writes the field set on this object through its pointer and reports
// success.
AAX_Result CTransport::GetCurrentTempo(double* bpm) const
{
    *bpm = tempo;
    return AAX_SUCCESS;
}

AAX_Result CTransport::GetCurrentMeter(int32_t* n, int32_t* d) const
{
    *n = numerator;
    *d = denominator;
    return AAX_SUCCESS;
}

AAX_Result CTransport::IsTransportPlaying(bool* p) const
{
    *p = playing;
    return AAX_SUCCESS;
}

AAX_Result CTransport::GetCurrentLoopPosition(bool* l, int64_t* start, int64_t* end) const
{
    *l = looping;
    *start = loopStart;
    *end = loopEnd;
    return AAX_SUCCESS;
}

AAX_Result CTransport::GetCurrentTickPosition(int64_t* t) const
{
    *t = tick;
    return AAX_SUCCESS;
}

AAX_Result CTransport::GetCurrentNativeSampleLocation(int64_t* s) const
{
    *s = sample;
    return AAX_SUCCESS;
}

AAX_CMidiStream* CMidiNode::GetNodeBuffer()
{
    // The stream is rebuilt from packets on every call, so packets added between calls are seen.
    // An empty list gives a null buffer of size 0.
    stream.mBufferSize = (uint32_t)packets.size();
    stream.mBuffer = packets.empty() ? nullptr : packets.data();
    return &stream;
}

AAX_Result CViewContainer::SetViewSize(AAX_Point& size)
{
    // Every requested size is recorded in order and accepted.
    sizes.push_back(size);
    return AAX_SUCCESS;
}

// Instance.

CInstance::CInstance(const CEffect& effect, const CComponent& component) : effect(effect), component(component)
{
    // The host context answers controller and automation queries with this instance's own objects.
    host.Offer(IID_IAAXController, &controller);
    host.Offer(IID_IAAXAutomationDelegate, &automation);
    transportNode.transport = &transport;
}

CInstance::~CInstance()
{
    Release();
}

bool CInstance::Create()
{
    // Create first releases any earlier parameters object, so calling it twice gives a fresh
    // object.
    Release();
    auto create = reinterpret_cast<AAX_CCreateObjectProc>(effect.ProcPtr(AAX_eProcPtrID_Create_EffectParameters));
    IACFUnknown* object = create ? create() : nullptr;
    if (!object)
        return false;
    void* got = nullptr;
    object->QueryInterface(IID_IAAXEffectParameters, &got);
    // Under COM-style reference rules, the creation reference is dropped here and parameters keeps
    // the reference that QueryInterface added.
    object->Release();
    parameters = static_cast<AAX_IEffectParameters*>(got);
    // Automation echoes go to the new parameters object; Release clears this target before
    // releasing the object.
    automation.target = parameters;
    return parameters != nullptr;
}

AAX_Result CInstance::Initialize()
{
    return parameters ? parameters->Initialize(&host) : AAX_ERROR_NULL_OBJECT;
}

void CInstance::Release()
{
    if (!parameters)
        return;
    // Uninitialize runs before Release. The target is cleared between the two calls so that no
    // echo reaches an object being torn down.
    parameters->Uninitialize();
    automation.target = nullptr;
    parameters->Release();
    parameters = nullptr;
    // Clearing laidOut makes the next Process lay the record out again, which resets the private
    // data against the new parameters object.
    laidOut = false;
    privateFields.clear();
}

void CInstance::LayOut()
{
    // The record has one slot per field index up to the largest one; fields at 0, 2 and 5 give 6
    // slots, and the unused slots stay null.
    AAX_CFieldIndex slots = 0;
    for (const CField& f : component.fields)
        slots = std::max(slots, f.index + 1);
    record.assign((size_t)slots, nullptr);
    privateFields.clear();
    for (const CField& f : component.fields)
    {
        void* where = nullptr;
        switch (f.kind)
        {
        case CField::kAudioIn:
            where = &inputArray;  // replaced per block
            break;
        case CField::kAudioOut:
            where = &outputArray;
            break;
        case CField::kBufferLength:
            where = &bufferLength;
            break;
        case CField::kSampleRate:
            where = &sampleRate;
            break;
        case CField::kClock:
            where = &clock;
            break;
        case CField::kMidiNode:
            where = f.nodeType == AAX_eMIDINodeType_Transport ? static_cast<AAX_IMIDINode*>(&transportNode)
                                                               : static_cast<AAX_IMIDINode*>(&midiIn);
            break;
        case CField::kPrivateData:
        {
            // Rounds the size up to whole 8-byte words and adds one spare word; a size of 10 gives
            // 2 + 1 = 3 words, which is 24 bytes.
            const size_t words = ((size_t)std::max(f.size, 0) + 7) / 8 + 1;
            privateFields.push_back(std::make_unique<uint64_t[]>(words));
            where = privateFields.back().get();
            std::memset(where, 0xA5, words * 8);  // the data model must set what it uses
            // ResetFieldData runs only when a parameters object exists; a layout made before
            // Create keeps the fill pattern.
            if (parameters)
                parameters->ResetFieldData(f.index, where, (uint32_t)std::max(f.size, 0));
            break;
        }
        }
        record[(size_t)f.index] = where;
    }
    laidOut = true;
}

void CInstance::Process(const std::vector<float*>& inputs, const std::vector<float*>& outputs, int32_t frames,
                        float rate, int64_t clockValue)
{
    if (!laidOut)
        LayOut();
    // Each channel pointer array ends with a null entry after its last channel.
    inputArray = inputs;
    inputArray.push_back(nullptr);
    outputArray = outputs;
    outputArray.push_back(nullptr);
    bufferLength = frames;
    sampleRate = rate;
    clock = clockValue;
    // The transport node holds the transport only when transportGiven is set, and holds null
    // otherwise.
    transportNode.transport = transportGiven ? &transport : nullptr;
    for (const CField& f : component.fields)
    {
        // The audio slots are rewritten on every block, because assigning the vectors may move
        // their storage.
        if (f.kind == CField::kAudioIn)
            record[(size_t)f.index] = inputArray.data();
        else if (f.kind == CField::kAudioOut)
            record[(size_t)f.index] = outputArray.data();
    }
    // The process procedure receives one context, passed as begin and end pointers over an array
    // that holds the record.
    void* const contexts[1] = {record.data()};
    if (component.process)
        component.process(contexts, contexts + 1);
}

bool CInstance::Render(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                       std::vector<float>& outR, int block, float rate)
{
    // Only components with stereo output render. The input may be mono, in which case only the
    // left input is passed. inL and inR must have the same length.
    if (block <= 0 || inL.size() != inR.size() || component.OutputChannels() != 2)
        return false;
    const bool stereoIn = component.InputChannels() == 2;
    outL.assign(inL.size(), 0.f);
    outR.assign(inL.size(), 0.f);
    // The buffers are block-sized, and the last block may be shorter: 1000 samples in blocks of
    // 256 run as 256, 256, 256 and 232.
    std::vector<float> bufL((size_t)block), bufR((size_t)block), oL((size_t)block), oR((size_t)block);
    for (size_t start = 0; start < inL.size(); start += (size_t)block)
    {
        const size_t n = std::min((size_t)block, inL.size() - start);
        std::copy_n(inL.begin() + (long)start, n, bufL.begin());
        std::copy_n(inR.begin() + (long)start, n, bufR.begin());
        std::vector<float*> ins = {bufL.data()};
        if (stereoIn)
            ins.push_back(bufR.data());
        // The clock value is the index of the block's first sample.
        Process(ins, {oL.data(), oR.data()}, (int32_t)n, rate, (int64_t)start);
        std::copy_n(oL.begin(), n, outL.begin() + (long)start);
        std::copy_n(oR.begin(), n, outR.begin() + (long)start);
    }
    return true;
}

AAX_Result CInstance::GetChunk(AAX_CTypeID id, CChunk& chunk, int32_t capacity)
{
    if (!parameters)
        return AAX_ERROR_NULL_OBJECT;
    // A negative capacity makes the call ask the plug-in for the chunk size first; if that query
    // fails, its result is returned as is.
    if (capacity < 0)
    {
        uint32_t size = 0;
        const AAX_Result sized = parameters->GetChunkSize(id, &size);
        if (sized != AAX_SUCCESS)
            return sized;
        capacity = (int32_t)size;
    }
    // The record and its data in one allocation, as the interface has it.
    std::vector<uint64_t> memory((sizeof(AAX_SPlugInChunk) + (size_t)capacity + 7) / 8 + 1);
    // Placement new into uint64_t storage keeps the header 8-byte aligned, and the spare word
    // leaves room past the data.
    auto* record = new (memory.data()) AAX_SPlugInChunk;
    record->fChunkID = id;
    record->fCapacity = capacity;
    const AAX_Result result = parameters->GetChunk(id, record);
    chunk.header = *record;
    // The header is copied either way. The data copied is the size the plug-in reports, clamped to
    // 0..capacity, and nothing is copied on failure.
    const size_t used = result == AAX_SUCCESS ? (size_t)std::clamp(record->fSize, 0, capacity) : 0;
    chunk.data.assign(record->Data(), record->Data() + used);
    return result;
}

AAX_Result CInstance::SetChunk(AAX_CTypeID id, const CChunk& chunk)
{
    if (!parameters)
        return AAX_ERROR_NULL_OBJECT;
    std::vector<uint64_t> memory((sizeof(AAX_SPlugInChunk) + chunk.data.size() + 7) / 8 + 1);
    auto* record = new (memory.data()) AAX_SPlugInChunk(chunk.header);
    // The capacity is set to the data length, whatever the stored header said; the rest of the
    // header is passed on as it was saved.
    record->fCapacity = (int32_t)chunk.data.size();
    if (!chunk.data.empty())
        std::memcpy(record->Data(), chunk.data.data(), chunk.data.size());
    return parameters->SetChunk(id, record);
}

std::vector<std::string> CInstance::ParameterIDs() const
{
    std::vector<std::string> ids;
    int32_t count = 0;
    // Without a parameters object, or when the count query fails, the list is empty.
    if (!parameters || parameters->GetNumberOfParameters(&count) != AAX_SUCCESS)
        return ids;
    for (int32_t i = 0; i < count; ++i)
    {
        AAX_CString id;
        parameters->GetParameterIDFromIndex(i, &id);
        ids.push_back(id.Get());
    }
    return ids;
}

std::string CInstance::FindParameter(const std::string& name) const
{
    // Matches by display name. The first parameter with that name wins, and no match returns an
    // empty string.
    for (const std::string& id : ParameterIDs())
        if (const AAX_IParameter* p = parameters->GetParameter(id.c_str()); p && name == p->Name())
            return id;
    return "";
}

double CInstance::Value(const std::string& id) const
{
    const AAX_IParameter* p = parameters ? parameters->GetParameter(id.c_str()) : nullptr;
    // -1 marks a missing parameters object or an unknown id, since it lies outside the normalized
    // range 0..1.
    return p ? p->GetNormalizedValue() : -1.0;
}

std::string CInstance::Text(const std::string& id) const
{
    const AAX_IParameter* p = parameters ? parameters->GetParameter(id.c_str()) : nullptr;
    AAX_CString text;
    // The text is limited to 32 characters; for an unknown id the string stays as it was
    // default-constructed.
    if (p)
        p->GetValueString(32, &text);
    return text.Get();
}

AAX_Result CInstance::Set(const std::string& id, double value)
{
    return parameters ? parameters->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Unspecified)
                      : AAX_ERROR_NULL_OBJECT;
}

int32_t CInstance::Changes() const
{
    // count stays -1 when there is no parameters object or the plug-in does not write a count.
    int32_t count = -1;
    if (parameters)
        parameters->GetNumberOfChanges(&count);
    return count;
}

AAX_IEffectGUI* CInstance::NewGUI()
{
    // Each call creates a new GUI object through the effect's GUI proc pointer; null means the
    // effect has no such proc or the creation failed.
    auto create = reinterpret_cast<AAX_CCreateObjectProc>(effect.ProcPtr(AAX_eProcPtrID_Create_EffectGUI));
    IACFUnknown* object = create ? create() : nullptr;
    if (!object)
        return nullptr;
    void* got = nullptr;
    object->QueryInterface(IID_IAAXEffectGUI, &got);
    object->Release();
    return static_cast<AAX_IEffectGUI*>(got);
}

AAX_Result CInstance::CGuiHost::QueryInterface(AAX_IID iid, void** out)
{
    if (!out)
        return AAX_ERROR_NULL_OBJECT;
    *out = nullptr;
    // The GUI host exposes only the instance's parameters interface, and nothing at all before
    // Create.
    if (iid != IID_IAAXEffectParameters || !instance.parameters)
        return AAX_ERROR_NULL_OBJECT;
    return instance.parameters->QueryInterface(iid, out);
}

// Host.

CHost::~CHost() = default;

bool CHost::Load(const std::string& path, std::string* error)
{
    // The binary inside the bundle is located from the bundle path and the .aaxplugin extension.
    const std::string binary = os::BundleBinaryPath(path, ".aaxplugin");
    os::CBundle bundle;
    // Kept for the process's life: objects of the plug-in may outlive this host object.
    if (!bundle.Load(binary, error, RTLD_NODELETE))
        return false;
    // Every export is looked up even after one is missing; a missing one is left null.
    auto find = [&](const char* name) {
        void* symbol = bundle.Symbol(name, error);
        return symbol;
    };
    exports.startup = reinterpret_cast<ACFStartupProc>(find("ACFStartup"));
    exports.shutdown = reinterpret_cast<ACFShutdownProc>(find("ACFShutdown"));
    exports.registerPlugin = reinterpret_cast<ACFRegisterPluginProc>(find("ACFRegisterPlugin"));
    exports.registerComponent = reinterpret_cast<ACFRegisterComponentProc>(find("ACFRegisterComponent"));
    exports.getClassFactory = reinterpret_cast<ACFGetClassFactoryProc>(find("ACFGetClassFactory"));
    exports.canUnloadNow = reinterpret_cast<ACFCanUnloadNowProc>(find("ACFCanUnloadNow"));
    exports.getSDKVersion = reinterpret_cast<ACFGetSDKVersionProc>(find("ACFGetSDKVersion"));
    const bool complete = exports.startup && exports.shutdown && exports.registerPlugin && exports.registerComponent &&
                          exports.getClassFactory && exports.canUnloadNow && exports.getSDKVersion;
    // The bundle object gives up the library only when every export was found; if any is missing,
    // the library is left to the bundle object's destructor.
    if (complete)
        bundle.Release();
    return complete;
}

AAX_Result CHost::Register()
{
    if (!exports.startup)
        return AAX_ERROR_NULL_OBJECT;
    // Startup runs before registration; if startup fails, its result is returned and registration
    // is skipped.
    const AAX_Result started = exports.startup(nullptr);
    if (started != AAX_SUCCESS)
        return started;
    // The plug-in describes itself into collection through the descriptor methods above.
    return exports.registerPlugin(nullptr, &collection);
}

AAX_Result CHost::CanUnloadNow() const
{
    return exports.canUnloadNow ? exports.canUnloadNow(nullptr) : AAX_ERROR_NULL_OBJECT;
}

AAX_Result CHost::Shutdown()
{
    return exports.shutdown ? exports.shutdown(nullptr) : AAX_ERROR_NULL_OBJECT;
}

uint64_t CHost::SDKVersion() const
{
    uint64_t version = 0;
    if (exports.getSDKVersion)
        exports.getSDKVersion(&version);
    return version;
}

const CEffect* CHost::Effect() const
{
    // Only a collection with exactly one effect answers; none or several give null.
    return collection.effects.size() == 1 ? collection.effects[0].second : nullptr;
}

const CComponent* CHost::Component(AAX_CPropertyValue input, AAX_CPropertyValue output) const
{
    const CEffect* e = Effect();
    if (!e)
        return nullptr;
    // Components are matched on exact input and output stem formats, and the first match wins.
    for (const CComponent& c : e->components)
        if (c.properties && c.properties->Get(AAX_eProperty_InputStemFormat) == input &&
            c.properties->Get(AAX_eProperty_OutputStemFormat) == output)
            return &c;
    return nullptr;
}

std::unique_ptr<CInstance> CHost::NewInstance(AAX_CPropertyValue input, AAX_CPropertyValue output) const
{
    const CComponent* component = Component(input, output);
    if (!component)
        return nullptr;
    // The instance keeps references to the effect and the component, which live in the collection,
    // so it must not outlive this host.
    return std::make_unique<CInstance>(*Effect(), *component);
}

}  // namespace aaxhost
