// The VST binding driven through its AEffect record: sub-blocks, MIDI timing, time information,
// host parameter calls and what the host hears back.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/RecordingEffect.h"
#include "tests/support/TestProduct.h"
#include "tools/vsthost/VstHost.h"

namespace {

// The fixture attaches the recording effect in-process through RecordingPluginMain, then reads
// back what the effect logged and which callbacks it made to the host.
class BindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is copied into the global before Attach, so it is already set while the plug-in
        // main runs. BindingWithEditorTest sets withEditor in its constructor, which runs before
        // SetUp.
        g_recordingWithEditor = withEditor;
        ASSERT_TRUE(host.Attach(RecordingPluginMain));
        effect = g_recordingEffect;
        host.SetSampleRate(44100.f);
        host.SetBlockSize(512);
        host.Resume();
        // Setup events and host calls are cleared after Resume, so every count in a test starts
        // from zero.
        effect->events.clear();
        host.ClearCalls();
    }

    void ProcessBlock(int n)
    {
        // The inputs hold constant, non-zero values of opposite sign. The outputs start at zero.
        std::vector<float> inL(n, 0.25f), inR(n, -0.25f), outL(n), outR(n);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        host.Process(in, out, n);
    }

    void SendCC(int controller, int value, int delta, int channel = 0)
    {
        // The delta is the sample offset of the change within the next processed block.
        host.SendEvents({CVstHost::MakeControlChange(channel, controller, value, delta)});
    }

    // Each name comparison adds a bool, which counts as 0 or 1.
    int CountEvents(const std::string& what) const
    {
        int count = 0;
        for (const auto& e : effect->events)
            count += e.what == what;
        return count;
    }

    bool withEditor = false;
    CScopedTestProduct product{kProductComp};
    CVstHost host;
    CRecordingEffect* effect = nullptr;
};

// A block of 40 is split into 16 + 16 + 8. Blocks of 16 and then 3 each give their own sub-block,
// so lengths are never joined across host blocks.
TEST_F(BindingTest, BlocksRunInSixteenSampleSubBlocks)
{
    ProcessBlock(40);
    EXPECT_EQ(effect->preProcessLengths, (std::vector<int>{16, 16, 8}));
    effect->preProcessLengths.clear();
    ProcessBlock(16);
    ProcessBlock(3);
    EXPECT_EQ(effect->preProcessLengths, (std::vector<int>{16, 3}));
}

TEST_F(BindingTest, ControlChangesApplyBeforeTheSubBlockThatHoldsThem)
{
    // Sub-blocks are 16 samples, so in a 64-sample block delta 20 falls in sub-block 20/16 = 1. A
    // 40-sample block splits 16, 16, 8, so delta 37 lands in the 8-sample tail, index 2. A delta
    // of 64 or 100 in a block of 64 or 40 is taken by that block's last sub-block, index 3 or 2.
    // The later block never gets it.
    struct Case
    {
        std::vector<int> blocks;
        int delta;
        int expectedSubBlock;  // counted from the first sub-block of the first block
    };
    const Case cases[] = {
        {{64}, 0, 0},
        {{64}, 15, 0},
        {{64}, 16, 1},
        {{64}, 20, 1},
        {{40}, 37, 2},       // the shorter tail takes its events too
        {{64, 128}, 64, 3},       // at or past the end: taken by the last sub-block of its block
        {{40, 128}, 100, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.delta);
        // The effect's sub-block counter is reset so each case counts from the first sub-block of
        // its own blocks.
        effect->subBlock = 0;
        effect->ccSubBlocks.clear();
        SendCC(7, 64, c.delta);
        for (int n : c.blocks)
            ProcessBlock(n);
        ASSERT_EQ(effect->ccSubBlocks.size(), 1u);
        EXPECT_EQ(effect->ccSubBlocks[0], c.expectedSubBlock);
    }
}

TEST_F(BindingTest, EventsKeepTheirOrderBehindALateOne)
{
    // Delta 100 lies past the 64-sample block, so the event goes to sub-block 3. The event at
    // delta 5 would fit sub-block 0, but it stays queued behind the late one. Both arrive in
    // sub-block 3 in the order they were sent.
    host.SendEvents({CVstHost::MakeControlChange(0, 1, 10, 100), CVstHost::MakeControlChange(0, 2, 10, 5)});
    ProcessBlock(64);
    EXPECT_EQ(effect->ccSubBlocks, (std::vector<int>{3, 3}));
    std::vector<float> controllers;
    for (const auto& e : effect->events)
        if (e.what == "OnMidiCC")
            controllers.push_back(e.a);
    EXPECT_EQ(controllers, (std::vector<float>{1.f, 2.f}));
}

