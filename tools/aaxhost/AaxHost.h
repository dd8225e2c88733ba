// An AAX host for tests and benchmarks: loads a wrapper build, records what it describes,
// creates instances through its proc pointers, lays out their context records, runs the
// process function with audio, MIDI and transport, opens editors in view containers, and
// saves and restores chunks.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/aax/AAX_Exports.h"
#include "Platform/aax/AAX_IController.h"
#include "Platform/aax/AAX_IEffectGUI.h"
#include "Platform/aax/AAX_IEffectParameters.h"
#include "Platform/aax/AAX_IMIDINode.h"

namespace aaxhost {

// A host object: answers its own interface and counts references; the host owns it.
template <typename Interface>
class CHostObject : public Interface
{
public:
    explicit CHostObject(AAX_IID iid) : iid(iid) {}
    AAX_Result QueryInterface(AAX_IID wanted, void** out) override
    {
        if (!out)
            return AAX_ERROR_NULL_OBJECT;
        *out = nullptr;
        if (wanted != iid && wanted != IID_IACFUnknown)
            return AAX_ERROR_NULL_OBJECT;
        *out = static_cast<Interface*>(this);
        AddRef();
        return AAX_SUCCESS;
    }
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    int References() const { return refs; }

private:
    AAX_IID iid;
    std::atomic<int> refs{0};
};

// Answers each of a set of interfaces with an object of the host's.
class CHostContext : public IACFUnknown
{
public:
    void Offer(AAX_IID iid, IACFUnknown* object) { offers.push_back({iid, object}); }
    AAX_Result QueryInterface(AAX_IID iid, void** out) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

private:
    std::vector<std::pair<AAX_IID, IACFUnknown*>> offers;
};

class CPropertyMap : public AAX_IPropertyMap
{
public:
    AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
    // The value added last for the property, or `otherwise`.
    AAX_CPropertyValue Get(AAX_EProperty property, AAX_CPropertyValue otherwise = -1) const;
    bool Has(AAX_EProperty property) const;

    std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> properties;
};

struct CField
{
    enum EKind
    {
        kAudioIn,
        kAudioOut,
        kBufferLength,
        kSampleRate,
        kClock,
        kMidiNode,
        kPrivateData,
    };
    EKind kind = kAudioIn;
    AAX_CFieldIndex index = 0;
    AAX_EMIDINodeType nodeType = AAX_eMIDINodeType_LocalInput;
    std::string name;
    uint32_t channelMask = 0;
    int32_t size = 0;
    uint32_t options = 0;
};

class CCollection;

class CComponent : public AAX_IComponentDescriptor
{
public:
    explicit CComponent(CCollection* owner) : owner(owner) {}
    AAX_Result Clear() override;
    AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
    AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
    AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
    AAX_Result AddSampleRate(AAX_CFieldIndex field) override;
    AAX_Result AddClock(AAX_CFieldIndex field) override;
    AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                           uint32_t channelMask) override;
    AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap* properties) override;

    const CField* FindField(AAX_CFieldIndex index) const;
    int InputChannels() const;
    int OutputChannels() const;

    std::vector<CField> fields;
    AAX_CProcessProc process = nullptr;
    const CPropertyMap* properties = nullptr;  // of the process function

private:
    AAX_Result AddField(CField::EKind kind, AAX_CFieldIndex index);

    CCollection* owner;
};

class CEffect : public AAX_IEffectDescriptor
{
public:
    explicit CEffect(CCollection* owner) : owner(owner) {}
    AAX_IComponentDescriptor* NewComponentDescriptor() override;
    AAX_Result AddName(const char* name) override;
    AAX_Result AddCategory(uint32_t category) override;
    AAX_IPropertyMap* NewPropertyMap() override;
    AAX_Result SetProperties(AAX_IPropertyMap* properties) override;
    AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
    AAX_Result AddProcPtr(void* proc, AAX_CProcPtrID id) override;
    AAX_Result AddResourceInfo(AAX_EResourceType type, const char* info) override;

    // Null when not registered.
    void* ProcPtr(AAX_CProcPtrID id) const;

    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    const CPropertyMap* properties = nullptr;
    std::vector<CComponent> components;
    std::vector<std::pair<AAX_CProcPtrID, void*>> procPtrs;
    std::vector<std::pair<AAX_EResourceType, std::string>> resources;

private:
    CCollection* owner;
};

