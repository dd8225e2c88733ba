// The host library against a fake effect whose every call the test sees.
#include "tools/vsthost/VstHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The AEffect handed to the host, plus a record of every call it received; effect.object points
// back here, so the dispatcher and process functions find their record through FakeOf.
struct CFakeEffect
{
    AEffect effect{};
    audioMasterCallback master = nullptr;
    std::vector<std::string> log;  // "events" and "process" in call order
    std::vector<int> blockSizes;
    // One MIDI event as delivered; block is the number of process calls made before it arrived, so
    // events for the first block record 0.
    struct CReceived
    {
        size_t block;
        int delta;
        unsigned char status, data1, data2;
    };
    std::vector<CReceived> received;
    // Set when any process call got the same buffer as input and output on either channel, and
    // never cleared afterwards.
    bool sharedBuffers = false;
    std::vector<uint8_t> chunk{1, 2, 3, 4, 5};
    // The index argument of the last effGetChunk, or -1 if none was made.
    VstInt32 chunkIndex = -1;
    std::vector<uint8_t> setChunk;
    VstInt32 setChunkIndex = -1;
    bool closed = false;
};

// Two slots so that two hosts can each hold their own effect; FakeEntry<N> resets slot N, so
// attaching again with the same N wipes that slot's record.
CFakeEffect g_fakes[2];

CFakeEffect& FakeOf(AEffect* effect)
{
    return *static_cast<CFakeEffect*>(effect->object);
}

VstIntPtr FakeDispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float)
{
    CFakeEffect& fake = FakeOf(effect);
    switch (opcode)
    {
    case effOpen:
        fake.master(effect, audioMasterBeginEdit, 3, 0, nullptr, 0);
        fake.master(effect, audioMasterAutomate, 3, 0, nullptr, 0.25f);
        fake.master(effect, audioMasterEndEdit, 3, 0, nullptr, 0);
        return 0;
    case effClose:
        fake.closed = true;
        return 0;
    case effGetParamName:
        // Index 0 gives Gain and every other index Mix.
        std::strcpy(static_cast<char*>(ptr), index == 0 ? "Gain" : "Mix");
        return 0;
    // Logged before the matching process call, which lets a test check that each block's events
    // come first.
    case effProcessEvents:
    {
        fake.log.push_back("events");
        const VstEvents* events = static_cast<const VstEvents*>(ptr);
        for (int i = 0; i < events->numEvents; ++i)
        {
            const VstMidiEvent* e = reinterpret_cast<const VstMidiEvent*>(events->events[i]);
            auto byte = [&](int k) { return static_cast<unsigned char>(e->midiData[k]); };
            fake.received.push_back({fake.blockSizes.size(), e->deltaFrames, byte(0), byte(1), byte(2)});
        }
        return 1;
    }
    case effGetChunk:
        fake.chunkIndex = index;
        *static_cast<void**>(ptr) = fake.chunk.data();
        return static_cast<VstIntPtr>(fake.chunk.size());
    case effSetChunk:
        fake.setChunkIndex = index;
        // value carries the byte count of the chunk.
        fake.setChunk.assign(static_cast<uint8_t*>(ptr), static_cast<uint8_t*>(ptr) + value);
        return 0;
    default:
        return 0;
    }
}

// Left halves, right inverts: both channels and their order are visible in the output.
void FakeProcess(AEffect* effect, float** inputs, float** outputs, VstInt32 frames)
{
    CFakeEffect& fake = FakeOf(effect);
    fake.log.push_back("process");
    fake.blockSizes.push_back(frames);
    fake.sharedBuffers |= inputs[0] == outputs[0] || inputs[1] == outputs[1];
    for (int i = 0; i < frames; ++i)
    {
        outputs[0][i] = 0.5f * inputs[0][i];
        outputs[1][i] = -inputs[1][i];
    }
}

