// A FIFO or a folder where a file is read or written (the preferences, a preset, a MIDI map) is
// no file: the effect is created at once with its defaults, a load changes nothing and a save
// fails at once as any failed save does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "Platform/os/OsDoubles.h"
#include "Sources/Preferences.h"
#include "StateSupport.h"
#include "tests/support/ReturnsAtOnce.h"

namespace {

using namespace state_test;

enum class EKind
{
    kFifo,
    kFolder
};

// The parent folders are made first, so that the FIFO or folder can sit under a fresh support
// root. An ASSERT that fails here ends only this helper, and the test goes on.
void MakeAt(EKind kind, const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (kind == EKind::kFifo)
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    else
        ASSERT_TRUE(std::filesystem::create_directory(path));
}

CPlugin* PluginOf(CVstHost& host)
{
    // The AEffect's object field holds the binding's wrapper as an AudioEffect, so it is cast down
    // to the wrapper first, and the wrapper's base effect is then cast to the product's CPlugin.
    auto* wrapper = static_cast<CVstWrapper*>(static_cast<AudioEffect*>(host.Effect()->object));
    return static_cast<CPlugin*>(wrapper->GetBaseEffect());
}

TEST(NonRegularFiles, AreNoFileToTheEffect)
{
    const struct
    {
        const char* name;
        void (CBaseEffect::*load)(const char*);
        void (CBaseEffect::*save)(const char*);
    } files[] = {{"Test.preset", &CBaseEffect::LoadPreset, &CBaseEffect::SavePreset},
                 {"Test.map", &CBaseEffect::LoadMidiMap, &CBaseEffect::SaveMidiMap}};
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs(&dialogs);
    // Writing to a FIFO whose reader has gone raises SIGPIPE, which would end the test process. It
    // is ignored for the whole loop, and the earlier handler is put back at the end.
    const auto previousPipeHandler = signal(SIGPIPE, SIG_IGN);
    for (const CProductCase& product : ProductCases())
    {
        for (EKind kind : {EKind::kFifo, EKind::kFolder})
        {
            SCOPED_TRACE(testing::Message() << product.name << (kind == EKind::kFifo ? " FIFO" : " folder"));
            CScopedSupportRoot root;
            CScopedTestProduct scoped(product.product);
            const std::string folder = root.Path() + "/Tesselforge/" + product.name + "/";
            // The preferences file is made a FIFO or a folder before the effect is attached, so
            // that the read at creation meets it.
            MakeAt(kind, folder + "Prefs.txt");

            CVstHost host;
            ASSERT_TRUE(ReturnsAtOnce([&] { host.Attach(TesselPluginMain); }, folder + "Prefs.txt"));
            ASSERT_NE(host.Effect(), nullptr);
            CPlugin* plugin = PluginOf(host);
            const CPreferences* preferences = plugin->GetPreferences();
            // These flags and the text hold their defaults, because nothing could be read from
            // Prefs.txt.
            EXPECT_TRUE(preferences->GetMouseWheel());
            EXPECT_TRUE(preferences->GetSecondFlag());
            EXPECT_TRUE(preferences->GetLinearKnobMode());
            EXPECT_EQ(preferences->GetText(), "");

            EXPECT_TRUE(ReturnsAtOnce([&] { plugin->GetPreferences()->Save(); }, folder + "Prefs.txt"));

            const Bytes before = ChunkOf(*plugin, false);
            // The calls are cleared after the preferences save, so the count checked below holds
            // only the alerts from the preset and map saves.
            dialogs.calls.clear();
            for (const auto& file : files)
            {
                const std::string path = folder + file.name;
                MakeAt(kind, path);
                // Each file is first made a FIFO or a folder, then loaded and saved. A load must
                // not alert, so two files give the two alerts expected below.
                EXPECT_TRUE(ReturnsAtOnce([&] { (plugin->*file.load)(path.c_str()); }, path)) << file.name;
                EXPECT_TRUE(ReturnsAtOnce([&] { (plugin->*file.save)(path.c_str()); }, path)) << file.name;
            }
            EXPECT_EQ(ChunkOf(*plugin, false), before);  // path, map and values as they were
            EXPECT_EQ(host.ProgramName(), "Default Preset");
            EXPECT_EQ(dialogs.calls.size(), 2u);  // each failed save told as such
        }
    }
    signal(SIGPIPE, previousPipeHandler);
}

}  // namespace
