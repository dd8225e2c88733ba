// Preset files: saving, loading, the path rules, failed saves and short or odd files, and the
// reset to defaults.
#include <gtest/gtest.h>

#include <unistd.h>

#include "Individual/Comp/Parameters.h"
#include "Platform/os/OsDoubles.h"
#include "StateSupport.h"

using namespace state_test;

namespace {

// A failed SavePreset must show this title and text exactly.
const char* const SAVE_FAILED_TITLE = "File cannot be saved";
const char* const SAVE_FAILED_TEXT =
    "The file has not been saved, please check if you have sufficient permissions to create files in "
    "the specified location";

// Each test gets a fresh support root and Comp as the product. The fake dialogs record alerts
// instead of showing them. scopedDialogs is declared after dialogs, because it takes the address
// of dialogs.
class PresetFileTest : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return root.Path() + "/" + name; }

    CScopedSupportRoot root;
    CScopedTestProduct product{kProductComp};
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs{&dialogs};
};

TEST_F(PresetFileTest, TheFileHoldsThePathThatWasCurrentBeforeIt)
{
    CInProcessEffect effect;
    effect.plugin->SetParameterUnscaled(Comp::kInput, 6.f);
    const std::string first = PathOf("First.preset"), second = PathOf("Second.preset");
    // No preset is current before this first save, so the path field of this file is left zero.
    effect.plugin->SavePreset(first.c_str());
    // The program name is the file name without its extension: "First.preset" gives "First".
    EXPECT_EQ(effect.plugin->GetCurrentProgramName(), "First");
    EXPECT_EQ(effect.CallsOf(audioMasterUpdateDisplay).size(), 1u);
    effect.plugin->SavePreset(second.c_str());

    const Bytes firstFile = ReadFile(first), secondFile = ReadFile(second);
    // 2120 is Comp's preset size in ProductCases. The path field runs from PATH_AT to MAP_AT, that
    // is 2056 − 8 = 2048 bytes.
    ASSERT_EQ(firstFile.size(), 2120u);
    EXPECT_EQ(Bytes(firstFile.begin() + 8, firstFile.begin() + 2056), Bytes(2048, 0));  // nothing was current
    // The first save made First current, so the second file records First's path.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(secondFile.data()) + 8), first);
    EXPECT_EQ(FloatAt(secondFile, PRESET_VALUES_AT + 8), 6.f);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(PresetFileTest, LoadingTakesTheValuesAndTheFilesOwnPath)
{
    CPlugin source(nullptr);
    source.SetParameterUnscaled(Comp::kInput, 6.f);
    // Power is 0 in the file. The loading effect must keep its own Power value.
    source.SetParameterUnscaled(POWER_PARAMETER, 0.f);
    const std::string elsewhere = PathOf("Elsewhere.preset"), path = PathOf("Warm.preset");
    source.SavePreset(elsewhere.c_str());
    source.SavePreset(path.c_str());  // its path field names Elsewhere

    CInProcessEffect effect(true);
    // Learning kOutput and then sending CC 9 maps CC 9 to that parameter. The load must leave this
    // map alone.
    effect.plugin->ActivateMidiLearn(Comp::kOutput, true);
    effect.plugin->OnMidiCC(9, 0.f);
    // Only the host calls made by the load are counted below.
    effect.host.ClearCalls();
    effect.plugin->LoadPreset(path.c_str());
    // The current path is the file that was opened, not the path stored inside it.
    EXPECT_EQ(std::string(effect.plugin->GetProgramPath()), path);
    EXPECT_EQ(effect.host.ProgramName(), "Warm");
    EXPECT_EQ(effect.plugin->GetParameterInfo(Comp::kInput)->value, 6.f);
    EXPECT_EQ(effect.plugin->GetParameterInfo(POWER_PARAMETER)->value, 1.f);  // kept
    EXPECT_EQ(effect.plugin->GetMidiMapEntry(9), 3);            // a preset has no map
    // The editor is refreshed once, before the load had made any host call.
    EXPECT_EQ(effect.editor->updates, std::vector<size_t>{0});
    // One automate call is made for each of Comp's 16 parameters.
    EXPECT_EQ(effect.CallsOf(audioMasterAutomate).size(), 16u);
    EXPECT_EQ(effect.CallsOf(audioMasterUpdateDisplay).size(), 1u);
}

TEST_F(PresetFileTest, AFailedSaveShowsTheAlertAndKeepsEverything)
{
    const std::string kept = PathOf("Kept.preset");
    const std::string folderFile = PathOf("AFile");
    WriteFile(folderFile, Bytes{1});
    const struct
    {
        const char* what;
        std::string path;
    } cases[] = {
        {"a folder that does not exist", PathOf("missing/x.preset")},
        {"a file used as a folder", folderFile + "/x.preset"},
        {"a folder itself", root.Path()},
        {"no name", ""},
        {"a full disk", "/dev/full"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.path == "/dev/full" && access("/dev/full", W_OK) != 0)
            continue;
        CInProcessEffect effect;
        // A good save first makes Kept current, so the check below shows that the failed save left
        // it current.
        effect.plugin->SavePreset(kept.c_str());
        dialogs.calls.clear();
        effect.host.ClearCalls();

        effect.plugin->SavePreset(c.path.c_str());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].kind, "alert");
        EXPECT_EQ(dialogs.calls[0].title, SAVE_FAILED_TITLE);
        EXPECT_EQ(dialogs.calls[0].text, SAVE_FAILED_TEXT);
        EXPECT_FALSE(dialogs.calls[0].withCancel);
        EXPECT_EQ(std::string(effect.plugin->GetProgramPath()), kept);
        // A failed save makes no host call: no rename and no display update.
        EXPECT_TRUE(effect.host.Calls().empty());
    }
}

