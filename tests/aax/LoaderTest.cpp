// The loader and the host callback: how an effect bundle is opened, entered and told it runs
// under AAX, what happens when that fails, and what the wrapper answers as the effect's host.
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <thread>

#include "AaxTestSupport.h"
#include "Platform/os/BundleLoader.h"
#include "tests/support/ReturnsAtOnce.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempFolder.h"

namespace aaxtest {
namespace {

std::string LoadAlert(const std::string& path)
{
    return "Plugin load error: The Plug-In [" + path +
           "] can not be loaded. Please check the Plug-In installed correctly and try to load it again\n";
}

TEST(Loader, FailuresShowOneAlertAndDescribeNothing)
{
    CFakeBoard* board = OpenFakeBoard();
    ASSERT_NE(board, nullptr);
    CNoDisplay noDisplay;
    const struct
    {
        const char* wrapper;
        std::string bundle;
        int entry;
    } cases[] = {
        {"AAX-Missing", FakeBundlePath("VX-Missing"), kFakeEntryNormal},
        {"AAX-NoEntry", FakeBundlePath("VX-NoEntry"), kFakeEntryNormal},
        {"AAX-Fake", FakeBundlePath("VX-Fake"), kFakeEntryNull},
        {"AAX-Fake", FakeBundlePath("VX-Fake"), kFakeEntryThrow},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.wrapper) + " entry " + std::to_string(c.entry));
        board->config.entry = c.entry;
        aaxhost::CHost host;
        std::string error;
        ASSERT_TRUE(host.Load(WrapperPath(c.wrapper), &error)) << error;
        {
            CCapturedStderr captured;
            EXPECT_EQ(host.Register(), AAX_ERROR_NULL_OBJECT);
            EXPECT_EQ(captured.Text(), LoadAlert(c.bundle));
        }
        EXPECT_TRUE(host.collection.effects.empty());
        EXPECT_EQ(host.collection.descriptorsMade, 0);
        EXPECT_TRUE(host.collection.manufacturerNames.empty());
        EXPECT_EQ(host.CanUnloadNow(), 0);
    }
    board->config = CFakeConfig();
}

// A FIFO at the effect bundle's path, or a link to one, is no bundle: opening it would wait for
// a writer and hang the host. Either is a missing bundle: the load alert, nothing described.
TEST(Loader, WhatIsNoRegularFileIsAMissingBundle)
{
    CNoDisplay noDisplay;
    for (bool throughLink : {false, true})
    {
        SCOPED_TRACE(throughLink ? "a link to a FIFO" : "a FIFO");
        CTempFolder root;
        CScopedEnv data("XDG_DATA_HOME", root.Path().c_str());
        const std::string bundle = root.Path() + "/Tesselforge/VX-Rack/Plug-In/VX-Rack.bundle";
        const std::string binary = os::BundleBinaryPath(bundle);
        std::filesystem::create_directories(std::filesystem::path(binary).parent_path());
        const std::string fifo = throughLink ? root.Path() + "/fifo" : binary;
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        if (throughLink)
            std::filesystem::create_symlink(fifo, binary);

        aaxhost::CHost host;
        ASSERT_TRUE(host.Load(std::string(VX_BUNDLE_DIR) + "/VX-Rack-AAX.aaxplugin"));
        CCapturedStderr captured;
        AAX_Result registered = AAX_SUCCESS;
        EXPECT_TRUE(ReturnsAtOnce([&] { registered = host.Register(); }, fifo));
        EXPECT_EQ(registered, AAX_ERROR_NULL_OBJECT);
        EXPECT_EQ(captured.Text(), LoadAlert(bundle));
        EXPECT_TRUE(host.collection.effects.empty());
    }
}

TEST(Loader, AnInstanceWithoutItsEffectFailsToInitialise)
{
    CNoDisplay noDisplay;
    // The wrapper describes nothing, so the factory is taken from a build whose effect loads,
    // and the instance is made while the bundle behind it refuses.
    CFakeBoard* board = OpenFakeBoard();
    ASSERT_NE(board, nullptr);
    board->config = CFakeConfig();
    aaxhost::CHost host;
    ASSERT_TRUE(host.Load(WrapperPath("AAX-Fake")));
    ASSERT_EQ(host.Register(), AAX_SUCCESS);
    board->config.entry = kFakeEntryNull;
    auto instance = host.NewInstance();
    ASSERT_NE(instance, nullptr);
    CCapturedStderr captured;
    ASSERT_TRUE(instance->Create());
    EXPECT_EQ(captured.Text(), LoadAlert(FakeBundlePath("VX-Fake")));
    EXPECT_EQ(instance->Initialize(), AAX_ERROR_NULL_OBJECT);
    EXPECT_TRUE(instance->ParameterIDs().empty());
    board->config = CFakeConfig();
}

using LoaderFake = CFakeTest;

