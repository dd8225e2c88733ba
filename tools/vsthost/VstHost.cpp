/*
 * Creates one VST 2 effect, either from a bundle's entry symbol or from an entry in this process.
 * It registers the effect in a process-wide effect-to-host map so the one static HostCallback can
 * route every audioMaster call to its owning CVstHost. HandleCallback logs each call under
 * callsLock and answers from the host's stored rate, block size and time info. Close dispatches
 * effClose, drops the map entry and unloads the bundle. The other methods are thin dispatcher
 * wrappers, except RenderStereo, which feeds processReplacing block by block and sends scheduled
 * MIDI before each block.
 */
#include "VstHost.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{

const char* const kHostName = "Vexmoor Test Host";
// Size of the buffer assumed behind vendor and product string requests. CopyHostString writes at
// most 63 characters plus the terminator.
constexpr size_t kHostStringSize = 64;
// Effects write up to 24 bytes of parameter text; a generous buffer tolerates sloppier ones.
constexpr size_t kTextBufferSize = 256;

// The effect's `user` field belongs to whoever wraps it, so hosts are found by effect instead.
std::mutex g_hostsLock;
// Guarded by g_hostsLock. Start adds an entry only after the magic check, and Close erases it.
std::map<AEffect*, CVstHost*> g_hosts;
// Callbacks made inside the entry function come before the host knows the effect's address.
thread_local CVstHost* t_creatingHost = nullptr;

// The map is checked first. Only when the effect is not registered does this fall back to the host
// that is running an entry function on this thread; outside any creation that is null.
CVstHost* FindHost(AEffect* effect)
{
    {
        std::lock_guard<std::mutex> lock(g_hostsLock);
        const auto found = g_hosts.find(effect);
        if (found != g_hosts.end())
            return found->second;
    }
    return t_creatingHost;
}

VstIntPtr VSTCALLBACK HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt)
{
    if (CVstHost* host = FindHost(effect))
        return host->HandleCallback(opcode, index, value, ptr, opt);
    // Without a host, only the version query gets a non-zero answer, so an effect probing the
    // version still sees a VST 2.4 host.
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

void CopyHostString(void* ptr)
{
    if (!ptr)
        return;
    char* text = static_cast<char*>(ptr);
    // strncpy leaves no terminator when the name fills the limit, so the last byte is set
    // explicitly.
    std::strncpy(text, kHostName, kHostStringSize - 1);
    text[kHostStringSize - 1] = 0;
}

// "sizeWindow" gets a yes only after SetCanSizeWindow(true). Any string not in the list gets no.
bool HostCanDo(const std::string& text, bool canSizeWindow)
{
    static const char* const kCanDo[] = {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                         "receiveVstEvents", "receiveVstMidiEvent"};
    for (const char* known : kCanDo)
        if (text == known)
            return true;
    return canSizeWindow && text == "sizeWindow";
}

}  // namespace

CVstHost::~CVstHost()
{
    Close();
}

bool CVstHost::Load(const std::string& bundlePath, std::string* error)
{
    // Closing first lets the same object load a second bundle without keeping the previous effect
    // registered or its library loaded.
    Close();
    // Libraries a bundle brings with it (the drawing stack's pixel library among them) keep
    // start-up allocations that an unload would lose; this host never unloads them.
    if (!bundle.Load(bundlePath, error, RTLD_NODELETE))
        return false;
    void* symbol = bundle.Symbol("TesselPluginMain", error);
    if (!symbol)
    {
        // On failure nothing stays loaded, so Effect() stays null and the dispatch wrappers do
        // nothing.
        bundle.Unload();
        return false;
    }
    VstPluginMainProc entry = reinterpret_cast<VstPluginMainProc>(symbol);
    if (!Start(entry, error))
    {
        bundle.Unload();
        return false;
    }
    return true;
}

bool CVstHost::Attach(VstPluginMainProc entry, std::string* error)
{
    Close();
    return Start(entry, error);
}

