/*
 * Checks the per-product preferences file: a four-byte signature, a four-byte little-endian text
 * length, the text, then one byte each for the mouse wheel, second and linear-knob flags. Each
 * test points the support-folder root at a fresh temporary folder. It then writes raw bytes there
 * or saves through CPreferences, and builds a new instance, which reads the file in its
 * constructor. Whatever the file lacks keeps the defaults, all flags on and empty text, and a
 * wrong signature does not stop the read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/os/SupportFolder.h"
#include "Sources/Preferences.h"
#include "tests/support/TestProduct.h"

namespace fs = std::filesystem;

namespace {

using CBytes = std::vector<unsigned char>;

// Writes each value low byte first: a length of 5 becomes 05 00 00 00.
CBytes Header(uint32_t signature, uint32_t length)
{
    CBytes b;
    for (uint32_t v : {signature, length})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return b;
}

// The support root moved to a fresh temporary folder that holds the product folder.
class PreferencesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, which is why the pattern is a mutable string; a null
        // result means no folder was made.
        std::string pattern = (fs::temp_directory_path() / "vx-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // The previous root is kept so TearDown can put it back for later tests.
        previousRoot = os::SetSupportFolderRoot(root);
        folder = root + "/Tesselforge/VX-Comp";
        fs::create_directories(folder);
        file = folder + "/Prefs.txt";
    }

    void TearDown() override
    {
        os::SetSupportFolderRoot(previousRoot);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    void WriteFile(const CBytes& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    CBytes ReadFile()
    {
        std::ifstream in(file, std::ios::binary);
        return CBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void ExpectFlags(const CPreferences& p, bool wheel, bool second, bool knob)
    {
        EXPECT_EQ(p.GetMouseWheel(), wheel);
        EXPECT_EQ(p.GetSecondFlag(), second);
        EXPECT_EQ(p.GetLinearKnobMode(), knob);
    }

    // Set when the fixture is built, before SetUp runs, so the VX-Comp folder is the one this
    // product reads and writes.
    CScopedTestProduct product{kProductComp};
    std::string previousRoot, root, folder, file;
};

TEST_F(PreferencesTest, NoFileGivesDefaults)
{
    CPreferences p(nullptr);
    ExpectFlags(p, true, true, true);
    EXPECT_EQ(p.GetText(), "");
}

TEST_F(PreferencesTest, ReadsFlagsAfterEmptyText)
{
    WriteFile({0x01, 0x24, 0xC3, 0xB7, 0, 0, 0, 0, 0, 1, 0});
    CPreferences p(nullptr);
    ExpectFlags(p, false, true, false);
    EXPECT_EQ(p.GetText(), "");
}

TEST_F(PreferencesTest, TruncatedFilesKeepDefaultsForWhatIsMissing)
{
    WriteFile({0x01, 0x24, 0xC3, 0xB7});
    ExpectFlags(CPreferences(nullptr), true, true, true);

    CBytes b = Header(PREF_FILE_SIGNATURE, 0);
    b.push_back(0);  // the mouse wheel byte only
    WriteFile(b);
    ExpectFlags(CPreferences(nullptr), false, true, true);

    // The header promises 10 bytes of text but only 3 follow; the text keeps what was read, no
    // flag byte is left, and all flags stay on.
    b = Header(PREF_FILE_SIGNATURE, 10);
    b.insert(b.end(), {'a', 'b', 'c'});
    WriteFile(b);
    CPreferences p(nullptr);
    EXPECT_EQ(p.GetText(), "abc");
    ExpectFlags(p, true, true, true);
}

TEST_F(PreferencesTest, WrongSignatureIsReadAndAnyNonzeroByteIsOn)
{
    CBytes b = Header(0x12345678, 2);
    // 2 and 0xFF both count as on; only 0 turns a flag off.
    b.insert(b.end(), {'h', 'i', 2, 0, 0xFF});
    WriteFile(b);
    CPreferences p(nullptr);
    EXPECT_EQ(p.GetText(), "hi");
    ExpectFlags(p, true, false, true);
}

TEST_F(PreferencesTest, LongTextKeepsItsStartAndFlagsFollowTheWholeText)
{
    // Lengths just under, at and above the text limit: 2047 characters are kept each time, and the
    // flags are read after all the declared bytes.
    for (uint32_t length : {2047u, 2048u, 5000u})
    {
        SCOPED_TRACE(length);
        CBytes b = Header(PREF_FILE_SIGNATURE, length);
        for (uint32_t i = 0; i < length; ++i)
            b.push_back(static_cast<unsigned char>('a' + i % 26));
        b.insert(b.end(), {0, 1, 0});
        WriteFile(b);
        CPreferences p(nullptr);
        ASSERT_EQ(p.GetText().size(), 2047u);
        EXPECT_EQ(p.GetText().substr(0, 3), "abc");
        ExpectFlags(p, false, true, false);
    }
}

TEST_F(PreferencesTest, TextStopsAtZeroByte)
{
    CBytes b = Header(PREF_FILE_SIGNATURE, 5);
    // The zero byte ends the text at "ab", but the flags come after all five declared bytes: 1, 0,
    // 1.
    b.insert(b.end(), {'a', 'b', 0, 'c', 'd', 1, 0, 1});
    WriteFile(b);
    CPreferences p(nullptr);
    EXPECT_EQ(p.GetText(), "ab");
    ExpectFlags(p, true, false, true);
}

TEST_F(PreferencesTest, SaveWritesLittleEndianLayout)
{
    CPreferences p(nullptr);
    p.SetText("hello");
    p.SetMouseWheel(false);
    p.SetLinearKnobMode(false);
    p.Save();
    // The length counts only the text, with no terminator, and the untouched second flag is saved
    // as 1.
    CBytes expected = {0x01, 0x24, 0xC3, 0xB7, 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 1, 0};
    EXPECT_EQ(ReadFile(), expected);

    // This instance loads the file just saved, so its flags are 0, 1, 0 as well.
    CPreferences empty(nullptr);
    empty.SetText("");
    empty.Save();
    EXPECT_EQ(ReadFile(), (CBytes{0x01, 0x24, 0xC3, 0xB7, 0, 0, 0, 0, 0, 1, 0}));
}

TEST_F(PreferencesTest, NewInstanceSeesSavedSettings)
{
    CPreferences first(nullptr);
    first.SetMouseWheel(false);
    first.SetSecondFlag(false);
    first.SetText("kept text");
    first.Save();

    CPreferences second(nullptr);
    ExpectFlags(second, false, false, true);
    EXPECT_EQ(second.GetText(), "kept text");
}

TEST_F(PreferencesTest, EachProductHasItsOwnFile)
{
    CPreferences comp(nullptr);
    comp.SetMouseWheel(false);
    comp.Save();

    CScopedTestProduct gate(kProductGate);
    // Save does not make folders, so the gate folder is created first; with no gate file yet, the
    // mouse wheel reads its default.
    fs::create_directories(root + "/Tesselforge/VX-Gate");
    CPreferences p(nullptr);
    EXPECT_TRUE(p.GetMouseWheel());
    p.SetLinearKnobMode(false);
    p.Save();
    EXPECT_TRUE(fs::exists(root + "/Tesselforge/VX-Gate/Prefs.txt"));
    EXPECT_TRUE(CPreferences(nullptr).GetMouseWheel());
}

TEST_F(PreferencesTest, SaveIntoMissingFolderFailsSilently)
{
    fs::remove_all(root + "/Tesselforge");
    CPreferences p(nullptr);
    p.SetMouseWheel(false);
    p.Save();
    // Save neither creates the missing folders nor throws.
    EXPECT_FALSE(fs::exists(root + "/Tesselforge"));
    EXPECT_FALSE(p.GetMouseWheel());  // the instance keeps its change
}

}  // namespace
