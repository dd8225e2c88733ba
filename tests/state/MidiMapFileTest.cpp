// The MIDI map file: id, version and the 128 map entries; read without looking at its header.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Individual/BusComp/Parameters.h"
#include "Individual/Comp/Parameters.h"
#include "Platform/os/OsDoubles.h"
#include "StateSupport.h"

using namespace state_test;

namespace {

// CScopedDialogs routes every dialog to the fake for the test's lifetime. It is declared after
// dialogs, so it is built after the fake and destroyed before it.
class MidiMapFileTest : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return root.Path() + "/" + name; }

    CScopedSupportRoot root;
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs{&dialogs};
};

// Two bindings at both ends of the CC range: CC 0 to kThreshold (row 4) and CC 127 to kDisplayType
// (row 12).
TEST_F(MidiMapFileTest, SavedMapLoadsIntoAnotherEffect)
{
    CScopedTestProduct product(kProductBusComp);
    CPlugin source(nullptr);
    source.ActivateMidiLearn(BusComp::kThreshold, true);
    source.OnMidiCC(0, 0.f);
    source.ActivateMidiLearn(BusComp::kDisplayType, true);
    source.OnMidiCC(127, 0.f);
    const std::string path = PathOf("map.bin");
    source.SaveMidiMap(path.c_str());

    const Bytes file = ReadFile(path);
    // 520 bytes: 4 of id, 4 of version 1020, then 128 entries of 4 bytes each, with -1 for an
    // unmapped CC.
    ASSERT_EQ(file.size(), 520u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "CBXV");
    EXPECT_EQ(Int32At(file, 4), 1020);
    for (int cc = 0; cc < 128; ++cc)
        EXPECT_EQ(Int32At(file, 8 + 4 * size_t(cc)), cc == 0 ? 4 : (cc == 127 ? 12 : -1)) << cc;

    CPlugin target(nullptr);
    target.LoadMidiMap(path.c_str());
    EXPECT_EQ(target.GetMidiMapEntry(0), 4);
    EXPECT_EQ(target.GetMidiMapEntry(127), 12);
    EXPECT_EQ(target.GetMidiMapEntry(1), -1);
    // A successful save and load raise no dialog.
    EXPECT_TRUE(dialogs.calls.empty());
}

// Only whole 4-byte entries after the 8-byte header are taken, and CCs past them keep their
// binding. For example, 18 bytes leave 10 bytes of entries, which is 2 whole ones, so CC 0 and 1
// load and CC 2 keeps 9.
TEST_F(MidiMapFileTest, LoadingTakesTheEntriesAFileHoldsWhole)
{
    CScopedTestProduct product(kProductComp);
    // A header of another product and version: not examined.
    Bytes full(520, 0);
    PutInt32At(full, 0, GetProductSetting(kProductGate).uniqueId);
    PutInt32At(full, 4, 7);
    for (int cc = 0; cc < 128; ++cc)
        PutInt32At(full, 8 + 4 * size_t(cc), cc % 16);
    Bytes longer = full;
    // Bytes past the 520th are ignored.
    longer.resize(600, 0xFF);

    const struct
    {
        const char* what;
        Bytes content;
        int loaded;  // entries taken from the file, the others keep 9
    } cases[] = {
        {"a whole file", full, 128},
        {"a longer file", longer, 128},
        {"two entries and a half", Bytes(full.begin(), full.begin() + 8 + 10), 2},
        {"the header alone", Bytes(full.begin(), full.begin() + 8), 0},
        {"less than the header", Bytes(full.begin(), full.begin() + 3), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("map.bin");
        WriteFile(path, c.content);
        CPlugin effect(nullptr);
        // Binds every CC to kFastAttack (row 9) beforehand, so entries the file did not supply
        // show up as 9.
        for (int cc = 0; cc < 128; ++cc)
        {
            effect.ActivateMidiLearn(Comp::kFastAttack, true);
            effect.OnMidiCC(cc, 0.f);
        }
        effect.LoadMidiMap(path.c_str());
        for (int cc = 0; cc < 128; ++cc)
            EXPECT_EQ(effect.GetMidiMapEntry(cc), cc < c.loaded ? cc % 16 : 9) << cc;
    }
    CPlugin effect(nullptr);
    // A missing file leaves the fresh map, which reads -1.
    effect.LoadMidiMap(PathOf("missing.bin").c_str());
    EXPECT_EQ(effect.GetMidiMapEntry(0), -1);
}

// Two saves that fail: one into a folder that does not exist, and one to /dev/full, where writes
// fail for lack of space. Each must produce exactly one dialog with the product's name and the
// path. /dev/full is skipped where it is not writable.
TEST_F(MidiMapFileTest, AFailedSaveNamesTheProductAndThePath)
{
    CScopedTestProduct product(kProductComp);
    for (const std::string& path : {PathOf("missing/map.bin"), std::string("/dev/full")})
    {
        SCOPED_TRACE(path);
        if (path == "/dev/full" && access("/dev/full", W_OK) != 0)
            continue;
        dialogs.calls.clear();
        CPlugin effect(nullptr);
        effect.SaveMidiMap(path.c_str());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].title, "VX-Comp");
        EXPECT_EQ(dialogs.calls[0].text,
                  "Cannot create midi map file. Check please if you have write permissions for the "
                  "following folder:\n" + path);
        EXPECT_FALSE(dialogs.calls[0].withCancel);
    }
}

}  // namespace