bool CVstHost::Start(VstPluginMainProc entry, std::string* error)
{
    // The previous value is saved and restored, so a Start reached from inside another Start's
    // entry leaves the outer host in place when it returns.
    CVstHost* outer = t_creatingHost;
    t_creatingHost = this;
    AEffect* created = entry ? entry(HostCallback) : nullptr;
    t_creatingHost = outer;
    if (!created)
    {
        if (error)
            *error = "the entry returned no effect";
        return false;
    }
    if (created->magic != kEffectMagic)
    {
        // Not closed: a record without the magic may not have a usable dispatcher either.
        if (error)
            *error = "the entry returned a record without the VST magic";
        return false;
    }
    // The map entry is made last, so callbacks can only be routed by address to an effect that
    // passed the magic check.
    effect = created;
    std::lock_guard<std::mutex> lock(g_hostsLock);
    g_hosts[effect] = this;
    return true;
}

void CVstHost::Close()
{
    if (effect)
    {
        // effClose is dispatched while the map entry still exists, so callbacks the effect makes
        // while closing still reach this host and are recorded.
        Dispatch(effClose);
        std::lock_guard<std::mutex> lock(g_hostsLock);
        g_hosts.erase(effect);
        effect = nullptr;
    }
    bundle.Unload();
}

VstIntPtr CVstHost::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // With no effect or no dispatcher, every wrapper built on this sees 0. The text getters then
    // return empty strings and CanDo returns 0.
    if (!effect || !effect->dispatcher)
        return 0;
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

VstIntPtr CVstHost::HandleCallback(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Every callback is recorded before it is answered, unknown opcodes included, so tests can
    // check order and counts through Calls and CountCalls.
    CHostCall call;
    call.opcode = opcode;
    call.index = index;
    call.value = value;
    call.opt = opt;
    if (opcode == audioMasterCanDo && ptr)
    {
        const char* text = static_cast<const char*>(ptr);
        // strnlen stops at 256 bytes, so an unterminated canDo string cannot be read past that
        // length.
        call.text.assign(text, strnlen(text, kTextBufferSize));
    }
    {
        // The log is locked because callbacks may arrive on a thread other than the one reading
        // Calls.
        std::lock_guard<std::mutex> lock(callsLock);
        calls.push_back(call);
    }

    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetTime:
        // Hands out the address of the host's own copy, which stays valid while the host lives. A
        // later SetTimeInfo changes what the effect sees through it.
        return hasTimeInfo ? reinterpret_cast<VstIntPtr>(&timeInfo) : 0;
    case audioMasterCanDo:
        return HostCanDo(call.text, canSizeWindow) ? 1 : 0;
    case audioMasterGetSampleRate:
        // The rate is truncated for the integer return, e.g. 22050.5 answers 22050.
        return static_cast<VstIntPtr>(sampleRate);
    case audioMasterGetBlockSize:
        return blockSize;
    case audioMasterWantMidi:
        return 1;
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
        CopyHostString(ptr);
        return ptr ? 1 : 0;
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
    case audioMasterUpdateDisplay:
        return 1;
    default:
        return 0;
    }
}

std::vector<CHostCall> CVstHost::Calls() const
{
    std::lock_guard<std::mutex> lock(callsLock);
    // Returns a snapshot copied under the lock, so the caller can iterate while callbacks keep
    // arriving.
    return calls;
}

void CVstHost::ClearCalls()
{
    std::lock_guard<std::mutex> lock(callsLock);
    calls.clear();
}

size_t CVstHost::CountCalls(VstInt32 opcode) const
{
    std::lock_guard<std::mutex> lock(callsLock);
    return std::count_if(calls.begin(), calls.end(), [opcode](const CHostCall& c) { return c.opcode == opcode; });
}

void CVstHost::SetTimeInfo(const VstTimeInfo* info)
{
    // Passing null makes audioMasterGetTime answer 0 again.
    hasTimeInfo = info != nullptr;
    timeInfo = info ? *info : VstTimeInfo{};
}

void CVstHost::Open()
{
    Dispatch(effOpen);
}

void CVstHost::SetSampleRate(float rate)
{
    sampleRate = rate;
    // The field is stored before dispatching, so an effect that asks audioMasterGetSampleRate
    // while handling effSetSampleRate already gets the new rate.
    Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
}

void CVstHost::SetBlockSize(int size)
{
    blockSize = size;
    // The field is stored first for the same reason: a block-size query made during the dispatch
    // returns the new size.
    Dispatch(effSetBlockSize, 0, size);
}

void CVstHost::Resume()
{
    // effMainsChanged with value 1 resumes the effect, and Suspend sends 0.
    Dispatch(effMainsChanged, 0, 1);
}

void CVstHost::Suspend()
{
    Dispatch(effMainsChanged, 0, 0);
}