// The effect sees its entry (entered as "main_macho" when both names exist), 'WrpV' 61, the
// stereo arrangement; then from its instance effOpen and the rest; last effClose.
TEST_F(LoaderFake, EntryOrderAndHandshake)
{
    Register();
    ASSERT_EQ(board->entries.size(), 1u);
    EXPECT_EQ(board->entries[0].entry, "main_macho");
    EXPECT_EQ(board->LiveEffects(), 0u);  // the description's own effect is closed again

    auto instance = NewInstance();
    instance.reset();
    ASSERT_EQ(board->entries.size(), 2u);
    EXPECT_EQ(board->entries[1].entry, "main_macho");

    // Both effects' logs, one after the other: each starts with the handshake and ends closed.
    const std::vector<CFakeCall> calls = board->Calls();
    std::vector<size_t> starts;
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].opcode == effVendorSpecific && calls[i].index == VstFourCC('W', 'r', 'p', 'V'))
            starts.push_back(i);
    ASSERT_EQ(starts.size(), 2u);
    for (size_t s : starts)
    {
        EXPECT_EQ(calls[s].value, 61);
        EXPECT_EQ(calls[s].ptr, 0);
        ASSERT_LT(s + 1, calls.size());
        const CFakeCall& arrangement = calls[s + 1];
        EXPECT_EQ(arrangement.opcode, effSetSpeakerArrangement);
        EXPECT_EQ(arrangement.index, 0);
        for (const VstSpeakerArrangement& a : arrangement.arrangements)
        {
            EXPECT_EQ(a.type, kSpeakerArrStereo);
            EXPECT_EQ(a.numChannels, 2);
            const VstSpeakerProperties zero{};
            for (const VstSpeakerProperties& speaker : a.speakers)
                EXPECT_EQ(std::memcmp(&speaker, &zero, sizeof(zero)), 0);
        }
    }
    // The instance's effect: effOpen comes after the handshake, effClose last.
    const std::vector<CFakeCall> own(calls.begin() + (long)starts[1], calls.end());
    ASSERT_GE(own.size(), 4u);
    EXPECT_EQ(own[2].opcode, effCanDo);
    EXPECT_EQ(own.back().opcode, effClose);
    EXPECT_EQ(std::count_if(own.begin(), own.end(), [](const CFakeCall& c) { return c.opcode == effOpen; }), 1);
    EXPECT_EQ(calls[starts[1] - 1].opcode, effClose);  // the description's effect closed first
}

TEST_F(LoaderFake, HostCallbackAnswers)
{
    Register();
    // During the entry, before any owner link.
    const CFakeEntryAnswers& entry = board->entries.at(0);
    EXPECT_EQ(entry.version, 2048);
    EXPECT_EQ(std::memcmp(entry.vendor, "ROV2OVI\0", 8), 0);
    for (size_t i = 8; i < sizeof(entry.vendor); ++i)
        EXPECT_EQ(entry.vendor[i], '#') << "byte " << i;
    EXPECT_EQ(entry.canDoSendEvents, 1);
    EXPECT_EQ(entry.canDoOffline, 0);
    EXPECT_EQ(entry.time, 0);

    board->config.initialDelay = 77;
    auto instance = NewInstance();
    AEffect* effect = Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->user, static_cast<void*>(instance->Parameters()));

    const char* yes[] = {"sendVstEvents",       "sendVstMidiEvent", "sendVstTimeInfo",        "receiveVstEvents",
                         "receiveVstMidiEvent", "acceptIOChanges",  "reportConnectionChanges"};
    for (const char* text : yes)
        EXPECT_EQ(board->CallHost(effect, audioMasterCanDo, 0, 0, const_cast<char*>(text)), 1) << text;
    for (const char* text : {"offline", "sizeWindow", "", "sendVstEvents "})
        EXPECT_EQ(board->CallHost(effect, audioMasterCanDo, 0, 0, const_cast<char*>(text)), 0) << text;
    EXPECT_EQ(board->CallHost(effect, audioMasterVersion), 2048);
    EXPECT_EQ(board->CallHost(effect, audioMasterWantMidi, 0, 1), 0);
    EXPECT_EQ(board->CallHost(effect, audioMasterGetCurrentProcessLevel), 0);
    EXPECT_EQ(board->CallHost(effect, audioMasterUpdateDisplay), 0);
    EXPECT_EQ(board->CallHost(effect, audioMasterIdle), 0);
    EXPECT_NE(board->CallHost(effect, audioMasterGetTime), 0);

    // The latency: told at initialisation and again when the effect reports an I/O change.
    EXPECT_EQ(instance->controller.latencies, std::vector<int32_t>{77});
    effect->initialDelay = 12;
    EXPECT_EQ(board->CallHost(effect, audioMasterIOChanged), 0);
    EXPECT_EQ(instance->controller.latencies, (std::vector<int32_t>{77, 12}));

    // Automation of an index outside the effect's parameters goes nowhere.
    instance->automation.ClearEvents();
    for (VstInt32 index : {-1, effect->numParams, 1000})
    {
        board->CallHost(effect, audioMasterAutomate, index, 0, nullptr, 0.5f);
        board->CallHost(effect, audioMasterBeginEdit, index);
        board->CallHost(effect, audioMasterEndEdit, index);
    }
    EXPECT_TRUE(instance->automation.Events().empty());

    board->CallHost(effect, audioMasterBeginEdit, 2);
    board->CallHost(effect, audioMasterAutomate, 2, 0, nullptr, 0.75f);
    board->CallHost(effect, audioMasterEndEdit, 2);
    const auto events = instance->automation.Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, aaxhost::CAutomationEvent::kTouch);
    EXPECT_EQ(events[1].kind, aaxhost::CAutomationEvent::kSet);
    EXPECT_EQ(events[1].value, 0.75);
    EXPECT_EQ(events[2].kind, aaxhost::CAutomationEvent::kRelease);
    for (const auto& e : events)
        EXPECT_EQ(e.id, "ctl2");
    // The host set the value back, and the effect with it.
    EXPECT_EQ(instance->Value("ctl2"), 0.75);
    EXPECT_EQ(board->Sets().back().index, 2);
    EXPECT_EQ(board->Sets().back().value, 0.75f);
}

