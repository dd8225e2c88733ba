// Host automation and mapped MIDI arriving on other threads while the GUI thread idles, opens and
// closes the editor. Under ThreadSanitizer (tools/gui-tsan.sh) any touch of the view tree or of
// unshared state off the GUI thread is a failure; in every build the editor ends up showing what
// the parameter model holds.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "FrameworkFixture.h"

using namespace VSTGUI;
using namespace guitest;

namespace {
class EditorThreads : public CFrameworkTest
{
};
}  // namespace

TEST_F(EditorThreads, AutomationAndMidiFromOtherThreadsWhileTheEditorIdlesOpensAndCloses)
{
    host.SetSampleRate(48000.f);
    host.SetBlockSize(64);
    host.Resume();
    effect->ActivateMidiLearn(kFwGain, true);
    effect->OnMidiCC(7, 0.5f);
    effect->ActivateMidiLearn(kFwMode, true);
    effect->OnMidiCC(8, 0.5f);

    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> in(64, 0.1f), out(64);
        float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {out.data(), out.data()};
        for (int block = 0; !stop.load(); ++block)
        {
            host.SendEvents({CVstHost::MakeControlChange(0, 7, block % 128, 3),
                             CVstHost::MakeControlChange(0, 8, (block * 7) % 128, 40)});
            host.Process(ins, outs, 64);
            effect->levels[block & 1].store((block % 100) / 50.f, std::memory_order_relaxed);
        }
    });
    std::thread automation([&] {
        for (int i = 0; !stop.load(); ++i)
        {
            host.SetParameter(i % kNumFwParameters, (i % 17) / 16.f);
            if (i % 64 == 0)
                std::this_thread::yield();
        }
    });
    for (int round = 0; round < 8; ++round)
    {
        ASSERT_EQ(host.Dispatch(effEditOpen), 1);
        for (int pass = 0; pass < 12; ++pass)
        {
            ticks += 20;
            host.Dispatch(effEditIdle);
        }
        host.Dispatch(effEditClose);
        host.Dispatch(effEditIdle);  // after close: nothing
    }
    stop = true;
    audio.join();
    automation.join();

    Open();
    for (int index = 0; index < kNumFwParameters; ++index)
        if (CControl* control = editor->GetControl(index))
        {
            EXPECT_FLOAT_EQ(control->getValue(), Scaled(index)) << index;
        }
    EXPECT_TRUE(editor->GetStatusBar()->getText() != nullptr);
    host.ClearCalls();
}