std::string CVstHost::DispatchText(VstInt32 opcode, VstInt32 index)
{
    char text[kTextBufferSize] = {};
    Dispatch(opcode, index, 0, text);
    text[kTextBufferSize - 1] = 0;
    return text;
}

std::string CVstHost::EffectName()
{
    return DispatchText(effGetEffectName, 0);
}

std::string CVstHost::VendorString()
{
    return DispatchText(effGetVendorString, 0);
}

std::string CVstHost::ProductString()
{
    return DispatchText(effGetProductString, 0);
}

std::string CVstHost::ProgramName()
{
    return DispatchText(effGetProgramName, 0);
}

std::string CVstHost::ParameterName(int index)
{
    return DispatchText(effGetParamName, index);
}

std::string CVstHost::ParameterDisplay(int index)
{
    return DispatchText(effGetParamDisplay, index);
}

std::string CVstHost::ParameterLabel(int index)
{
    return DispatchText(effGetParamLabel, index);
}

VstIntPtr CVstHost::CanDo(const char* text)
{
    return Dispatch(effCanDo, 0, 0, const_cast<char*>(text));
}

VstIntPtr CVstHost::PinProperties(bool input, int index, VstPinProperties* out)
{
    return Dispatch(input ? effGetInputProperties : effGetOutputProperties, index, 0, out);
}

int CVstHost::NumParameters() const
{
    // Read straight from the effect record. It is zero with no effect, so FindParameter then finds
    // nothing.
    return effect ? effect->numParams : 0;
}

void CVstHost::SetParameter(int index, float value)
{
    if (effect && effect->setParameter)
        effect->setParameter(effect, index, value);
}

float CVstHost::GetParameter(int index)
{
    return effect && effect->getParameter ? effect->getParameter(effect, index) : 0.0f;
}

int CVstHost::FindParameter(const std::string& name)
{
    // A linear scan that dispatches effGetParamName for each index. The first exact match wins,
    // and -1 means no match.
    for (int i = 0; i < NumParameters(); ++i)
        if (ParameterName(i) == name)
            return i;
    return -1;
}

VstIntPtr CVstHost::SendEvents(const std::vector<VstMidiEvent>& events)
{
    // An empty list is not dispatched at all, so RenderStereo's blocks without events cost no
    // effProcessEvents call.
    if (events.empty())
        return 0;
    // VstEvents ends in a variable-length array of pointers.
    const size_t bytes = offsetof(VstEvents, events) + events.size() * sizeof(VstEvent*);
    // The byte count is rounded up to whole VstIntPtr elements. That zero-fills the header and
    // aligns the pointer slots.
    std::vector<VstIntPtr> storage((bytes + sizeof(VstIntPtr) - 1) / sizeof(VstIntPtr), 0);
    VstEvents* list = reinterpret_cast<VstEvents*>(storage.data());
    // The list points into this local copy. Those pointers are valid only until Dispatch returns.
    std::vector<VstMidiEvent> copies = events;
    list->numEvents = static_cast<VstInt32>(copies.size());
    VstEvent** slots = reinterpret_cast<VstEvent**>(reinterpret_cast<char*>(list) + offsetof(VstEvents, events));
    for (size_t i = 0; i < copies.size(); ++i)
        slots[i] = reinterpret_cast<VstEvent*>(&copies[i]);
    return Dispatch(effProcessEvents, 0, 0, list);
}

VstMidiEvent CVstHost::MakeControlChange(int channel, int controller, int value7, int delta)
{
    VstMidiEvent event{};
    event.type = kVstMidiType;
    event.byteSize = sizeof(VstMidiEvent);
    event.deltaFrames = delta;
    // Status byte 0xB0 carries the channel in its low nibble. Out-of-range arguments are masked,
    // not rejected: channel 17 becomes 1 and value 200 becomes 72.
    event.midiData[0] = static_cast<char>(0xB0 | (channel & 0x0F));
    event.midiData[1] = static_cast<char>(controller & 0x7F);
    event.midiData[2] = static_cast<char>(value7 & 0x7F);
    return event;
}

bool CVstHost::Process(float** inputs, float** outputs, int frames)
{
    if (!effect || !effect->processReplacing)
        return false;
    effect->processReplacing(effect, inputs, outputs, frames);
    return true;
}