// N picks the slot; the function has the shape of an effect's entry point, which takes the host
// callback and returns the effect.
template <int N>
AEffect* FakeEntry(audioMasterCallback master)
{
    CFakeEffect& fake = g_fakes[N];
    fake = CFakeEffect{};
    fake.master = master;
    AEffect& e = fake.effect;
    e.magic = kEffectMagic;
    e.dispatcher = FakeDispatcher;
    e.processReplacing = FakeProcess;
    e.numInputs = 2;
    e.numOutputs = 2;
    e.numParams = 2;
    e.object = &fake;
    // Effects call back while being created, before the host knows their address.
    master(nullptr, audioMasterVersion, 0, 0, nullptr, 0);
    master(&e, audioMasterCanDo, 0, 0, const_cast<char*>("sendVstTimeInfo"), 0);
    return &e;
}

// A zeroed effect whose magic field is not kEffectMagic, for the refusal path of Attach.
AEffect* NoMagicEntry(audioMasterCallback)
{
    static AEffect e{};
    return &e;
}

// A distinct value for each sample; offsets 0 and 1 keep the channels apart, so a swap or shift
// shows up.
std::vector<float> Ramp(size_t n, float offset)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = offset + 0.001f * static_cast<float>(i);
    return v;
}

TEST(VstHost, RenderSplitsTheSignalIntoHostBlocks)
{
    const struct
    {
        size_t total;
        int block;
        std::vector<int> sizes;
    } cases[] = {
        {1000, 512, {512, 488}}, {1024, 512, {512, 512}}, {100, 512, {100}}, {5, 2, {2, 2, 1}}, {0, 512, {}}};
    for (const auto& c : cases)
    {
        CVstHost host;
        ASSERT_TRUE(host.Attach(FakeEntry<0>));
        const std::vector<float> inL = Ramp(c.total, 0.0f), inR = Ramp(c.total, 1.0f);
        std::vector<float> outL, outR;
        ASSERT_TRUE(host.RenderStereo(inL, inR, outL, outR, c.block, {}));
        EXPECT_EQ(g_fakes[0].blockSizes, c.sizes) << c.total << " in blocks of " << c.block;
        EXPECT_FALSE(g_fakes[0].sharedBuffers);
        ASSERT_EQ(outL.size(), c.total);
        ASSERT_EQ(outR.size(), c.total);
        for (size_t i = 0; i < c.total; ++i)
        {
            // Exact comparison holds because halving and negating a float are exact.
            ASSERT_EQ(outL[i], 0.5f * inL[i]) << i;
            ASSERT_EQ(outR[i], -inR[i]) << i;
        }
    }
}

TEST(VstHost, RenderRefusesWhatItCannotProcess)
{
    CVstHost host;
    std::vector<float> outL, outR;
    EXPECT_FALSE(host.RenderStereo({0.0f}, {0.0f}, outL, outR, 512, {}));  // no effect
    ASSERT_TRUE(host.Attach(FakeEntry<0>));
    // Channels of unequal length, then a block size of 0, are both refused.
    EXPECT_FALSE(host.RenderStereo({0.0f, 1.0f}, {0.0f}, outL, outR, 512, {}));
    EXPECT_FALSE(host.RenderStereo({0.0f}, {0.0f}, outL, outR, 0, {}));

    std::string error;
    EXPECT_FALSE(host.Attach(NoMagicEntry, &error));
    // The failed attach reports the magic check and leaves the host without an effect.
    EXPECT_NE(error.find("magic"), std::string::npos);
    EXPECT_EQ(host.Effect(), nullptr);
}

