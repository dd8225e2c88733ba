// Loading chunks: what is restored, what is kept, what is rejected without a trace, and whom a
// load tells in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Individual/Comp/Parameters.h"
#include "Individual/Exciter/Parameters.h"
#include "StateSupport.h"

using namespace state_test;

namespace {

// True when index is in the case's locked list. A load leaves locked rows at the target's own
// value, so the tests expect 1.f there rather than the source's value.
bool IsLocked(const CProductCase& c, int index)
{
    return std::find(c.locked.begin(), c.locked.end(), index) != c.locked.end();
}

// For every product, a project chunk (ChunkOf with false) must carry the values, the MIDI map, and
// the program path and name from one instance to a fresh one. Unlocked row i is set to 0.25 * (i +
// 1), so row 3 expects 1.0, while a locked row reads 1.f whatever the source held.
TEST(ChunkLoad, AProjectChunkRestoresUnlockedValuesMapAndPathForEveryProduct)
{
    CScopedSupportRoot root;
    for (const CProductCase& c : ProductCases())
    {
        SCOPED_TRACE(c.name);
        CScopedTestProduct product(c.product);
        CPlugin source(nullptr), target(nullptr);
        // Arms learning for row n - 2 so that the next CC, 11, binds to it; CC 12 stays unmapped
        // and reads -1.
        source.ActivateMidiLearn(c.n - 2, true);
        source.OnMidiCC(11, 0.f);
        for (int i = 0; i < c.n; ++i)
            source.SetParameterUnscaled(i, 0.25f * float(i + 1));
        source.SetParameterUnscaled(POWER_PARAMETER, 0.f);  // Power off in the source
        // Saving a preset sets the source's program path and name, which the project chunk
        // carries; the target's name "source" is the file's stem.
        const std::string path = root.Path() + "/source.preset";
        source.SavePreset(path.c_str());
        const Bytes chunk = ChunkOf(source, false);

        // Load returns the chunk's version field, which is 1020 for a chunk this build wrote.
        EXPECT_EQ(Load(target, chunk, false), 1020);
        for (int i = 0; i < c.n; ++i)
        {
            const float expected = IsLocked(c, i) ? 1.f : 0.25f * float(i + 1);
            EXPECT_EQ(target.GetParameterInfo(i)->value, expected) << i;
        }
        EXPECT_EQ(target.GetMidiMapEntry(11), c.n - 2);
        EXPECT_EQ(target.GetMidiMapEntry(12), -1);
        EXPECT_EQ(std::string(target.GetProgramPath()), path);
        EXPECT_EQ(target.GetCurrentProgramName(), "source");
    }
}

// One load reaches its listeners in a fixed order: the effect's change callbacks, then one editor
// update, then one host automation call per row and a display update. Rows 0 and 14 are the locked
// ones here.
TEST(ChunkLoad, ALoadTellsTheEffectThenTheEditorThenTheHost)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    const int n = 16;
    CPlugin source(nullptr);
    for (int i = 0; i < n; ++i)
        source.SetParameterScaled(i, float(i % 2));
    const Bytes chunk = ChunkOf(source, false);

    // The true argument gives the effect an editor, so editor->updates records the load.
    CInProcessEffect effect(true);
    effect.plugin->SetParameterUnscaled(POWER_PARAMETER, 0.f);  // a locked Power row, off: kept and reported as off
    // Drops the calls made while switching Power off, so only the load's calls are counted.
    effect.host.ClearCalls();
    effect.host.SetChunk(chunk);

    // Builds (index, unscaled source value) pairs in index order, skipping locked rows 0 and 14;
    // the effect's change list must match exactly.
    std::vector<std::pair<int, float>> changes;
    for (int i = 0; i < n; ++i)
        if (i != 0 && i != 14)
            changes.push_back({i, source.GetParameterInfo(i)->value});
    EXPECT_EQ(effect.plugin->changes, changes);  // unscaled values, locked rows left out
    EXPECT_EQ(effect.editor->updates, std::vector<size_t>{0});  // once, before anything reached the host
    EXPECT_EQ(effect.editor->parameterCalls, 0);