// Records the description; each request can be made to fail.
class CCollection : public AAX_ICollection
{
public:
    AAX_IEffectDescriptor* NewDescriptor() override;
    AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
    AAX_Result SetManufacturerName(const char* name) override;
    AAX_Result AddPackageName(const char* name) override;
    AAX_Result SetPackageVersion(uint32_t version) override;

    CPropertyMap* MakePropertyMap(bool forComponent);
    CComponent* MakeComponent();

    bool failDescriptor = false;
    bool failComponentDescriptor = false;
    bool failEffectPropertyMap = false;
    bool failComponentPropertyMap = false;
    AAX_Result addEffectResult = AAX_SUCCESS;

    std::vector<std::pair<std::string, CEffect*>> effects;
    std::vector<std::string> manufacturerNames;
    std::vector<std::string> packageNames;
    std::vector<uint32_t> packageVersions;
    int descriptorsMade = 0;

private:
    std::vector<std::unique_ptr<CEffect>> descriptors;
    std::vector<std::unique_ptr<CComponent>> componentDescriptors;
    std::vector<std::unique_ptr<CPropertyMap>> propertyMaps;
};

class CController : public CHostObject<AAX_IController>
{
public:
    CController() : CHostObject(IID_IAAXController) {}
    AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override;
    AAX_Result SetSignalLatency(int32_t samples) override;

    AAX_CSampleRate sampleRate = 48000;
    std::vector<int32_t> latencies;
};

struct CAutomationEvent
{
    enum EKind
    {
        kSet,
        kTouch,
        kRelease,
    };
    EKind kind = kSet;
    std::string id;
    double value = 0;
    std::thread::id thread;
};

// Records the plug-in's posts and, as a host does, sets each value back on the data model.
class CEchoAutomation : public CHostObject<AAX_IAutomationDelegate>
{
public:
    CEchoAutomation() : CHostObject(IID_IAAXAutomationDelegate) {}
    AAX_Result PostSetValueRequest(AAX_CParamID id, double value) override;
    AAX_Result PostTouchRequest(AAX_CParamID id) override;
    AAX_Result PostReleaseRequest(AAX_CParamID id) override;
    std::vector<CAutomationEvent> Events() const;
    void ClearEvents();

    AAX_IEffectParameters* target = nullptr;
    bool echo = true;
    // Called with every post before it is echoed (tests hold a thread here).
    std::function<void(const CAutomationEvent&)> onPost;

private:
    void Record(const CAutomationEvent& event);
    mutable std::mutex mutex;
    std::vector<CAutomationEvent> events;
};

class CTransport : public AAX_ITransport
{
public:
    AAX_Result GetCurrentTempo(double* bpm) const override;
    AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
    AAX_Result IsTransportPlaying(bool* playing) const override;
    AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* startTick, int64_t* endTick) const override;
    AAX_Result GetCurrentTickPosition(int64_t* tick) const override;
    AAX_Result GetCurrentNativeSampleLocation(int64_t* sample) const override;

    double tempo = 120;
    int32_t numerator = 4;
    int32_t denominator = 4;
    bool playing = false;
    bool looping = false;
    int64_t loopStart = 0;
    int64_t loopEnd = 0;
    int64_t tick = 0;
    int64_t sample = 0;
};

class CMidiNode : public AAX_IMIDINode
{
public:
    AAX_CMidiStream* GetNodeBuffer() override;
    AAX_ITransport* GetTransport() override { return transport; }

    std::vector<AAX_CMidiPacket> packets;
    AAX_ITransport* transport = nullptr;

private:
    AAX_CMidiStream stream;
};

class CViewContainer : public CHostObject<AAX_IViewContainer>
{
public:
    CViewContainer(int32_t type, void* view) : CHostObject(IID_IAAXViewContainer), type(type), view(view) {}
    int32_t GetType() override { return type; }
    void* GetPtr() override { return view; }
    AAX_Result SetViewSize(AAX_Point& size) override;

    int32_t type;
    void* view;
    std::vector<AAX_Point> sizes;
};