TEST(VstHost, EventsArriveBeforeTheBlockHoldingThem)
{
    CVstHost host;
    ASSERT_TRUE(host.Attach(FakeEntry<0>));
    // Unsorted on purpose; 1000 lies past the end of the signal and -1 before its start.
    const std::vector<CScheduledEvent> events = {
        {999, CVstHost::MakeControlChange(0, 7, 99, 0)},  {0, CVstHost::MakeControlChange(0, 1, 10, 0)},
        {512, CVstHost::MakeControlChange(15, 2, 20, 0)}, {511, CVstHost::MakeControlChange(0, 3, 30, 0)},
        {1000, CVstHost::MakeControlChange(0, 4, 40, 0)}, {-1, CVstHost::MakeControlChange(0, 5, 50, 0)}};
    const std::vector<float> in(1000, 0.0f);
    std::vector<float> outL, outR;
    // Events are sorted by time: 512 lands in block 1 at delta 0, 999 in block 1 at delta 999 -
    // 512 = 487, channel 15 gives status 0xB0 | 15 = 0xBF, and the events at 1000 and -1 are
    // dropped, leaving four.
    ASSERT_TRUE(host.RenderStereo(in, in, outL, outR, 512, events));

    const CFakeEffect& fake = g_fakes[0];
    EXPECT_EQ(fake.log, (std::vector<std::string>{"events", "process", "events", "process"}));
    ASSERT_EQ(fake.received.size(), 4u);
    const struct
    {
        size_t block;
        int delta;
        unsigned status, controller, value;
    } expected[] = {{0, 0, 0xB0, 1, 10}, {0, 511, 0xB0, 3, 30}, {1, 0, 0xBF, 2, 20}, {1, 487, 0xB0, 7, 99}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(fake.received[i].block, expected[i].block) << i;
        EXPECT_EQ(fake.received[i].delta, expected[i].delta) << i;
        EXPECT_EQ(fake.received[i].status, expected[i].status) << i;
        EXPECT_EQ(fake.received[i].data1, expected[i].controller) << i;
        EXPECT_EQ(fake.received[i].data2, expected[i].value) << i;
    }
}

TEST(VstHost, RecordsAndAnswersCallbacks)
{
    CVstHost host;
    // Set before attaching; the callback answers these values later.
    host.SetSampleRate(44100);
    host.SetBlockSize(256);
    ASSERT_TRUE(host.Attach(FakeEntry<0>));

    // The calls made during creation reached this host although the effect was not yet known.
    std::vector<CHostCall> calls = host.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, audioMasterVersion);
    EXPECT_EQ(calls[1].opcode, audioMasterCanDo);
    EXPECT_EQ(calls[1].text, "sendVstTimeInfo");

    // Only the three edit callbacks made by effOpen remain after clearing.
    host.ClearCalls();
    host.Open();
    calls = host.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].opcode, audioMasterBeginEdit);
    EXPECT_EQ(calls[1].opcode, audioMasterAutomate);
    EXPECT_EQ(calls[1].index, 3);
    EXPECT_EQ(calls[1].opt, 0.25f);
    EXPECT_EQ(calls[2].opcode, audioMasterEndEdit);
    EXPECT_EQ(host.CountCalls(audioMasterAutomate), 1u);

    AEffect* effect = host.Effect();
    const audioMasterCallback master = g_fakes[0].master;
    // Calls the host callback directly, as the effect would.
    auto ask = [&](VstInt32 opcode, void* ptr = nullptr) { return master(effect, opcode, 0, 0, ptr, 0); };
    auto canDo = [&](const char* text) { return ask(audioMasterCanDo, const_cast<char*>(text)); };
    EXPECT_EQ(ask(audioMasterVersion), 2400);
    EXPECT_EQ(ask(audioMasterGetSampleRate), 44100);
    EXPECT_EQ(ask(audioMasterGetBlockSize), 256);
    EXPECT_EQ(ask(audioMasterWantMidi), 1);
    EXPECT_EQ(ask(audioMasterAutomate), 0);
    EXPECT_EQ(ask(audioMasterUpdateDisplay), 1);
    EXPECT_EQ(ask(audioMasterGetCurrentProcessLevel), 0);
    EXPECT_EQ(ask(audioMasterIOChanged), 0);
    char vendor[64];
    // Prefilled with 'x' so that the string comparison also proves the host wrote a terminating
    // zero.
    std::memset(vendor, 'x', sizeof(vendor));
    ask(audioMasterGetVendorString, vendor);
    EXPECT_STREQ(vendor, "Vexmoor Test Host");

    for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                            "receiveVstMidiEvent"})
        EXPECT_EQ(canDo(yes), 1) << yes;
    // Whole strings only: the empty string and a longer name starting with a supported one both
    // answer 0.
    for (const char* no : {"sizeWindow", "offline", "", "sendVstEventsX"})
        EXPECT_EQ(canDo(no), 0) << no;
    // The switch turns sizeWindow on, and the query is still recorded with its text.
    host.SetCanSizeWindow(true);
    EXPECT_EQ(canDo("sizeWindow"), 1);
    EXPECT_EQ(host.Calls().back().text, "sizeWindow");
}