    const std::vector<CHostCall> calls = effect.host.Calls();
    // The host sees n automation calls, one per row in index order, then one display update: 17
    // calls for n = 16.
    ASSERT_EQ(calls.size(), size_t(n + 1));
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ(calls[i].opcode, audioMasterAutomate);
        EXPECT_EQ(calls[i].index, i);
        // Power rows report the values they kept; index 1 is never declared and reads 0.
        const float expected = i == 0 || i == 1 ? 0.f : (i == 14 ? 1.f : float(i % 2));
        // The host receives scaled values, hence the tolerance. For example, row 5 reads 1 and row
        // 6 reads 0, while row 14 keeps its 1 and row 0 its 0.
        EXPECT_NEAR(calls[i].opt, expected, 1e-5) << i;
    }
    EXPECT_EQ(calls[n].opcode, audioMasterUpdateDisplay);
}

// Each version is written into bytes 4 to 7. Every chunk still restores 7.5, and Load hands back
// the number written, -5 included.
TEST(ChunkLoad, TheVersionFieldIsNotExamined)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    CPlugin source(nullptr);
    source.SetParameterUnscaled(Comp::kInput, 7.5f);
    for (int32_t version : {1019, 2000, 1, -5})
    {
        Bytes chunk = ChunkOf(source, false);
        PutInt32At(chunk, 4, version);
        CPlugin target(nullptr);
        EXPECT_EQ(Load(target, chunk, false), version);
        EXPECT_EQ(target.GetParameterInfo(Comp::kInput)->value, 7.5f) << version;
    }
}

// Six damaged copies of a good chunk, plus a size of -1 and a null pointer, must each return 0.
// They must leave the effect byte for byte as it was, with no host call, editor update or change
// callback.
TEST(ChunkLoad, ARejectedChunkChangesNothingAndTellsNobody)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    CPlugin source(nullptr);
    for (int i = 0; i < Comp::kNumParameters; ++i)
        source.SetParameterUnscaled(i, 3.f);
    source.ActivateMidiLearn(Comp::kRatio, true);
    source.OnMidiCC(1, 0.f);
    // Values of 3 and the CC 1 binding to kRatio make the good chunk differ from a fresh
    // instance's, so a partial load would show in the before/after comparison.
    const Bytes good = ChunkOf(source, false);
    Bytes gateId = good;
    // Same length and contents, but the leading id is Gate's.
    PutInt32At(gateId, 0, GetProductSetting(kProductGate).uniqueId);
    Bytes bigEndianId = good;
    // Replaces the four id bytes with another four characters; the load must refuse it.
    std::copy_n("VXCP", 4, bigEndianId.begin());

    const struct
    {
        const char* what;
        Bytes chunk;
    } cases[] = {
        {"another product's id", gateId},
        {"the id not reversed", bigEndianId},
        {"nothing", {}},
        {"the id alone", Bytes(good.begin(), good.begin() + 4)},
        {"the last value cut short", Bytes(good.begin(), good.end() - 1)},
        {"a preset form's length", Bytes(good.begin(), good.begin() + 2120)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CInProcessEffect effect(true);
        // Snapshot of the untouched effect; comparing whole chunks covers everything a chunk holds
        // at once.
        const Bytes before = ChunkOf(*effect.plugin, false);
        EXPECT_EQ(Load(*effect.plugin, c.chunk, false), 0);
        EXPECT_EQ(ChunkOf(*effect.plugin, false), before);
        EXPECT_TRUE(effect.host.Calls().empty());
        EXPECT_TRUE(effect.editor->updates.empty());
        EXPECT_TRUE(effect.plugin->changes.empty());
    }
    CPlugin target(nullptr);
    Bytes copy = good;
    // A size of -1 with valid data, and a null pointer with a valid size, both return 0.
    EXPECT_EQ(target.SetChunk(copy.data(), -1, false), 0);
    EXPECT_EQ(target.SetChunk(nullptr, int(copy.size()), false), 0);
}

