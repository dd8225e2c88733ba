// Module preset files: the exact bytes, loading whole, short and foreign files, the reset, each
// product's run, and the module's path in its raw parameter block.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <filesystem>

#include "Individual/PreAmp/Parameters.h"
#include "Platform/os/OsDoubles.h"
#include "Sources/GUI/ModulePresetMenu.h"
#include "StateSupport.h"

using namespace state_test;

namespace {

// 4 + 4 + 2048 + 2 * 4 = 2064; the first value of the run starts here.
constexpr size_t RUN_AT = 2064;  // after code, version, path and two 1.0 fields
// Raw block id in which the Comp module keeps its preset path, as the path tests show.
constexpr int COMP_BLOCK = 10003;

// Builds the fixed start of a module preset file. It holds the four code bytes, four version
// bytes, the path in a zero-filled 2048-byte field (cut at 2048), then `ones` four-byte fields.
// That is 2056 + 4 * ones bytes, or 2064 for two.
Bytes ExpectedHeader(const char* codeInFile, const std::string& path, int ones)
{
    Bytes b(codeInFile, codeInFile + 4);
    for (uint8_t v : {0xFC, 0x03, 0x00, 0x00})
        b.push_back(v);
    Bytes field(2048, 0);
    std::copy(path.begin(), path.begin() + (long)std::min<size_t>(path.size(), 2048), field.begin());
    b.insert(b.end(), field.begin(), field.end());
    for (int k = 0; k < ones; ++k)
        for (uint8_t v : {0x00, 0x00, 0x80, 0x3F})
            b.push_back(v);
    return b;
}

// mxcsr is the first member, so it captures the SSE control word before the rest of the fixture or
// the test runs. TearDown writes it back, so any change the code under test makes to it does not
// reach later tests.
class ModulePresetFile : public ::testing::Test
{
protected:
    void TearDown() override { _mm_setcsr(mxcsr); }

    // Menu for one module of effect. The rectangle, nullptr and folder strings are fixed; the
    // tests use only its save, load, reset and current path.
    CModulePresetMenu Menu(CPlugin& effect, int moduleId)
    {
        return CModulePresetMenu(&effect, moduleId, VSTGUI::CRect(0, 0, 160, 22), nullptr,
                                 "Tesselforge/VX-Rack/Plug-In Presets", "00-User Presets", ".preset");
    }
    // Distinct values in range for VX-Comp's run, Power (14) off.
    static void SetCompValues(CPlugin& effect)
    {
        // values[i - 2] goes to row i for rows 2 to 15, so row 14 gets values[12], which is 0.
        const float values[] = {6.f, -3.f, -12.f, 2.f, 800.f, 1.f, 50.f, 0.f, 200.f, 2.f, 0.f, 1.f, 0.f, 2.f};
        for (int i = 2; i <= 15; ++i)
            effect.SetParameterUnscaled(i, values[i - 2]);
    }
    std::string PathOf(const std::string& name) const { return root.Path() + "/" + name; }
    // n bytes of raw block id as a string, or "" when the effect has no such block.
    std::string BlockText(CPlugin& effect, int id, size_t n)
    {
        const char* data = static_cast<const char*>(effect.GetRawParameterBlock(id));
        return data ? std::string(data, n) : std::string();
    }

    const unsigned mxcsr = _mm_getcsr();
    CScopedSupportRoot root;
    CScopedTestProduct product{kProductComp};
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs{&dialogs};
};

}  // namespace