TEST(VstHost, TimeInfoIsAStoredCopyUntilCleared)
{
    CVstHost host;
    ASSERT_TRUE(host.Attach(FakeEntry<0>));
    auto getTime = [&] {
        return reinterpret_cast<const VstTimeInfo*>(
            g_fakes[0].master(host.Effect(), audioMasterGetTime, 0, kVstTempoValid | kVstTransportPlaying, nullptr, 0));
    };
    // Before any time info is set, the answer is null.
    EXPECT_EQ(getTime(), nullptr);

    VstTimeInfo info{};
    info.samplePos = 4800;
    info.tempo = 97.5;
    info.flags = kVstTempoValid | kVstTransportPlaying;
    host.SetTimeInfo(&info);
    // The host keeps its own copy, so this edit must not show in the answer.
    info.tempo = 1;  // the host answers what it was given, not the caller's later edits
    const VstTimeInfo* answer = getTime();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->samplePos, 4800);
    EXPECT_EQ(answer->tempo, 97.5);
    EXPECT_EQ(answer->flags, kVstTempoValid | kVstTransportPlaying);

    host.SetTimeInfo(nullptr);
    EXPECT_EQ(getTime(), nullptr);
    // All three queries are recorded, the ones answered null included.
    EXPECT_EQ(host.CountCalls(audioMasterGetTime), 3u);
}

TEST(VstHost, EachHostHearsOnlyItsOwnEffect)
{
    CVstHost first, second;
    ASSERT_TRUE(first.Attach(FakeEntry<0>));
    ASSERT_TRUE(second.Attach(FakeEntry<1>));
    first.ClearCalls();
    second.ClearCalls();
    // Callbacks are routed by effect, so the second host's open is recorded only there.
    second.Open();
    EXPECT_EQ(first.Calls().size(), 0u);
    EXPECT_EQ(second.Calls().size(), 3u);

    // Close sends effClose only to this host's own effect and forgets it.
    first.Close();
    EXPECT_TRUE(g_fakes[0].closed);
    EXPECT_FALSE(g_fakes[1].closed);
    EXPECT_EQ(first.Effect(), nullptr);
    // A closed effect's late call reaches no host and gets the neutral answers.
    EXPECT_EQ(g_fakes[0].master(&g_fakes[0].effect, audioMasterWantMidi, 0, 1, nullptr, 0), 0);
    EXPECT_EQ(g_fakes[0].master(&g_fakes[0].effect, audioMasterVersion, 0, 0, nullptr, 0), 2400);
    EXPECT_EQ(first.Calls().size(), 0u);
}

TEST(VstHost, ChunksAndParameterNamesPassThrough)
{
    CVstHost host;
    ASSERT_TRUE(host.Attach(FakeEntry<0>));
    std::vector<uint8_t> data;
    // Passing true reaches the effect as index 1; the result is the byte count, copied into data.
    EXPECT_EQ(host.GetChunk(data, true), 5);
    EXPECT_EQ(g_fakes[0].chunkIndex, 1);
    EXPECT_EQ(data, g_fakes[0].chunk);

    const std::vector<uint8_t> sent{9, 8, 7};
    host.SetChunk(sent);
    EXPECT_EQ(g_fakes[0].setChunk, sent);
    // SetChunk sends index 0.
    EXPECT_EQ(g_fakes[0].setChunkIndex, 0);

    EXPECT_EQ(host.FindParameter("Mix"), 1);
    EXPECT_EQ(host.FindParameter("Gain"), 0);
    // Names must match whole; a prefix gives -1.
    EXPECT_EQ(host.FindParameter("Gai"), -1);
}

}  // namespace
