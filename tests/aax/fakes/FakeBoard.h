// The control board of the fake effect bundle: what the fake does (set before the wrapper loads
// it) and everything the wrapper asked of it. The test reaches the same board as the wrapper's
// copy of the fake by opening the fake's binary itself and calling its FakeBoard export.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/vst2/AEffect.h"

enum EFakeEntry
{
    kFakeEntryNormal,
    kFakeEntryNull,
    kFakeEntryThrow,
};

struct CFakeConfig
{
    int numInputs = 2;
    int numOutputs = 2;
    int numParams = 4;
    bool receivesEvents = false;
    bool canBypass = false;
    bool chunks = true;
    bool editor = false;
    bool synth = false;
    bool noRect = false;  // the editor gives no rectangle
    int entry = kFakeEntryNormal;
    int initialDelay = 0;
    ERect rect{0, 0, 692, 230};
    std::string chunk = "fake-state";
    // While setParameter(trigger, ...) runs, the fake reports automation of `report` from inside.
    int reportFromSetParameter = -1;
    int trigger = 0;
    // Each block reports automation of this index from the audio thread.
    int reportFromProcess = -1;
};

struct CFakeCall
{
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    VstIntPtr value = 0;
    VstIntPtr ptr = 0;
    float opt = 0;
    std::string text;          // effCanDo
    std::vector<char> bytes;   // effSetChunk data, each event of effProcessEvents, effEditDraw's rectangle
    int numEvents = 0;         // effProcessEvents
    VstIntPtr reserved = -1;   // effProcessEvents
    VstIntPtr secondEvent = -1;
    VstSpeakerArrangement arrangements[2] = {};  // effSetSpeakerArrangement: input, output
};

struct CFakeProcess
{
    int frames = 0;
    bool hasTime = false;
    VstTimeInfo time{};
};

struct CFakeParameterSet
{
    int index = 0;
    float value = 0;
};

// What the entry asked of the host before the effect existed (and with its record, before the
// owner link).
struct CFakeEntryAnswers
{
    std::string entry;  // "main_macho" or "TesselPluginMain"
    VstIntPtr version = -1;
    char vendor[16] = {};
    VstIntPtr canDoSendEvents = -1;
    VstIntPtr canDoOffline = -1;
    VstIntPtr time = -1;
};

// Records from any thread.
template <typename T>
class CFakeLog
{
public:
    void Add(const T& item)
    {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(item);
    }
    std::vector<T> All() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return items;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        items.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<T> items;
};

class CFakeBoard
{
public:
    CFakeConfig config;

    // Every dispatcher call, every setParameter and every processReplacing.
    CFakeLog<CFakeCall> calls;
    CFakeLog<CFakeParameterSet> sets;
    CFakeLog<CFakeProcess> processes;
    std::vector<CFakeEntryAnswers> entries;

    std::vector<CFakeCall> Calls() const { return calls.All(); }
    std::vector<CFakeParameterSet> Sets() const { return sets.All(); }
    std::vector<CFakeProcess> Processes() const { return processes.All(); }
    std::vector<VstInt32> Opcodes() const
    {
        std::vector<VstInt32> opcodes;
        for (const CFakeCall& c : Calls())
            opcodes.push_back(c.opcode);
        return opcodes;
    }
    std::vector<CFakeCall> CallsOf(VstInt32 opcode) const
    {
        std::vector<CFakeCall> found;
        for (const CFakeCall& c : Calls())
            if (c.opcode == opcode)
                found.push_back(c);
        return found;
    }
    void Clear()
    {
        calls.Clear();
        sets.Clear();
        processes.Clear();
    }

    void AddEffect(AEffect* effect, audioMasterCallback callback)
    {
        std::lock_guard<std::mutex> lock(mutex);
        effects.push_back({effect, callback});
    }
    void RemoveEffect(AEffect* effect)
    {
        std::lock_guard<std::mutex> lock(mutex);
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [effect](const CLive& live) { return live.effect == effect; }),
                      effects.end());
    }
    // The newest effect alive (the instance's; the description's is closed when it is done).
    AEffect* LastEffect() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return effects.empty() ? nullptr : effects.back().effect;
    }
    size_t LiveEffects() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return effects.size();
    }
    // Calls the host back for a live effect, on the calling thread.
    VstIntPtr CallHost(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0) const
    {
        audioMasterCallback callback = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (const CLive& live : effects)
                if (live.effect == effect)
                    callback = live.callback;
        }
        return callback ? callback(effect, opcode, index, value, ptr, opt) : 0;
    }

private:
    struct CLive
    {
        AEffect* effect;
        audioMasterCallback callback;
    };
    mutable std::mutex mutex;
    std::vector<CLive> effects;
};

typedef CFakeBoard* (*FakeBoardProc)();
