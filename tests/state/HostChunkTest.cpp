// Chunks of the real bundles through a host: the record's effGetChunk/effSetChunk and the
// command-line host's --save-chunk/--load-chunk.
#include <gtest/gtest.h>

#include "StateSupport.h"
#include "tests/support/HostedBundle.h"

using namespace state_test;

namespace {

// Each product's real bundle runs in two hosts. Row i is set to (i + 1) / (n + 2), which stays
// inside 0..1, and Power is switched off before the source's chunk goes to the target.
TEST(HostChunk, EveryBundleHandsItsChunkToAnotherInstance)
{
    for (const CProductCase& c : ProductCases())
    {
        SCOPED_TRACE(c.name);
        CVstHost source, target;
        std::string error;
        ASSERT_TRUE(source.Load(BundlePath(c.name), &error)) << error;
        ASSERT_TRUE(target.Load(BundlePath(c.name), &error)) << error;
        for (int i = 0; i < c.n; ++i)
            source.SetParameter(i, float(i + 1) / float(c.n + 2));
        source.SetParameter(POWER_PARAMETER, 0.f);  // Power off

        Bytes chunk;
        // GetChunk returns the number of bytes it filled, which must equal the product's project
        // size.
        ASSERT_EQ(source.GetChunk(chunk, false), VstIntPtr(c.projectSize));
        // The chunk opens with the product's id exactly as files store it.
        EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 4), c.idInFile);
        Bytes asPreset;
        EXPECT_EQ(source.GetChunk(asPreset, true), VstIntPtr(c.projectSize));  // hosts get the project form
        EXPECT_EQ(asPreset, chunk);

        target.ClearCalls();
        // The host's setChunk call answers 0 here, so the load is checked through the values and
        // the calls that follow.
        EXPECT_EQ(target.SetChunk(chunk), 0);
        for (int i = 0; i < c.n; ++i)
        {
            const bool locked = std::find(c.locked.begin(), c.locked.end(), i) != c.locked.end();
            EXPECT_EQ(target.GetParameter(i), locked ? 1.f : source.GetParameter(i)) << i;
        }
        // One automation call per row, locked rows included, then a single display update.
        EXPECT_EQ(target.CountCalls(audioMasterAutomate), size_t(c.n));
        EXPECT_EQ(target.CountCalls(audioMasterUpdateDisplay), 1u);
    }
}

// Saves Gate's chunk with row 0 at 0 and row 3 at 0.25, loads it in a second run and saves again.
// The two files differ only in row 0, which the load skips, so the second file holds a fresh 1
// there.
TEST(HostChunk, TheCommandLineHostSavesAndLoadsChunks)
{
    CTempFolder folder;
    const CProductCase& gate = ProductCases()[1];
    const std::string saved = folder.Path() + "/saved.chunk", again = folder.Path() + "/again.chunk";
    const CVsthostRun save =
        RunVsthost({BundlePath(gate.name), "--set", "0=0", "--set", "3=0.25", "--save-chunk", saved});
    ASSERT_EQ(save.status, 0) << save.output;
    const CVsthostRun load = RunVsthost({BundlePath(gate.name), "--load-chunk", saved, "--save-chunk", again});
    ASSERT_EQ(load.status, 0) << load.output;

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