TEST_F(PresetFileTest, WhatAFileHoldsDecidesWhetherItLoads)
{
    CPlugin source(nullptr);
    // Every parameter from kInput on is set to 2. This lets kDisplayType's value after the load
    // show whether the values were taken.
    for (int i = Comp::kInput; i < Comp::kNumParameters; ++i)
        source.SetParameterUnscaled(i, 2.f);
    const Bytes full = ChunkOf(source, true);
    Bytes gate = full;
    // The first four bytes now hold Gate's unique id, so Comp must refuse the file.
    PutInt32At(gate, 0, GetProductSetting(kProductGate).uniqueId);
    Bytes trailing = full;
    trailing.resize(full.size() + 5, 0xAB);

    const struct
    {
        const char* what;
        Bytes content;
        float lastValue;  // of parameter 15 afterwards; 5 means unchanged
    } cases[] = {
        {"a whole file", full, 2.f},
        {"bytes after the values", trailing, 2.f},
        {"the last value missing", Bytes(full.begin(), full.end() - 4), 0.f},
        {"the last value cut", Bytes(full.begin(), full.end() - 1), 0.f},
        {"256 bytes missing", Bytes(full.begin(), full.end() - 256), 0.f},
        {"257 bytes missing", Bytes(full.begin(), full.end() - 257), 5.f},
        {"an empty file", Bytes(), 5.f},
        {"another product's preset", gate, 5.f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("case.preset");
        WriteFile(path, c.content);
        CPlugin effect(nullptr);
        // The marker 5 differs from both 2 and 0, so an untouched value can be told apart.
        effect.SetParameterUnscaled(Comp::kDisplayType, 5.f);
        effect.LoadPreset(path.c_str());
        EXPECT_EQ(effect.GetParameterInfo(Comp::kDisplayType)->value, c.lastValue);
        EXPECT_EQ(std::string(effect.GetProgramPath()), path);  // opened, so current either way
    }
}

TEST_F(PresetFileTest, AFileThatCannotBeReadChangesNothingButWhatWasOpened)
{
    CPlugin effect(nullptr);
    const std::string kept = PathOf("Kept.preset");
    effect.SavePreset(kept.c_str());
    effect.SetParameterUnscaled(Comp::kInput, 4.f);

    // No file: missing, no path, or a folder.
    effect.LoadPreset(PathOf("missing.preset").c_str());
    EXPECT_EQ(std::string(effect.GetProgramPath()), kept);
    effect.LoadPreset(nullptr);
    EXPECT_EQ(std::string(effect.GetProgramPath()), kept);
    effect.LoadPreset(root.Path().c_str());
    EXPECT_EQ(std::string(effect.GetProgramPath()), kept);
    EXPECT_EQ(effect.GetParameterInfo(Comp::kInput)->value, 4.f);

    // Opened but unreadable whole: a file far larger than any preset.
    const std::string huge = PathOf("huge.preset");
    WriteFile(huge, ChunkOf(effect, true));
    // 64 << 20 is 67108864 bytes. The file grows far past any preset size, zero-filled.
    ASSERT_EQ(truncate(huge.c_str(), 64l << 20), 0);
    effect.LoadPreset(huge.c_str());
    // The file was opened, so its path becomes current even though its values are refused.
    EXPECT_EQ(std::string(effect.GetProgramPath()), huge);
    EXPECT_EQ(effect.GetParameterInfo(Comp::kInput)->value, 4.f);
}

TEST_F(PresetFileTest, AResetReturnsUnlockedValuesAndRawBlocksToTheirDefaults)
{
    for (bool withEditor : {false, true})
    {
        SCOPED_TRACE(withEditor);
        CInProcessEffect effect(withEditor);
        CPlugin& plugin = *effect.plugin;
        // Block 4 holds two raw bytes, 7 and 8. The reset must zero them.
        plugin.AddRawParameterBlock(4, 2);
        const uint8_t data[] = {7, 8};
        plugin.SetRawParameterBlock(4, data);
        for (int i = 0; i < Comp::kNumParameters; ++i)
            plugin.SetParameterUnscaled(i, 0.5f);
        const std::string path = PathOf("Loaded.preset");
        plugin.SavePreset(path.c_str());
        // The save and load make "Loaded" current, so the reset can be seen to clear the name.
        plugin.LoadPreset(path.c_str());
        effect.host.ClearCalls();
        effect.plugin->changes.clear();
        if (effect.editor)
            effect.editor->updates.clear();

        plugin.ResetPreset();
        EXPECT_EQ(plugin.GetParameterInfo(Comp::kPower)->value, 0.5f);  // Power rows keep theirs
        EXPECT_EQ(plugin.GetParameterInfo(Comp::kModulePower)->value, 0.5f);
        EXPECT_EQ(plugin.GetParameterInfo(Comp::kInput)->value, 0.f);
        // These are Comp's defaults for Ratio and SC Freq, not the 0.5 that was set.
        EXPECT_EQ(plugin.GetParameterInfo(Comp::kRatio)->value, 4.f);
        EXPECT_EQ(plugin.GetParameterInfo(Comp::kScFreq)->value, 20.f);
        EXPECT_EQ(Bytes(static_cast<uint8_t*>(plugin.GetRawParameterBlock(4)),
                        static_cast<uint8_t*>(plugin.GetRawParameterBlock(4)) + 2),
                  Bytes(2, 0));
        EXPECT_EQ(plugin.GetCurrentProgramName(), "");
        EXPECT_EQ(effect.host.ProgramName(), "Default Preset");
        // 16 parameters minus the two locked Power rows (0 and 14) gives 14 changes.
        EXPECT_EQ(effect.plugin->changes.size(), 14u);
        // The host is still told of all 16 parameters.
        EXPECT_EQ(effect.CallsOf(audioMasterAutomate).size(), 16u);
        // The display update follows all the automate calls.
        EXPECT_EQ(effect.host.Calls().back().opcode, audioMasterUpdateDisplay);
        if (withEditor)
        {
            EXPECT_EQ(effect.editor->updates, std::vector<size_t>{0});
        }
    }
}

}  // namespace