TEST_F(BindingTest, OnlyControlChangesOnAnyChannelAreQueued)
{
    // Overwriting the status byte turns the control-change message into a note-on (0x90) and a
    // pitch bend (0xE0). Only the channel-15 control change should reach the effect.
    VstMidiEvent noteOn = CVstHost::MakeControlChange(0, 60, 100, 0);
    noteOn.midiData[0] = (char)0x90;
    VstMidiEvent pitchBend = CVstHost::MakeControlChange(0, 0, 64, 0);
    pitchBend.midiData[0] = (char)0xE0;
    host.SendEvents({noteOn, pitchBend, CVstHost::MakeControlChange(15, 11, 127, 0)});
    ProcessBlock(16);
    ASSERT_EQ(CountEvents("OnMidiCC"), 1);
    const auto& cc = effect->events.back();
    EXPECT_EQ(cc.a, 11.f);
    // The value 127 reaches the effect as 1.
    EXPECT_FLOAT_EQ(cc.b, 1.f);
}

TEST_F(BindingTest, ResumeDropsQueuedEvents)
{
    // Delta 100 fits inside the 128-sample block. Its absence therefore shows that Resume dropped
    // the queued change, not that it arrived late. The one audioMasterWantMidi call comes from
    // this Resume, since SetUp cleared the earlier calls.
    SendCC(7, 64, 100);
    host.Resume();
    ProcessBlock(128);
    EXPECT_EQ(CountEvents("OnMidiCC"), 0);
    EXPECT_EQ(CountEvents("Reset"), 1);
    EXPECT_EQ(host.CountCalls(audioMasterWantMidi), 1u);
}

TEST_F(BindingTest, ProcessingCopiesInputAndToleratesSharedOrEmptyBuffers)
{
    // 37 samples give two full sub-blocks and a 5-sample tail.
    std::vector<float> l(37), r(37);
    for (int i = 0; i < 37; ++i)
        l[i] = std::sin(0.1f * i), r[i] = -l[i];
    const auto l0 = l, r0 = r;
    float* io[2] = {l.data(), r.data()};
    // With the same pointers for input and output, the output must still equal the input exactly.
    host.Process(io, io, 37);  // in place, as many hosts do
    EXPECT_EQ(l, l0);
    EXPECT_EQ(r, r0);

    std::vector<float> outL(8, 9.f), outR(8, 9.f);
    float* out[2] = {outL.data(), outR.data()};
    effect->preProcessLengths.clear();
    // A length of zero, a negative length and a null input array must reach no effect call and
    // must leave the output's 9s in place.
    host.Process(io, out, 0);
    host.Process(io, out, -5);
    host.Process(nullptr, out, 8);
    EXPECT_TRUE(effect->preProcessLengths.empty());
    EXPECT_EQ(outL, std::vector<float>(8, 9.f));
}

TEST_F(BindingTest, TimeInformationReachesTheEffectOnChangeOnly)
{
    // Tempo is sent once across two blocks, because the second block brings no change.
    ProcessBlock(16);  // no time information: tempo 120, stopped, position 0
    ProcessBlock(16);
    EXPECT_EQ(CountEvents("SetHostTempo"), 1);
    EXPECT_EQ(effect->events.front().a, 120.f);
    EXPECT_EQ(CountEvents("OnTransportStart"), 0);
    EXPECT_EQ(CountEvents("SetHostSamplePos"), 0);

    VstTimeInfo info{};
    info.tempo = 98.5;
    info.samplePos = 4096;
    info.flags = kVstTempoValid | kVstTransportPlaying;
    host.SetTimeInfo(&info);
    effect->events.clear();
    ProcessBlock(16);
    ProcessBlock(16);
    // The first block gives start, tempo and position, in that order. The second block repeats the
    // same values and gives nothing.
    ASSERT_EQ(effect->events.size(), 3u);
    EXPECT_EQ(effect->events[0].what, "OnTransportStart");
    EXPECT_EQ(effect->events[1].what, "SetHostTempo");
    EXPECT_EQ(effect->events[1].a, 98.5f);
    EXPECT_EQ(effect->events[2].what, "SetHostSamplePos");
    EXPECT_EQ(effect->events[2].a, 4096.f);

    // With no tempo-valid flag the tempo falls back to 120. The playing flag is gone, so the
    // transport stops. The position is still 4096, so no new position is sent.
    info.flags = 0;  // tempo not valid: 120 again; stopped
    host.SetTimeInfo(&info);
    effect->events.clear();
    ProcessBlock(16);
    ASSERT_EQ(effect->events.size(), 2u);
    EXPECT_EQ(effect->events[0].what, "OnTransportStop");
    EXPECT_EQ(effect->events[1].a, 120.f);

    // Every audioMasterGetTime request must ask for tempo and transport flags through its value
    // argument.
    const auto getTime = host.Calls();
    ASSERT_FALSE(getTime.empty());
    for (const auto& call : getTime)
    {
        if (call.opcode == audioMasterGetTime)
        {
            EXPECT_EQ(call.value, kVstTempoValid | kVstTransportPlaying);
        }
    }
}