// The preset form (true on both ends) carries values only. The target keeps its own program path
// and its CC 20 binding to kOutput, which is row 3.
TEST(ChunkLoad, ThePresetFormLeavesPathAndMapAlone)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductExciter);
    CPlugin source(nullptr), target(nullptr);
    source.SetParameterUnscaled(Exciter::kOutput, 0.75f);
    const std::string sourcePath = root.Path() + "/a.preset", targetPath = root.Path() + "/b.preset";
    source.SavePreset(sourcePath.c_str());
    target.SavePreset(targetPath.c_str());
    target.ActivateMidiLearn(Exciter::kOutput, true);
    target.OnMidiCC(20, 0.f);

    EXPECT_EQ(Load(target, ChunkOf(source, true), true), 1020);
    EXPECT_EQ(target.GetParameterInfo(Exciter::kOutput)->value, 0.75f);
    EXPECT_EQ(std::string(target.GetProgramPath()), targetPath);
    EXPECT_EQ(target.GetMidiMapEntry(20), 3);
    // Too short for the preset form's values: rejected.
    const Bytes preset = ChunkOf(source, true);
    // One byte short of the preset form's values returns 0.
    EXPECT_EQ(Load(target, Bytes(preset.begin(), preset.end() - 1), true), 0);
}

// NaN and both infinities become the row's default. Finite values, even outside the parameter's
// range, are stored as they are and only clamped where they are read.
TEST(ChunkLoad, ValuesThatAreNoNumbersLoadAsTheDefaultAndNeverReachASmoother)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductComp);
    // std::nanf("") yields a quiet NaN, and HUGE_VALF is float +infinity.
    const float nan = std::nanf(""), inf = HUGE_VALF;
    const struct
    {
        int index;
        float stored;
        float expected;
    } cases[] = {
        {Comp::kInput, nan, 0.f},         // default 0 dB
        {Comp::kOutput, inf, 0.f},
        {Comp::kThreshold, -inf, 0.f},
        {Comp::kRatio, -nan, 4.f},        // default 4:1
        {Comp::kRelease, -5.f, -5.f},     // finite but outside its logarithmic curve, kept
        {Comp::kDirect, 1e30f, 1e30f},    // finite, kept; readers clamp
    };
    CPlugin source(nullptr);
    Bytes chunk = ChunkOf(source, false);
    for (const auto& c : cases)
        PutFloatAt(chunk, PROJECT_VALUES_AT + 4 * size_t(c.index), c.stored);

    CInProcessEffect effect;
    EXPECT_EQ(Load(*effect.plugin, chunk, false), 1020);
    for (const auto& c : cases)
        EXPECT_EQ(effect.plugin->GetParameterInfo(c.index)->value, c.expected) << c.index;
    // Even the 1e30 and -5 rows reach the host scaled into 0..1.
    for (const CHostCall& call : effect.CallsOf(audioMasterAutomate))
        EXPECT_TRUE(call.opt >= 0.f && call.opt <= 1.f) << call.index << " " << call.opt;

    // 400 blocks of 16 samples, 6400 samples at 48 kHz, give the smoothers time to settle on the
    // loaded values.
    effect.plugin->SetSampleRate(48000.f);
    for (int k = 0; k < 400; ++k)
        effect.plugin->PreProcess(16);
    for (int i = 0; i < Comp::kNumParameters; ++i)
    {
        const float smoothed = effect.plugin->GetParameterScaled(i, true, false);
        EXPECT_TRUE(smoothed >= 0.f && smoothed <= 1.f) << i;
        EXPECT_TRUE(std::isfinite(effect.plugin->GetParameterUnscaled(i, true, false))) << i;
        char text[24];
        effect.plugin->GetParameterTextValue(i, text);
        EXPECT_EQ(std::string(text).find("nan"), std::string::npos) << i;
    }
    // 1e30 reads as the top of the scaled range and -5 as the bottom.
    EXPECT_NEAR(effect.plugin->GetParameterScaled(Comp::kDirect, true, false), 1.f, 1e-5);
    EXPECT_NEAR(effect.plugin->GetParameterScaled(Comp::kRelease, true, false), 0.f, 1e-5);
}