// Comp's file is the header with two fields, then the 14 unscaled values of rows 2 to 15: 2064 +
// 56 = 2120 bytes.
TEST_F(ModulePresetFile, CompressorFileBytesAndRoundTrip)
{
    CPlugin source(nullptr);
    SetCompValues(source);
    const std::string path = PathOf("Squeeze.preset");
    Menu(source, 1).SavePreset(path);

    Bytes expected = ExpectedHeader("PCXV", path, 2);
    for (int i = 2; i <= 15; ++i)
    {
        expected.resize(expected.size() + 4);
        // Appends each row's unscaled value as a 4-byte float, in row order.
        PutFloatAt(expected, expected.size() - 4, source.GetParameterUnscaled(i, false, false));
    }
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 2120u);
    EXPECT_EQ(file, expected);

    // Power (14) is locked: it keeps its value; every other value of the run comes back.
    CPlugin target(nullptr);
    CModulePresetMenu menu = Menu(target, 1);
    menu.LoadPreset(path);
    EXPECT_EQ(menu.GetCurrentPresetPath(), path);
    // Each read converts through the parameter's curve once more, so the octave curve may move a
    // last bit.
    for (int i = 2; i <= 15; ++i)
        EXPECT_FLOAT_EQ(target.GetParameterUnscaled(i, false, false),
                        i == 14 ? 1.f : source.GetParameterUnscaled(i, false, false))
            << i;
}

// A file is read value by value as far as it reaches, whatever module code it carries.
TEST_F(ModulePresetFile, AShortOrForeignFileLoadsWhatItHolds)
{
    CPlugin source(nullptr);
    SetCompValues(source);
    const std::string path = PathOf("Short.preset");
    Menu(source, 1).SavePreset(path);
    Bytes file = ReadFile(path);
    // RUN_AT + 22 bytes hold rows 2 to 6 whole and half of row 7, so rows 7 to 15 keep fresh
    // defaults.
    file.resize(RUN_AT + 4 * 5 + 2);     // five values and half of the sixth
    std::copy_n("TGXV", 4, file.begin());  // another module's code is read all the same
    WriteFile(path, file);

    CPlugin target(nullptr);
    Menu(target, 1).LoadPreset(path);
    for (int i = 2; i <= 6; ++i)
        EXPECT_FLOAT_EQ(target.GetParameterUnscaled(i, false, false), source.GetParameterUnscaled(i, false, false)) << i;
    CPlugin untouched(nullptr);
    for (int i = 7; i <= 15; ++i)
        EXPECT_EQ(target.GetParameterUnscaled(i, false, false), untouched.GetParameterUnscaled(i, false, false));

    // 100 bytes stop inside the path field, so no row from 0 to 15 changes.
    file.resize(100);  // not even the fixed fields
    WriteFile(path, file);
    CPlugin other(nullptr);
    Menu(other, 1).LoadPreset(path);
    for (int i = 0; i <= 15; ++i)
        EXPECT_EQ(other.GetParameterUnscaled(i, false, false), untouched.GetParameterUnscaled(i, false, false));
}

// Loading a missing file changes only the remembered path. ResetPreset then returns rows 2 to 15,
// row 14 included, to a fresh instance's values and clears the path, while POWER_PARAMETER stays
// at 0.
TEST_F(ModulePresetFile, ResetSetsTheRunToDefaultsPowerIncluded)
{
    CPlugin effect(nullptr);
    SetCompValues(effect);
    effect.SetParameterUnscaled(POWER_PARAMETER, 0.f);
    CModulePresetMenu menu = Menu(effect, 1);
    menu.LoadPreset(PathOf("missing.preset"));  // only the path changes
    EXPECT_EQ(menu.GetCurrentPresetPath(), PathOf("missing.preset"));
    menu.ResetPreset();
    CPlugin fresh(nullptr);
    for (int i = 2; i <= 15; ++i)
        EXPECT_EQ(effect.GetParameterUnscaled(i, false, false), fresh.GetParameterUnscaled(i, false, false)) << i;
    EXPECT_EQ(effect.GetParameterUnscaled(POWER_PARAMETER, false, false), 0.f);  // not the module's
    EXPECT_EQ(menu.GetCurrentPresetPath(), "");
}

