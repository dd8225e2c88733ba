// A VST 2.4 effect that does what this system's own effects never do, as its board says, and
// logs every dispatcher call. It exports both entry names and its board.
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "FakeBoard.h"
#include "Platform/vst2/AudioEffect.h"

// Default visibility keeps these symbols reachable by name from a loader even when the build hides
// symbols by default.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One board for each loaded copy of this binary. Every instance made by Enter reads its config and
// logs to it, and FakeBoard returns its address, so the test sees the same object the wrapper's
// instances write to.
CFakeBoard g_board;

// With noRect set, the editor writes null into the out-parameter and returns false, so the host
// sees an editor that gives no size.
class CFakeEditor : public AEffEditor
{
public:
    CFakeEditor(AudioEffect* effect, const ERect& rect, bool noRect) : AEffEditor(effect), rect(rect), noRect(noRect) {}
    bool getRect(ERect** r) override
    {
        // A null out-parameter is allowed: nothing is written, but the return value still says
        // whether a rectangle exists.
        if (r)
            *r = noRect ? nullptr : &rect;
        return !noRect;
    }

private:
    ERect rect;
    bool noRect;
};

class CFakeEffect : public AudioEffectX
{
public:
    // The config is copied here, so board changes made after Enter don't reach a live instance.
    // One program is declared. The 0.25 fill is overwritten: index i gets 0.1 * (i + 1), so with
    // four parameters they read 0.1, 0.2, 0.3 and 0.4.
    CFakeEffect(audioMasterCallback master, const CFakeConfig& config)
        : AudioEffectX(master, 1, config.numParams), config(config), values((size_t)config.numParams, 0.25f)
    {
        setNumInputs(config.numInputs);
        setNumOutputs(config.numOutputs);
        setUniqueID(VstFourCC('F', 'a', 'K', 'e'));
        canProcessReplacing(true);
        programsAreChunks(config.chunks);
        setFlag(effFlagsIsSynth, config.synth);
        setInitialDelay(config.initialDelay);
        if (config.editor)
            setEditor(new CFakeEditor(this, config.rect, config.noRect));
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = 0.1f * (float)(i + 1);
    }

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override
    {
        // Logging comes before the base dispatcher, so every opcode is recorded, including those
        // the base ignores.
        g_board.calls.Add(Describe(opcode, index, value, ptr, opt));
        // On effClose the record leaves the live list first, so LastEffect and CallHost stop
        // returning it.
        if (opcode == effClose)
            g_board.RemoveEffect(getAeffect());
        return AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
    }

    void processReplacing(float** inputs, float** outputs, VstInt32 frames) override
    {
        CFakeProcess process;
        process.frames = frames;
        // Each block asks the host for time info with no flags and keeps a copy, because the
        // returned pointer belongs to the host.
        if (const VstTimeInfo* time = getTimeInfo(0))
        {
            process.hasTime = true;
            process.time = *time;
        }
        g_board.processes.Add(process);
        // The reported value comes from the block length: 512 frames report (512 % 100) / 100 =
        // 0.12.
        if (config.reportFromProcess >= 0)
            callHost(audioMasterAutomate, config.reportFromProcess, 0, nullptr, (float)(frames % 100) / 100.f);
        // Output c is input c (or the last input) plus 1 for the first output, plus 3 for others.
        for (int c = 0; c < config.numOutputs; ++c)
        {
            // Extra outputs reuse the last input. With one input and two outputs, both read input
            // 0; output 0 adds 1 and output 1 adds 3.
            const float* in = inputs[c < config.numInputs ? c : config.numInputs - 1];
            for (VstInt32 i = 0; i < frames; ++i)
                outputs[c][i] = in[i] + (c == 0 ? 1.f : 3.f);
        }
    }