// A chunk as the host stores it: the record's header fields and the data.
struct CChunk
{
    AAX_SPlugInChunk header;
    std::vector<char> data;
};

// One plug-in instance: its data model and its context record.
class CInstance
{
public:
    CInstance(const CEffect& effect, const CComponent& component);
    ~CInstance();
    CInstance(const CInstance&) = delete;
    CInstance& operator=(const CInstance&) = delete;

    // Through proc pointer 0; false when the effect registered none or it gave no data model.
    bool Create();
    // With the controller and the echoing automation.
    AAX_Result Initialize();
    AAX_IEffectParameters* Parameters() const { return parameters; }
    // Releases the data model (Uninitialize first); the instance can be created again.
    void Release();

    // One block: the channel arrays hold the stem's channels (null-terminated here).
    void Process(const std::vector<float*>& inputs, const std::vector<float*>& outputs, int32_t frames, float rate,
                 int64_t clock = 0);
    // A stereo signal in host blocks through this instance (a stereo or mono-to-stereo component).
    bool Render(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                std::vector<float>& outR, int block, float rate);

    AAX_Result GetChunk(AAX_CTypeID id, CChunk& chunk, int32_t capacity = -1);
    AAX_Result SetChunk(AAX_CTypeID id, const CChunk& chunk);

    // Parameter helpers through the host's side of the interface.
    std::vector<std::string> ParameterIDs() const;
    // The id of the parameter with this name, or an empty text.
    std::string FindParameter(const std::string& name) const;
    double Value(const std::string& id) const;
    std::string Text(const std::string& id) const;
    AAX_Result Set(const std::string& id, double value);
    int32_t Changes() const;

    // An editor object through proc pointer 1, linked to this instance (null without one).
    AAX_IEffectGUI* NewGUI();
    // What the editor object's Initialize takes: answers this instance's data model.
    IACFUnknown* GUIHost() { return &guiHost; }

    CController controller;
    CEchoAutomation automation;
    CTransport transport;
    CMidiNode midiIn;
    CMidiNode transportNode;
    bool transportGiven = true;

private:
    void LayOut();

    const CEffect& effect;
    const CComponent& component;
    AAX_IEffectParameters* parameters = nullptr;
    CHostContext host;
    class CGuiHost : public IACFUnknown
    {
    public:
        explicit CGuiHost(CInstance& instance) : instance(instance) {}
        AAX_Result QueryInterface(AAX_IID iid, void** out) override;
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }

    private:
        CInstance& instance;
    } guiHost{*this};

    std::vector<void*> record;
    std::vector<std::unique_ptr<uint64_t[]>> privateFields;
    std::vector<float*> inputArray;
    std::vector<float*> outputArray;
    int32_t bufferLength = 0;
    AAX_CSampleRate sampleRate = 0;
    int64_t clock = 0;
    bool laidOut = false;
};

// A wrapper build, loaded and registered.
class CHost
{
public:
    CHost() = default;
    ~CHost();
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;

    // The .aaxplugin folder or its binary; every export must be there.
    bool Load(const std::string& path, std::string* error = nullptr);
    // ACFStartup, then ACFRegisterPlugin with the collection.
    AAX_Result Register();
    AAX_Result CanUnloadNow() const;
    AAX_Result Shutdown();
    uint64_t SDKVersion() const;

    CCollection collection;
    // The only effect described, or null.
    const CEffect* Effect() const;
    // The component with these stem formats, or null.
    const CComponent* Component(AAX_CPropertyValue input, AAX_CPropertyValue output) const;
    std::unique_ptr<CInstance> NewInstance(AAX_CPropertyValue input = AAX_eStemFormat_Stereo,
                                           AAX_CPropertyValue output = AAX_eStemFormat_Stereo) const;

    struct CExports
    {
        ACFStartupProc startup = nullptr;
        ACFShutdownProc shutdown = nullptr;
        ACFRegisterPluginProc registerPlugin = nullptr;
        ACFRegisterComponentProc registerComponent = nullptr;
        ACFGetClassFactoryProc getClassFactory = nullptr;
        ACFCanUnloadNowProc canUnloadNow = nullptr;
        ACFGetSDKVersionProc getSDKVersion = nullptr;
    } exports;

private:
    void* handle = nullptr;
};

}  // namespace aaxhost