// Each product's build holds its own module's run; any other module's file ends after the
// fixed fields, and an id out of range is the nearest one.
TEST_F(ModulePresetFile, EachBuildWritesItsOwnModulesRun)
{
    struct Case
    {
        EProduct product;
        int moduleId;
        const char* codeInFile;
        size_t size;
    };
    // Sizes follow 2064 + 4 * values: Gate has 16 values (2128), Comp 14 (2120), Exciter 10
    // (2104), BusComp 11 (2108). PreAmp's header has one field, so its file is 2060 + 9 * 4 =
    // 2096. Module 9 takes PreAmp's code and ends at 2060; -3 takes Gate's and ends at 2064.
    const Case cases[] = {
        {kProductGate, 0, "TGXV", 2128},    {kProductComp, 1, "PCXV", 2120},    {kProductExciter, 2, "CXXV", 2104},
        {kProductPulseEq, 4, "EPXV", 2120}, {kProductBusComp, 5, "CBXV", 2108}, {kProductPreAmp, 6, "APXV", 2096},
        {kProductComp, 0, "TGXV", 2064},    {kProductComp, 3, "ESXV", 2064},    {kProductComp, 9, "APXV", 2060},
        {kProductComp, -3, "TGXV", 2064},   {kProductPreAmp, 1, "PCXV", 2064},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(GetProductSetting(c.product).name) + " module " + std::to_string(c.moduleId));
        CScopedTestProduct build(c.product);
        CPlugin effect(nullptr);
        const std::string path = PathOf("m.preset");
        Menu(effect, c.moduleId).SavePreset(path);
        const Bytes file = ReadFile(path);
        ASSERT_EQ(file.size(), c.size);
        // Modules 6 and 9 write one field and all others two; only the header bytes are compared.
        const int ones = c.moduleId == 6 || c.moduleId == 9 ? 1 : 2;
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 2056 + 4 * ones), ExpectedHeader(c.codeInFile, path, ones));
    }
}

// The preamp's run is parameters 1 to 9 with 1.0 in the place of 7 (Clipper), which loading
// skips and resetting leaves alone.
TEST_F(ModulePresetFile, ThePreampRunHasAHoleAtTheClipper)
{
    CScopedTestProduct build(kProductPreAmp);
    CPlugin source(nullptr);
    // Every row of the preamp's run is set to its maximum.
    for (int i = 1; i <= 9; ++i)
        source.SetParameterUnscaled(i, source.GetParameterInfo(i)->maximum);
    const std::string path = PathOf("Tube.preset");
    Menu(source, 6).SavePreset(path);
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), 2096u);
    // Row i sits at 2060 + 4 * (i - 1), so row 1 is at 2060; the clipper's slot holds 1.0 whatever
    // the source's value.
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(FloatAt(file, 2060 + 4 * (i - 1)), i == PreAmp::kClipper ? 1.f : source.GetParameterUnscaled(i, false, false))
            << i;

    CPlugin target(nullptr);
    const float clipper = target.GetParameterUnscaled(PreAmp::kClipper, false, false);
    CModulePresetMenu menu = Menu(target, 6);
    menu.LoadPreset(path);
    for (int i = 1; i <= 9; ++i)
        EXPECT_FLOAT_EQ(target.GetParameterUnscaled(i, false, false),
                        i == PreAmp::kClipper ? clipper : source.GetParameterUnscaled(i, false, false));
    // With the clipper at 1, the reset must leave it there while TubeBias returns to its default.
    target.SetParameterUnscaled(PreAmp::kClipper, 1.f);
    menu.ResetPreset();
    EXPECT_EQ(target.GetParameterUnscaled(PreAmp::kClipper, false, false), 1.f);
    EXPECT_EQ(target.GetParameterUnscaled(PreAmp::kTubeBias, false, false),
              CPlugin(nullptr).GetParameterUnscaled(PreAmp::kTubeBias, false, false));
}