    void setParameter(VstInt32 index, float value) override
    {
        // An out-of-range index is neither stored nor logged, so Sets() holds only accepted
        // changes.
        if (index < 0 || index >= (VstInt32)values.size())
            return;
        values[(size_t)index] = value;
        g_board.sets.Add({index, value});
        // The automation report happens inside setParameter, on the caller's thread, so the test
        // can see how the host handles re-entrant automation.
        if (index == config.trigger && config.reportFromSetParameter >= 0)
            callHost(audioMasterAutomate, config.reportFromSetParameter, 0, nullptr, value);
    }
    float getParameter(VstInt32 index) override
    {
        return index >= 0 && index < (VstInt32)values.size() ? values[(size_t)index] : 0.f;
    }
    // The output is capped at 24 bytes and reads, for example, "Fake 3".
    void getParameterName(VstInt32 index, char* text) override { std::snprintf(text, 24, "Fake %d", index); }
    void getParameterDisplay(VstInt32 index, char* text) override
    {
        std::snprintf(text, 24, "%.3f", (double)getParameter(index));
    }
    VstInt32 getChunk(void** data, bool) override
    {
        // The bytes are copied into a member buffer so the returned pointer stays valid after the
        // call, until the next getChunk. An empty chunk gives a null pointer and size 0.
        chunk.assign(config.chunk.begin(), config.chunk.end());
        *data = chunk.empty() ? nullptr : chunk.data();
        return (VstInt32)chunk.size();
    }
    // The incoming data is ignored here; Describe has already copied it from the dispatcher call.
    VstInt32 setChunk(void*, VstInt32, bool) override { return 0; }
    bool setBypass(bool) override { return true; }
    bool getProductString(char* text) override
    {
        std::strcpy(text, "VX-Fake");
        return true;
    }
    bool getVendorString(char* text) override
    {
        std::strcpy(text, "Fakeworks");
        return true;
    }
    VstInt32 getVendorVersion() override { return 7; }
    VstInt32 processEvents(VstEvents*) override { return 1; }
    // Only these two queries can answer yes, each by its config flag; everything else gets -1.
    VstInt32 canDo(char* text) override
    {
        if (std::strcmp(text, "bypass") == 0)
            return config.canBypass ? 1 : -1;
        if (std::strcmp(text, "receiveVstEvents") == 0)
            return config.receivesEvents ? 1 : -1;
        return -1;
    }

private:
    // Copies what ptr points at so the log stays readable after the host reuses its buffers. With
    // a null ptr, only the scalar arguments are kept.
    static CFakeCall Describe(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        CFakeCall call;
        call.opcode = opcode;
        call.index = index;
        call.value = value;
        call.ptr = reinterpret_cast<VstIntPtr>(ptr);
        call.opt = opt;
        if (!ptr)
            return call;
        switch (opcode)
        {
        case effCanDo:
            call.text = static_cast<const char*>(ptr);
            break;
        case effSetChunk:
            // For effSetChunk, value is the byte count; zero or a negative count stores no bytes.
            if (value > 0)
                call.bytes.assign(static_cast<const char*>(ptr), static_cast<const char*>(ptr) + value);
            break;
        case effEditDraw:
            call.bytes.assign(static_cast<const char*>(ptr), static_cast<const char*>(ptr) + sizeof(ERect));
            break;
        case effProcessEvents:
        {
            const auto* events = static_cast<const VstEvents*>(ptr);
            call.numEvents = events->numEvents;
            call.reserved = events->reserved;
            call.secondEvent = reinterpret_cast<VstIntPtr>(events->events[1]);
            for (int e = 0; e < events->numEvents; ++e)
            {
                const char* bytes = reinterpret_cast<const char*>(events->events[e]);
                // Each event is stored as a fixed sizeof(VstMidiEvent) bytes, one after another in
                // bytes.
                call.bytes.insert(call.bytes.end(), bytes, bytes + sizeof(VstMidiEvent));
            }
            break;
        }
        case effSetSpeakerArrangement:
            // For this opcode, value carries a pointer to the input arrangement and ptr points to
            // the output one.
            call.arrangements[0] = *reinterpret_cast<const VstSpeakerArrangement*>(value);
            call.arrangements[1] = *static_cast<const VstSpeakerArrangement*>(ptr);
            break;
        default:
            break;
        }
        return call;
    }

    CFakeConfig config;
    std::vector<float> values;
    std::vector<char> chunk;
};

AEffect* Enter(audioMasterCallback master, const char* name)
{
    CFakeEntryAnswers answers;
    answers.entry = name;
    // Entry behaviour is read from a snapshot of the board's config. A throw or a null return
    // happens before any host call, so neither case leaves an entry record.
    const CFakeConfig config = g_board.config;
    if (config.entry == kFakeEntryThrow)
        throw std::runtime_error("the fake's entry throws");
    if (config.entry == kFakeEntryNull)
        return nullptr;
    answers.version = master(nullptr, audioMasterVersion, 0, 0, nullptr, 0);
    // Filling with '#' before the call lets the test see how many bytes the host wrote and whether
    // it terminated the string.
    std::memset(answers.vendor, '#', sizeof(answers.vendor));
    master(nullptr, audioMasterGetVendorString, 0, 0, answers.vendor, 0);
    answers.canDoSendEvents = master(nullptr, audioMasterCanDo, 0, 0, const_cast<char*>("sendVstEvents"), 0);
    answers.canDoOffline = master(nullptr, audioMasterCanDo, 0, 0, const_cast<char*>("offline"), 0);
    auto* effect = new CFakeEffect(master, config);
    AEffect* record = effect->getAeffect();
    // These calls carry the new record but come before AddEffect, so they show how the host treats
    // an effect it has not yet linked.
    answers.time = master(record, audioMasterGetTime, 0, 0, nullptr, 0);
    // Automation before the owner link exists goes nowhere.
    master(record, audioMasterAutomate, 0, 0, nullptr, 0.5f);
    g_board.entries.push_back(answers);
    g_board.AddEffect(record, master);
    return record;
}

}  // namespace

// Both entry names share Enter and differ only in the name recorded.
FAKE_EXPORT AEffect* main_macho(audioMasterCallback master)
{
    return Enter(master, "main_macho");
}

FAKE_EXPORT AEffect* TesselPluginMain(audioMasterCallback master)
{
    return Enter(master, "TesselPluginMain");
}

FAKE_EXPORT CFakeBoard* FakeBoard()
{
    return &g_board;
}
