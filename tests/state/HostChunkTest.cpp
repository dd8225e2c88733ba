// Chunks of the real bundles through a host: the record's effGetChunk/effSetChunk and the
// command-line host's --save-chunk/--load-chunk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "StateSupport.h"

extern char** environ;

using namespace state_test;

namespace {

std::string BundleOf(const CProductCase& c)
{
    return std::string(VX_BUNDLE_DIR) + "/" + c.name + ".bundle";
}

TEST(HostChunk, EveryBundleHandsItsChunkToAnotherInstance)
{
    for (const CProductCase& c : ProductCases())
    {
        SCOPED_TRACE(c.name);
        CVstHost source, target;
        std::string error;
        ASSERT_TRUE(source.Load(BundleOf(c), &error)) << error;
        ASSERT_TRUE(target.Load(BundleOf(c), &error)) << error;
        for (int i = 0; i < c.n; ++i)
            source.SetParameter(i, float(i + 1) / float(c.n + 2));
        source.SetParameter(POWER_PARAMETER, 0.f);  // Power off

        Bytes chunk;
        ASSERT_EQ(source.GetChunk(chunk, false), VstIntPtr(c.projectSize));
        EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 4), c.idInFile);
        Bytes asPreset;
        EXPECT_EQ(source.GetChunk(asPreset, true), VstIntPtr(c.projectSize));  // hosts get the project form
        EXPECT_EQ(asPreset, chunk);

        target.ClearCalls();
        EXPECT_EQ(target.SetChunk(chunk), 0);
        for (int i = 0; i < c.n; ++i)
        {
            const bool locked = std::find(c.locked.begin(), c.locked.end(), i) != c.locked.end();
            EXPECT_EQ(target.GetParameter(i), locked ? 1.f : source.GetParameter(i)) << i;
        }
        EXPECT_EQ(target.CountCalls(audioMasterAutomate), size_t(c.n));
        EXPECT_EQ(target.CountCalls(audioMasterUpdateDisplay), 1u);
    }
}

int RunVsthost(std::vector<std::string> args)
{
    args.insert(args.begin(), VX_VSTHOST);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, VX_VSTHOST, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(HostChunk, TheCommandLineHostSavesAndLoadsChunks)
{
    CTempFolder folder;
    const CProductCase& gate = ProductCases()[1];
    const std::string saved = folder.Path() + "/saved.chunk", again = folder.Path() + "/again.chunk";
    ASSERT_EQ(RunVsthost({BundleOf(gate), "--set", "0=0", "--set", "3=0.25", "--save-chunk", saved}), 0);
    ASSERT_EQ(RunVsthost({BundleOf(gate), "--load-chunk", saved, "--save-chunk", again}), 0);

    const Bytes first = ReadFile(saved), second = ReadFile(again);
    ASSERT_EQ(first.size(), gate.projectSize);
    ASSERT_EQ(second.size(), gate.projectSize);
    EXPECT_EQ(FloatAt(first, PROJECT_VALUES_AT), 0.f);
    EXPECT_EQ(FloatAt(second, PROJECT_VALUES_AT), 1.f);  // Power is not loaded
    Bytes expected = first;
    PutFloatAt(expected, PROJECT_VALUES_AT, 1.f);
    EXPECT_EQ(second, expected);
}

}  // namespace
