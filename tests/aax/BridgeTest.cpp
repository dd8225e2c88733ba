// The real-time bridge: time record, bypass, MIDI packets, block size and rate changes, and
// the stems of the three components.
#include <cstring>

#include "AaxTestSupport.h"

namespace aaxtest {
namespace {

// Block length, in samples, for every test here.
constexpr int N = 32;

using Bridge = CFakeTest;

// Ramp: start + 0.01 i, so Ramp(1) runs 1.00, 1.01 up to 1.31. Each sample is distinct, so a moved
// or missing sample shows.
std::vector<float> Ramp(float start)
{
    std::vector<float> v(N);
    for (int i = 0; i < N; ++i)
        v[(size_t)i] = start + 0.01f * (float)i;
    return v;
}

TEST_F(Bridge, TimeRecordFromTheTransport)
{
    Register();
    auto instance = NewInstance();
    std::vector<float> in = Ramp(0), out0(N), out1(N);
    // Processes one block with the same ramp on both inputs and answers the last process the fake
    // recorded.
    auto block = [&](float rate, int64_t clock) {
        instance->Process({in.data(), in.data()}, {out0.data(), out1.data()}, N, rate, clock);
        return board->Processes().back();
    };

    // The expected flags differ by 0x2 for playing and 0x4 for looping, over a value shared by all
    // four cases.
    const struct
    {
        bool playing, looping;
        VstInt32 flags;
    } flagCases[] = {{false, false, 0x3700}, {true, false, 0x3702}, {false, true, 0x3704}, {true, true, 0x3706}};
    for (const auto& c : flagCases)
    {
        instance->transport.playing = c.playing;
        instance->transport.looping = c.looping;
        EXPECT_EQ(block(48000, 0).time.flags, c.flags);
    }

    aaxhost::CTransport& t = instance->transport;
    t.tempo = 97.5;
    t.numerator = 7;
    t.denominator = 8;
    // The ticks are read at 960000 per quarter note: tick 960000 gives ppqPos 1.0, loopStart
    // 480000 gives 0.5, and loopEnd 3 x 960000 + 240000 gives 3.25.
    t.tick = 960000;
    t.loopStart = 480000;
    t.loopEnd = 3 * 960000 + 240000;
    t.sample = 123456789012;
    // The rate and clock passed here come back as sampleRate 44100 and nanoSeconds 5e9.
    const CFakeProcess seen = block(44100, 5000000000);
    ASSERT_TRUE(seen.hasTime);
    const VstTimeInfo& time = seen.time;
    EXPECT_EQ(time.sampleRate, 44100.0);
    EXPECT_EQ(time.nanoSeconds, 5000000000.0);
    EXPECT_EQ(time.tempo, 97.5);
    EXPECT_EQ(time.timeSigNumerator, 7);
    EXPECT_EQ(time.timeSigDenominator, 8);
    EXPECT_EQ(time.ppqPos, 1.0);
    EXPECT_EQ(time.cycleStartPos, 0.5);
    EXPECT_EQ(time.cycleEndPos, 3.25);
    EXPECT_EQ(time.samplePos, 123456789012.0);
    EXPECT_EQ(time.barStartPos, 0.0);
    EXPECT_EQ(time.smpteOffset, 0);
    EXPECT_EQ(time.smpteFrameRate, 0);
    EXPECT_EQ(time.samplesToNextClock, 0);

    // Without a transport the block keeps the last block's transport fields.
    instance->transportGiven = false;
    // This tempo must not appear, since no transport is given. Rate and clock still come from the
    // call.
    t.tempo = 60;
    const CFakeProcess kept = block(48000, 7);
    EXPECT_EQ(kept.time.tempo, 97.5);
    EXPECT_EQ(kept.time.sampleRate, 48000.0);
    EXPECT_EQ(kept.time.nanoSeconds, 7.0);
}

// What reaches the outputs for each component, with the effect running (outputs: input + 1 and
// input + 3) and with the wrapper bypassing it (sentinels show untouched samples).
TEST_F(Bridge, StemsAndBypass)
{
    Register();
    const std::vector<float> left = Ramp(0.f), right = Ramp(1.f);
    const float SENTINEL = -777.f;
    const struct
    {
        AAX_CPropertyValue in, out;
        bool bypass;
        // Expected output per channel, as an offset from the left (L) or right (R) input.
        char source[2];
        float offset[2];
    } cases[] = {
        {AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, false, {'L'}, {2.f}},  // mean of +1 and +3
        {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, false, {'L', 'L'}, {1.f, 3.f}},
        {AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, false, {'L', 'R'}, {1.f, 3.f}},
        {AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, true, {'L'}, {0.f}},
        {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, true, {'L', 'L'}, {0.f, 0.f}},
        {AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, true, {'L', 'R'}, {0.f, 0.f}},
    };
    // For mono to mono, the effect writes input + 1 and input + 3, and their mean is input + 2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.in) + " to " + std::to_string(c.out) + (c.bypass ? " bypassed" : ""));
        auto instance = NewInstance(c.in, c.out);
        ASSERT_NE(instance, nullptr);
        instance->Set("MasterBypassID", c.bypass ? 1 : 0);
        std::vector<float> inL = left, inR = right;
        // Outputs are filled with the sentinel first, so any sample left unwritten fails the
        // comparison.
        std::vector<float> out[2] = {std::vector<float>(N, SENTINEL), std::vector<float>(N, SENTINEL)};
        // The number of output buffers follows the output stem; a stereo input adds the right
        // buffer.
        const int outputs = AAX_StemChannelCount(c.out);
        std::vector<float*> ins = {inL.data()};
        if (AAX_StemChannelCount(c.in) == 2)
            ins.push_back(inR.data());
        std::vector<float*> outs;
        for (int o = 0; o < outputs; ++o)
            outs.push_back(out[o].data());
        instance->Process(ins, outs, N, 48000);
        for (int o = 0; o < outputs; ++o)
            for (int i = 0; i < N; ++i)
            {
                const float source = c.source[o] == 'L' ? left[(size_t)i] : right[(size_t)i];
                // An exact compare holds because both sides add the same offset to the same ramp
                // value: left[5] + 3 is 0.05f + 3 on both sides.
                ASSERT_EQ(out[o][(size_t)i], source + c.offset[o]) << "output " << o << " sample " << i;
            }
        // The host's inputs are never written.
        EXPECT_EQ(inL, left);
        EXPECT_EQ(inR, right);
    }
}

// With the wrapper bypassing and a host that processes in place, the buffer stays as it is.
TEST_F(Bridge, BypassInPlace)
{
    Register();
    auto instance = NewInstance();
    instance->Set("MasterBypassID", 1);
    std::vector<float> l = Ramp(0.f), r = Ramp(1.f);
    // The same buffers serve as inputs and outputs.
    instance->Process({l.data(), r.data()}, {l.data(), r.data()}, N, 48000);
    EXPECT_EQ(l, Ramp(0.f));
    EXPECT_EQ(r, Ramp(1.f));
}

// An effect with one output: the mono output is that output, not a mean with a buffer the
// effect never writes.
TEST_F(Bridge, OneOutputEffect)
{
    // Set before Register, since the wrapper reads the configuration when it registers.
    board->config.numOutputs = 1;
    Register();
    auto instance = NewInstance(AAX_eStemFormat_Mono, AAX_eStemFormat_Mono);
    ASSERT_NE(instance, nullptr);
    std::vector<float> in = Ramp(0.f), out(N);
    // Two blocks, so a wrong output on a later block is caught, not just on the first.
    for (int b = 0; b < 2; ++b)
    {
        instance->Process({in.data()}, {out.data()}, N, 48000);
        for (int i = 0; i < N; ++i)
            ASSERT_EQ(out[(size_t)i], in[(size_t)i] + 1.f) << i;
    }
}

TEST_F(Bridge, MidiPacketsBecomeEvents)
{
    ForEachSwitch(&CFakeConfig::receivesEvents, [&](bool receives, CFreshInstance& instance) {
        // Drops what the board recorded while the instance was being made.
        board->Clear();

        const struct
        {
            uint32_t timestamp, length;
            unsigned char data[4];
            bool immediate;
        } packets[] = {{0, 3, {0x90, 60, 100, 0x55}, false},
                       {17, 3, {0xB1, 7, 127, 0x55}, true},
                       {31, 2, {0xC0, 5, 0x55, 0x55}, false},
                       {5, 9, {0xF8, 1, 2, 3}, false}};  // longer than four: four bytes go
        // The two-byte packet fills its last two bytes with 0x55. These must arrive as 0, not
        // copied.
        for (const auto& p : packets)
        {
            AAX_CMidiPacket packet;
            packet.mTimestamp = p.timestamp;
            packet.mLength = p.length;
            std::memcpy(packet.mData, p.data, 4);
            packet.mIsImmediate = p.immediate;
            instance->midiIn.packets.push_back(packet);
        }
        // Also while the wrapper bypasses.
        std::vector<float> in(N), out0(N), out1(N);
        // The same packets are queued for both blocks, one normal and one bypassed, so events must
        // arrive in both.
        instance->Process({in.data(), in.data()}, {out0.data(), out1.data()}, N, 48000);
        instance->Set("MasterBypassID", 1);
        instance->Process({in.data(), in.data()}, {out0.data(), out1.data()}, N, 48000);

        const auto calls = board->CallsOf(effProcessEvents);
        if (!receives)
        {
            EXPECT_TRUE(calls.empty());
            return;
        }
        // 4 packets x 2 blocks, each packet in its own effProcessEvents call, so call k carries
        // packet k % 4.
        ASSERT_EQ(calls.size(), 8u);
        for (size_t k = 0; k < calls.size(); ++k)
        {
            const auto& p = packets[k % 4];
            EXPECT_EQ(calls[k].numEvents, 1);
            EXPECT_EQ(calls[k].reserved, 0);
            EXPECT_EQ(calls[k].secondEvent, 0);
            VstMidiEvent event;
            ASSERT_EQ(calls[k].bytes.size(), sizeof(event));
            std::memcpy(&event, calls[k].bytes.data(), sizeof(event));
            EXPECT_EQ(event.type, kVstMidiType);
            EXPECT_EQ(event.byteSize, 32);
            EXPECT_EQ(event.deltaFrames, (VstInt32)p.timestamp);
            EXPECT_EQ(event.flags, p.immediate ? kVstMidiEventIsRealtime : 0);
            EXPECT_EQ(event.noteLength, 0);
            EXPECT_EQ(event.noteOffset, 0);
            for (uint32_t b = 0; b < 4; ++b)
                EXPECT_EQ((unsigned char)event.midiData[b], b < p.length ? p.data[b] : 0) << "byte " << b;
            EXPECT_EQ(event.detune, 0);
            EXPECT_EQ(event.noteOffVelocity, 0);
            EXPECT_EQ(event.reserved1, 0);
            EXPECT_EQ(event.reserved2, 0);
        }
    });
}

// A longer block or a new rate is told (suspend, request, resume) before the block's events are
// delivered, so the resume does not clear them; shorter blocks change nothing.
TEST_F(Bridge, BlockSizeAndRateChanges)
{
    // With events on, every block ends with effProcessEvents. Any request in a block must come
    // before it.
    board->config.receivesEvents = true;
    Register();
    auto instance = NewInstance();
    board->Clear();
    AAX_CMidiPacket packet;
    packet.mLength = 3;
    packet.mData[0] = 0xB0;
    instance->midiIn.packets = {packet};

    const struct
    {
        int frames;
        float rate;
        // 1024 and 256 need no request and 2048 does, so the size known from creation is at least
        // 1024 and below 2048. Once 2048 has been told, the 2048 block at 48000 asks only for the
        // new rate.
        std::vector<VstInt32> before;  // requests ahead of the block's events
    } blocks[] = {
        {512, 44100, {effMainsChanged, effSetSampleRate, effMainsChanged}},
        {1024, 44100, {}},
        {256, 44100, {}},
        {2048, 44100, {effMainsChanged, effSetBlockSize, effMainsChanged}},
        {2048, 48000, {effMainsChanged, effSetSampleRate, effMainsChanged}},
        {2048, 48000, {}},
    };
    std::vector<float> in(2048), out0(2048), out1(2048);
    for (const auto& b : blocks)
    {
        SCOPED_TRACE(std::to_string(b.frames) + " at " + std::to_string(b.rate));
        board->Clear();
        instance->Process({in.data(), in.data()}, {out0.data(), out1.data()}, b.frames, b.rate);
        std::vector<VstInt32> opcodes = board->Opcodes();
        std::vector<VstInt32> expected = b.before;
        expected.push_back(effProcessEvents);
        EXPECT_EQ(opcodes, expected);
        const auto calls = board->Calls();
        if (!b.before.empty())
        {
            // calls[0] with value 0 suspends and calls[2] with value 1 resumes. The middle call
            // carries the size in value or the rate in opt.
            EXPECT_EQ(calls[0].value, 0);
            EXPECT_EQ(calls[2].value, 1);
            if (b.before[1] == effSetBlockSize)
                EXPECT_EQ(calls[1].value, b.frames);
            else
                EXPECT_EQ(calls[1].opt, b.rate);
        }
        // The effect is given the block's own frame count, even when it is shorter than the size
        // it was told.
        EXPECT_EQ(board->Processes().back().frames, b.frames);
    }

    // A second instance whose first block is 2048 tells its own effect 2048.
    auto second = NewInstance();
    // Clear first, so only requests made for the second instance are counted.
    board->Clear();
    second->Process({in.data(), in.data()}, {out0.data(), out1.data()}, 2048, 48000);
    const auto sizes = board->CallsOf(effSetBlockSize);
    // Only one block-size request is made, for the second instance's own effect, with 2048.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].value, 2048);
}

}  // namespace
}  // namespace aaxtest