// An entry: marker 1, id, size, then the payload.
Bytes Entry(int32_t id, int32_t size, const std::string& payload)
{
    // The size field is written as given, whatever the payload's length, so a case can claim more
    // or fewer bytes than follow. For example, Entry(2, 2, "B") is 13 bytes claiming a 2-byte
    // payload.
    Bytes b(12 + payload.size());
    PutInt32At(b, 0, 1);
    PutInt32At(b, 4, id);
    PutInt32At(b, 8, size);
    std::copy(payload.begin(), payload.end(), b.begin() + 12);
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    // Concatenates the parts in the order given.
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(ChunkLoad, RawBlocksTakeMatchingEntriesAndNeverReadPastTheChunk)
{
    CScopedSupportRoot root;
    CScopedTestProduct product(kProductPreAmp);
    const Bytes a = Entry(1, 4, "AAAA"), b = Entry(2, 2, "BB");
    // The expected results show how entries are matched. Blocks are matched in the order they were
    // added, and the search for block 2 resumes after block 1's entry, so b before a leaves block
    // 2 empty. Unknown ids are skipped. An entry is taken only when its id and size match and its
    // whole payload lies inside the chunk. A first entry with a negative size leaves both blocks
    // at zero.
    const struct
    {
        const char* what;
        Bytes entries;
        std::string first, second;  // the blocks afterwards ("" for zeros)
    } cases[] = {
        {"both in order", Join({a, b}), "AAAA", "BB"},
        {"an unknown entry before them", Join({Entry(5, 1, "x"), a, b}), "AAAA", "BB"},
        {"in reverse order", Join({b, a}), "AAAA", ""},
        {"no entries", {}, "", ""},
        {"the second with another size", Join({a, Entry(2, 3, "BBB")}), "AAAA", ""},
        {"the second's payload missing", Join({a, Entry(2, 2, "")}), "AAAA", ""},
        {"the second's payload cut short", Join({a, Entry(2, 2, "B")}), "AAAA", ""},
        {"the second's header cut short", Join({a, Bytes(8, 0)}), "AAAA", ""},
        {"a huge size", Join({a, Entry(2, 0x7FFFFFFF, "BB")}), "AAAA", ""},
        {"a negative size", Join({Entry(1, -4, "AAAA"), b}), "", ""},
        {"the first's payload cut short", Entry(1, 4, "AAA"), "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CPlugin effect(nullptr);
        // Block 1 holds 4 bytes and block 2 holds 2; the "no entries" case shows both start
        // zeroed.
        effect.AddRawParameterBlock(1, 4);
        effect.AddRawParameterBlock(2, 2);
        Bytes chunk = ChunkOf(effect, false);
        // Cuts or zero-pads the chunk to 2612 bytes, so everything after that point is the case's
        // entries alone.
        chunk.resize(2612);
        chunk.insert(chunk.end(), c.entries.begin(), c.entries.end());
        // Bad entries never fail the load as a whole: every case returns 1020.
        EXPECT_EQ(Load(effect, chunk, false), 1020);
        // An all-zero block reads as "", so a block no entry filled matches the empty expectation.
        const auto text = [&](int id, size_t size) {
            const char* p = static_cast<const char*>(effect.GetRawParameterBlock(id));
            const std::string s(p, size);
            return s == std::string(size, '\0') ? std::string() : s;
        };
        EXPECT_EQ(text(1, 4), c.first);
        EXPECT_EQ(text(2, 2), c.second);
    }
}

}  // namespace