// The path goes into the module's raw block as far as the block holds it, and travels with the
// effect's chunk; a 3000-character path is cut to 2048 bytes in the file and in the block.
TEST_F(ModulePresetFile, ThePathGoesIntoTheRawBlockAsFarAsItFits)
{
    // Grows the folder with segments of at most 200 characters until it reaches 2900, then pads
    // the file name so the whole path is exactly 3000 characters.
    std::string folder = root.Path();
    while (folder.size() < 2900)
        folder += "/" + std::string(std::min<size_t>(200, 2900 - folder.size()), 'd');
    std::filesystem::create_directories(folder);
    const std::string longPath = folder + "/" + std::string(3000 - folder.size() - 8, 'n') + ".preset";
    ASSERT_EQ(longPath.size(), 3000u);

    struct Case
    {
        int blockSize;
        std::string path;
    };
    // Block sizes below and above 2048, with short and long paths. min(blockSize, 2048) bytes of
    // the path go into the block, zero-padded.
    const Case cases[] = {{100, PathOf("Small.preset")}, {100, longPath}, {3000, longPath}, {3000, PathOf("a.preset")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.blockSize) + " bytes, path of " + std::to_string(c.path.size()));
        CPlugin effect(nullptr);
        effect.AddRawParameterBlock(COMP_BLOCK, c.blockSize);
        // Fills the block with 0xAA so that bytes the save leaves alone can be told apart.
        const std::vector<uint8_t> filler(c.blockSize, 0xAA);
        effect.SetRawParameterBlock(COMP_BLOCK, filler.data());
        CModulePresetMenu menu = Menu(effect, 1);
        menu.SavePreset(c.path);
        ASSERT_EQ(menu.GetCurrentPresetPath(), c.path);

        const Bytes file = ReadFile(c.path);
        // The file stays 2120 bytes for any path length, because the path is cut to its 2048-byte
        // field.
        ASSERT_EQ(file.size(), 2120u);
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 8 + (long)std::min<size_t>(c.path.size(), 2048)),
                  c.path.substr(0, 2048));
        const size_t field = std::min<size_t>(c.blockSize, 2048);
        std::string expected = c.path.substr(0, field);
        expected.resize(field, '\0');
        EXPECT_EQ(BlockText(effect, COMP_BLOCK, field), expected);
        if (c.blockSize > 2048)
        {
            // Past the path field the block keeps what it held.
            EXPECT_EQ(BlockText(effect, COMP_BLOCK, c.blockSize).substr(2048), std::string(c.blockSize - 2048, '\xAA'));
        }
        const Bytes chunk = ChunkOf(effect, false);
        // The chunk ends with this block, so its path starts blockSize bytes before the chunk's
        // end.
        EXPECT_EQ(std::string(chunk.end() - c.blockSize, chunk.end() - c.blockSize + (long)field), expected);

        // Reset zeroes the whole block, including the bytes past the path field.
        menu.ResetPreset();
        EXPECT_EQ(BlockText(effect, COMP_BLOCK, c.blockSize), std::string(c.blockSize, '\0'));
    }
}

// A failed save raises one alert and changes neither the remembered path nor the block. The block
// still holds the good path and its terminating zero.
TEST_F(ModulePresetFile, AFailedSaveShowsTheAlertAndKeepsThePath)
{
    CPlugin effect(nullptr);
    effect.AddRawParameterBlock(COMP_BLOCK, 2048);
    CModulePresetMenu menu = Menu(effect, 1);
    const std::string good = PathOf("Good.preset");
    menu.SavePreset(good);
    ASSERT_TRUE(dialogs.calls.empty());

    menu.SavePreset(PathOf("no such folder/Bad.preset"));
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].kind, "alert");
    EXPECT_EQ(dialogs.calls[0].title, "File cannot be saved");
    EXPECT_EQ(dialogs.calls[0].text,
              "The file has not been saved, please check if you have sufficient permissions to create files in "
              "the specified location");
    EXPECT_FALSE(dialogs.calls[0].withCancel);
    EXPECT_EQ(menu.GetCurrentPresetPath(), good);
    EXPECT_EQ(BlockText(effect, COMP_BLOCK, good.size() + 1), good + '\0');
}