// A report that arrives while another thread routes one of the same instance is dropped; a
// report made from inside the routing, on the routing thread, goes through.
TEST_F(LoaderFake, RoutingUnderTheTryLock)
{
    board->config.reportFromSetParameter = 3;
    board->config.trigger = 0;
    Register();
    auto instance = NewInstance();
    AEffect* effect = Effect();
    instance->automation.ClearEvents();

    std::mutex mutex;
    std::condition_variable changed;
    bool routing = false, otherDone = false;
    instance->automation.onPost = [&](const aaxhost::CAutomationEvent& event) {
        if (event.id != "ctl0")
            return;
        std::unique_lock<std::mutex> lock(mutex);
        routing = true;
        changed.notify_all();
        changed.wait(lock, [&] { return otherDone; });
    };

    std::thread first([&] { board->CallHost(effect, audioMasterAutomate, 0, 0, nullptr, 0.5f); });
    std::thread second([&] {
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return routing; });
        }
        board->CallHost(effect, audioMasterAutomate, 1, 0, nullptr, 0.25f);
        board->CallHost(effect, audioMasterBeginEdit, 1);
        std::lock_guard<std::mutex> lock(mutex);
        otherDone = true;
        changed.notify_all();
    });
    first.join();
    second.join();
    instance->automation.onPost = nullptr;

    std::vector<std::string> ids;
    for (const auto& e : instance->automation.Events())
        ids.push_back(e.id);
    // ctl3 came from inside ctl0's routing (the effect reported it from setParameter).
    EXPECT_EQ(ids, (std::vector<std::string>{"ctl0", "ctl3"}));
    EXPECT_EQ(instance->Value("ctl3"), 0.5);

    // With the lock free again, the other thread's report goes through.
    std::thread again([&] { board->CallHost(effect, audioMasterAutomate, 1, 0, nullptr, 0.25f); });
    again.join();
    EXPECT_EQ(instance->automation.Events().back().id, "ctl1");
    EXPECT_EQ(instance->Value("ctl1"), 0.25);
}

// Reports from the audio thread (inside processing) and from an editor thread, while the host
// sets parameters and the bypass from a third (ThreadSanitizer watches this one): each report
// that goes through reaches the host whole, and the host's own last value stands.
TEST_F(LoaderFake, ReportsFromTheAudioAndEditorThreads)
{
    board->config.reportFromProcess = 1;
    Register();
    auto instance = NewInstance();
    AEffect* effect = Effect();
    instance->automation.ClearEvents();
    constexpr int ROUNDS = 300;

    std::thread audio([&] {
        std::vector<float> in(64, 0.25f), out0(64), out1(64);
        for (int b = 0; b < ROUNDS; ++b)
            instance->Process({in.data(), in.data()}, {out0.data(), out1.data()}, 32 + b % 32, 48000);
    });
    std::thread editor([&] {
        for (int i = 0; i < ROUNDS; ++i)
        {
            board->CallHost(effect, audioMasterBeginEdit, 2);
            board->CallHost(effect, audioMasterAutomate, 2, 0, nullptr, (float)i / ROUNDS);
            board->CallHost(effect, audioMasterEndEdit, 2);
        }
    });
    for (int i = 0; i < ROUNDS; ++i)
    {
        instance->Set("ctl3", (double)i / ROUNDS);
        instance->Set("MasterBypassID", i % 2);
    }
    audio.join();
    editor.join();

    // Which reports were dropped depends on timing; what went through is whole.
    int sets = 0;
    for (const auto& e : instance->automation.Events())
    {
        ASSERT_TRUE(e.id == "ctl1" || e.id == "ctl2") << e.id;
        if (e.kind != aaxhost::CAutomationEvent::kSet)
            continue;
        ++sets;
        const double steps = e.value * (e.id == "ctl1" ? 100 : ROUNDS);
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << e.id << " " << e.value;
    }
    EXPECT_LE(sets, 2 * ROUNDS);
    EXPECT_EQ(instance->Value("ctl3"), (double)(ROUNDS - 1) / ROUNDS);
}

}  // namespace
}  // namespace aaxtest