VstIntPtr CVstHost::GetChunk(std::vector<uint8_t>& data, bool isPreset)
{
    data.clear();
    void* chunk = nullptr;
    // Index 1 requests the current program's chunk and 0 the whole bank. The memory stays the
    // effect's, so it is copied into data at once.
    const VstIntPtr size = Dispatch(effGetChunk, isPreset ? 1 : 0, 0, &chunk);
    if (size > 0 && chunk)
        data.assign(static_cast<const uint8_t*>(chunk), static_cast<const uint8_t*>(chunk) + size);
    return size;
}

VstIntPtr CVstHost::SetChunk(const std::vector<uint8_t>& data, bool isPreset)
{
    // The interface passes a mutable pointer; the caller's data stays untouched.
    std::vector<uint8_t> copy = data;
    return Dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                    copy.empty() ? nullptr : copy.data());
}

bool CVstHost::RenderStereo(const std::vector<float>& inL, const std::vector<float>& inR, std::vector<float>& outL,
                            std::vector<float>& outR, int blockSize, const std::vector<CScheduledEvent>& events)
{
    // Returns false before touching outL or outR when the effect cannot process, the block size is
    // not positive, or the channel lengths differ.
    if (!effect || !effect->processReplacing || blockSize <= 0 || inL.size() != inR.size())
        return false;
    const size_t total = inL.size();
    outL.assign(total, 0.0f);
    outR.assign(total, 0.0f);

    std::vector<CScheduledEvent> pending = events;
    // stable_sort keeps the caller's order for events at the same position, so two control changes
    // at one sample arrive in that order.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const CScheduledEvent& a, const CScheduledEvent& b) { return a.position < b.position; });
    size_t next = 0;
    // Events with negative positions are skipped up front and never sent.
    while (next < pending.size() && pending[next].position < 0)
        ++next;

    // Effects may have more pins than two: extra inputs get silence, extra outputs go to scratch.
    const int numInputs = std::max(effect->numInputs, 0);
    const int numOutputs = std::max(effect->numOutputs, 0);
    const size_t block = static_cast<size_t>(blockSize);
    // At least one buffer is made on each side, so inBuffers[0] and outBuffers[0] exist even for
    // an effect reporting zero pins.
    std::vector<std::vector<float>> inBuffers(std::max(numInputs, 1), std::vector<float>(block, 0.0f));
    std::vector<std::vector<float>> outBuffers(std::max(numOutputs, 1), std::vector<float>(block, 0.0f));
    std::vector<float*> inPointers(inBuffers.size());
    std::vector<float*> outPointers(outBuffers.size());
    for (size_t c = 0; c < inBuffers.size(); ++c)
        inPointers[c] = inBuffers[c].data();
    for (size_t c = 0; c < outBuffers.size(); ++c)
        outPointers[c] = outBuffers[c].data();

    std::vector<VstMidiEvent> blockEvents;
    for (size_t start = 0; start < total; start += block)
    {
        const size_t frames = std::min(block, total - start);
        blockEvents.clear();
        // Events before this block's end are taken, and all earlier ones were consumed already.
        // With block 512, an event at 1000 goes out before the block starting at 512 with
        // deltaFrames 488.
        while (next < pending.size() && static_cast<size_t>(pending[next].position) < start + frames)
        {
            VstMidiEvent event = pending[next].event;
            event.deltaFrames = static_cast<VstInt32>(static_cast<size_t>(pending[next].position) - start);
            blockEvents.push_back(event);
            ++next;
        }
        SendEvents(blockEvents);

        // Fresh copies each block: an effect that writes into its inputs cannot alter the source.
        std::copy_n(inL.begin() + start, frames, inBuffers[0].begin());
        // An effect with one input receives only the left channel.
        if (inBuffers.size() > 1)
            std::copy_n(inR.begin() + start, frames, inBuffers[1].begin());
        // Only the first frames are cleared. That is enough because only that many frames are
        // copied out afterwards.
        for (auto& buffer : outBuffers)
            std::fill_n(buffer.begin(), frames, 0.0f);

        effect->processReplacing(effect, inPointers.data(), outPointers.data(), static_cast<VstInt32>(frames));

        std::copy_n(outBuffers[0].begin(), frames, outL.begin() + start);
        // With a single output, the right channel gets a copy of output 0.
        std::copy_n(outBuffers[outBuffers.size() > 1 ? 1 : 0].begin(), frames, outR.begin() + start);
    }
    return true;
}