TEST_F(BindingTest, WrapperFormatRequestSetsTheFormatCode)
{
    // The code stays -1 until a request with the 'WrpV' selector arrives. A request with another
    // selector is answered 0 and changes nothing.
    EXPECT_EQ(effect->GetWrapperFormat(), -1);
    EXPECT_EQ(host.Dispatch(effVendorSpecific, VstFourCC('v', '2', 'a', '0'), 41), 0);
    EXPECT_EQ(effect->GetWrapperFormat(), -1);
    EXPECT_EQ(host.Dispatch(effVendorSpecific, VstFourCC('W', 'r', 'p', 'V'), kWrapperAAX), 0);
    EXPECT_EQ(effect->GetWrapperFormat(), 61);
}

// Turning withEditor on attaches the effect with g_recordingEditor, so tests can see which
// parameters the editor was told about.
class BindingWithEditorTest : public BindingTest
{
protected:
    BindingWithEditorTest() { withEditor = true; }
};

TEST_F(BindingWithEditorTest, HostParameterCallsStoreTellTheEffectTheClampedValueAndTheEditorWhichMoved)
{
    // Parameter 2 is linear over -20..20. A host value of 0.75 gives -20 + 0.75 × 40 = 10, and 1.5
    // is clamped to 1, giving 20. Indices 99 and -1 lie outside the parameters and are ignored, so
    // only two effect events and two editor records remain.
    effect->SetParameterInfo(2, kCurveLinear, "Input", -20, 20, 0, nullptr, 50, 1);
    effect->events.clear();
    g_recordingEditor->events.clear();

    host.SetParameter(2, 0.75f);
    EXPECT_FLOAT_EQ(effect->GetParameterUnscaled(2, false, false), 10.f);
    EXPECT_FLOAT_EQ(host.GetParameter(2), 0.75f);
    host.SetParameter(2, 1.5f);  // taken as 1
    EXPECT_FLOAT_EQ(effect->GetParameterInfo(2)->value, 20.f);
    EXPECT_FLOAT_EQ(host.GetParameter(2), 1.f);
    host.SetParameter(99, 0.5f);
    host.SetParameter(-1, 0.5f);

    ASSERT_EQ(effect->events.size(), 2u);
    EXPECT_FLOAT_EQ(effect->events[0].b, 0.75f);
    EXPECT_FLOAT_EQ(effect->events[1].b, 1.f);
    EXPECT_EQ(g_recordingEditor->events,
              (std::vector<std::string>{"RecordParameterChange 2", "RecordParameterChange 2"}));
}

TEST_F(BindingWithEditorTest, MappedControlChangeActsLikeAnAutomatedHostChange)
{
    // Parameter 5 is linear over 0..10 with MIDI learn armed. CC 7 at 127 learns the controller,
    // turns learn off (-1) and sets the value to 1, i.e. 10. It then reports to the host as a
    // begin, automate, end sequence on index 5.
    effect->SetParameterInfo(5, kCurveLinear, "Ratio", 0, 10, 0, nullptr, 50, 1);
    effect->ActivateMidiLearn(5, true);
    g_recordingEditor->events.clear();
    SendCC(7, 127, 0);
    ProcessBlock(16);

    EXPECT_EQ(effect->GetAssignedMidiCC(5), 7);
    EXPECT_EQ(effect->IsMidiLearnActive(), -1);
    EXPECT_FLOAT_EQ(effect->GetParameterUnscaled(5, false, false), 10.f);
    std::vector<VstInt32> traffic;
    for (const auto& call : host.Calls())
        if (call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate ||
            call.opcode == audioMasterEndEdit)
        {
            traffic.push_back(call.opcode);
            EXPECT_EQ(call.index, 5);
        }
    EXPECT_EQ(traffic, (std::vector<VstInt32>{audioMasterBeginEdit, audioMasterAutomate, audioMasterEndEdit}));
    EXPECT_EQ(g_recordingEditor->events.back(), "RecordStatusRequest 5");
}

TEST_F(BindingWithEditorTest, AControllerMappedOutsideTheParametersChangesNothing)
{
    // Controller 20's map entry is made to point outside the parameters. A change on it must then
    // set nothing, tell the editor nothing and send no automation to the host.
    effect->DamageMidiMap(20, 16);
    g_recordingEditor->events.clear();
    SendCC(20, 100, 0);
    ProcessBlock(16);
    EXPECT_EQ(CountEvents("OnSetParameter"), 0);
    EXPECT_TRUE(g_recordingEditor->events.empty());
    EXPECT_EQ(host.CountCalls(audioMasterBeginEdit) + host.CountCalls(audioMasterAutomate), 0u);
}

}  // namespace
