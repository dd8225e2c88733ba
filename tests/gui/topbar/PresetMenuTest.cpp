// The preset browser as the user meets it: its menu, its actions with the real save panel
// (zenity faked), stepping through the tree, and its text.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "Platform/os/SupportFolder.h"
#include "PlexSDK/TopBar/PresetMenu.h"
#include "PresetTestSupport.h"

using namespace VSTGUI;
using namespace guitest;
namespace fs = std::filesystem;

namespace {

const char* const ACTIONS = "Save New Preset As...|Save Current Preset|Reveal in Finder...|Refresh|-";

class PresetBrowser : public CPresetWorld
{
protected:
    CPresetMenu* Open()
    {
        if (!frame)
            OpenEditor();
        browser = new CPresetMenu(effect, CRect(40, 4, 200, 26), frame, "Tesselforge/VX-Comp/Plug-In Presets",
                                  "00-User Presets", ".preset");
        frame->addView(browser);
        return browser;
    }
    void Choose(const std::vector<std::string>& titles)
    {
        popups.chooseTitles(titles);
        Click(120, 15);
        EXPECT_TRUE(popups.errors().empty()) << popups.errors().front();
    }
    std::string Menu()
    {
        popups.dismiss();
        Click(120, 15);
        return popups.shown().empty() ? "" : Describe(popups.shown().back());
    }
    // Drums holds Kick (3 dB), Snare (5 dB) and an empty folder; Bright (7 dB) lies at the top.
    void WriteTree()
    {
        WritePreset("Bright.preset", 7.f);
        WritePreset("Drums/Kick.preset", 3.f);
        WritePreset("Drums/Snare.preset", 5.f);
        MakeFolder("Drums/Old");
        MakeFolder("Empty");
        WriteFile("notes.txt", "x");
        WriteFile(".hidden.preset", "x");
        WriteFile("x.preset.bak", "x");
        WriteFile("Loud.PRESET", "x");
    }

    // A host project whose current preset path names any file at all.
    void LoadProjectNaming(const std::string& path)
    {
        void* data = nullptr;
        int size = 0;
        effect->GetChunk(&data, &size, false);
        std::vector<char> chunk(static_cast<char*>(data), static_cast<char*>(data) + size);
        std::fill(chunk.begin() + 8, chunk.begin() + 8 + 2048, 0);
        std::copy(path.begin(), path.end(), chunk.begin() + 8);
        effect->SetChunk(chunk.data(), size, false);
    }

    CPresetMenu* browser = nullptr;
};

TEST_F(PresetBrowser, MenuListsTheActionsThenTheTreeWithMarksAlongThePathToTheCurrentPreset)
{
    WriteTree();
    Open();
    EXPECT_TRUE(fs::is_directory(UserFolder()));
    EXPECT_EQ(browser->GetDisplayText(), "Default Preset");
    EXPECT_EQ(Menu(), std::string("Default Preset*|-|") + ACTIONS +
                          "|00-User Presets{}|Drums{Old{}|Kick|Snare}|Empty{}|Bright");

    const int updates = editor->updates;
    Choose({"Drums", "Snare"});
    EXPECT_FLOAT_EQ(Mark(), 5.f);
    EXPECT_EQ(ProgramPath(), Presets() + "/Drums/Snare.preset");
    EXPECT_EQ(browser->GetDisplayText(), "Snare");
    EXPECT_EQ(editor->updates, updates + 1);  // the editor's controls show the loaded values
    EXPECT_EQ(Menu(), std::string("Default Preset|-|") + ACTIONS +
                          "|00-User Presets{}|Drums*{Old{}|Kick|Snare*}|Empty{}|Bright");

    // An editor opened later shows the effect's preset.
    frame->removeView(browser);
    Open();
    EXPECT_EQ(browser->GetDisplayText(), "Snare");
    EXPECT_EQ(Menu(), std::string("Default Preset|-|") + ACTIONS +
                          "|00-User Presets{}|Drums*{Old{}|Kick|Snare*}|Empty{}|Bright");
}

// Each save with the real save panel: where it opens, the name it offers, and what ends up on
// disk and in the menu. Only a ".preset" path is overwritten without asking.
TEST_F(PresetBrowser, SavingThroughThePanel)
{
    struct CCase
    {
        const char* action;
        const char* current;    // preset folder path of the current preset, "" for none
        const char* answer;     // typed in the panel (relative to the user folder), null: cancel
        const char* defaultName;
        const char* saved;      // expected file, relative to the user folder; null: nothing saved
    };
    const CCase cases[] = {
        {"Save New Preset As...", "Drums/Kick.preset", "Warm.preset", "Kick", "Warm.preset"},
        {"Save New Preset As...", "", "Cold", "", "Cold.preset"},
        {"Save New Preset As...", "Drums/Kick.preset", nullptr, "Kick", nullptr},
        {"Save Current Preset", "", "Fresh", "", "Fresh.preset"},
        {"Save Current Preset", "victim.txt", "Safe", "victim", "Safe.preset"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.action) + " from '" + c.current + "'");
        fs::remove_all(Presets());
        WriteTree();
        WriteFile("victim.txt", "precious");
        effect->ResetPreset();
        if (std::string(c.current) == "victim.txt")
            LoadProjectNaming(Presets() + "/victim.txt");
        else if (*c.current)
            effect->LoadPreset((Presets() + "/" + c.current).c_str());
        Open();
        effect->SetParameterUnscaled(MARK_PARAMETER, -4.f);
        AnswerSavePanel(c.answer ? UserFolder() + "/" + c.answer : "", c.answer != nullptr);

        Choose({c.action});

        ASSERT_TRUE(SavePanelShown());
        const std::vector<std::string> args = SavePanelArguments();
        EXPECT_NE(std::find(args.begin(), args.end(), "--filename=" + UserFolder() + "/" + c.defaultName),
                  args.end());
        if (c.saved)
        {
            const std::string saved = UserFolder() + "/" + c.saved;
            EXPECT_EQ(fs::file_size(saved), 2120u);
            EXPECT_EQ(ProgramPath(), saved);
            EXPECT_EQ(browser->GetDisplayText(), fs::path(c.saved).stem().string());
            EXPECT_NE(Menu().find("00-User Presets*{" + fs::path(c.saved).stem().string() + "*}"), std::string::npos);
        }
        else
            EXPECT_EQ(ProgramPath(), Presets() + "/" + c.current);
        std::ifstream victim(Presets() + "/victim.txt");
        std::string text;
        victim >> text;
        EXPECT_EQ(text, "precious");
        frame->removeView(browser);
    }
}

TEST_F(PresetBrowser, SaveCurrentPresetOverwritesThePresetFileWithoutAsking)
{
    WriteTree();
    Open();
    Choose({"Drums", "Kick"});
    effect->SetParameterUnscaled(MARK_PARAMETER, -9.f);
    AnswerSavePanel("", false);
    Choose({"Save Current Preset"});
    EXPECT_FALSE(SavePanelShown());
    effect->ResetPreset();
    effect->LoadPreset((Presets() + "/Drums/Kick.preset").c_str());
    EXPECT_FLOAT_EQ(Mark(), -9.f);
}

// After every action the menu shows the effect's preset, the one the host names: a save that
// failed or a preset that cannot be read leaves it as it was, and a chosen path too long for the
// panel's buffer is a failed save that writes nothing, not a save to the path cut short.
TEST_F(PresetBrowser, AFailedSaveOrLoadLeavesTheEffectsPresetShown)
{
    WriteTree();
    // A file that the chosen path, cut to the 2047 bytes the buffer holds, would name.
    std::string folder = UserFolder();
    while (folder.size() < 1800)
        folder += "/" + std::string(200, 'd');
    fs::create_directories(folder);
    std::string victim = folder + "/";
    victim += std::string(2047 - victim.size() - 7, 'v') + ".preset";
    std::ofstream(victim) << "precious";
    const std::string kick = Presets() + "/Drums/Kick.preset";

    const struct
    {
        const char* what;
        std::string answer;  // the save panel's; empty: the menu's Snare, deleted meanwhile
    } cases[] = {
        {"a save into a folder that is gone", UserFolder() + "/gone/Warm.preset"},
        {"a save to a path that does not fit", victim + "/Tail.preset"},
        {"a preset that cannot be read", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WritePreset("Drums/Snare.preset", 5.f);
        Open();
        Choose({"Drums", "Kick"});
        AnswerSavePanel(c.answer);
        if (c.answer.empty())
        {
            fs::remove(Presets() + "/Drums/Snare.preset");
            Choose({"Drums", "Snare"});
        }
        else
            Choose({"Save New Preset As..."});

        EXPECT_EQ(ProgramPath(), kick);
        EXPECT_EQ(browser->GetDisplayText(), "Kick");
        EXPECT_NE(Menu().find("|Drums*{Old{}|Kick*"), std::string::npos);
        const std::vector<std::string> last = SavePanelArguments();  // the alert follows the panel
        EXPECT_EQ(std::find(last.begin(), last.end(), "--title=File cannot be saved") != last.end(),
                  !c.answer.empty());
        EXPECT_FALSE(fs::exists(UserFolder() + "/gone"));
        std::ifstream in(victim);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "precious");
        frame->removeView(browser);
    }
}

// The host may ask for the program name on its own thread while the editor loads presets.
TEST_F(PresetBrowser, TheProgramNameIsReadOnAnotherThreadWhilePresetsLoad)
{
    const std::string shortName = WritePreset("Kick.preset", 1.f);
    const std::string longName = WritePreset("Drums/A Much Longer Preset Name.preset", 2.f);
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread host([&] {
        while (!done.load())
        {
            const std::string name = effect->GetCurrentProgramName();
            if (name != "" && name != "Kick" && name != "A Much Longer Preset Name" && name != "Project")
                ++torn;
        }
    });
    for (int i = 0; i < 200; ++i)
    {
        effect->LoadPreset(shortName.c_str());
        effect->LoadPreset(longName.c_str());
        LoadProjectNaming(root.Path() + "/Project.preset");
        effect->ResetPreset();
    }
    done = true;
    host.join();
    EXPECT_EQ(torn.load(), 0);
}

TEST_F(PresetBrowser, DefaultPresetResetsAndRevealOpensTheFolderThatHoldsThePreset)
{
    WriteTree();
    Open();
    Choose({"Reveal in Finder..."});
    Choose({"Drums", "Kick"});
    EXPECT_FLOAT_EQ(Mark(), 3.f);
    Choose({"Reveal in Finder..."});
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{"folder:" + Presets() + "/", "folder:" + Presets() + "/Drums"}));

    Choose({"Default Preset"});
    EXPECT_FLOAT_EQ(Mark(), 0.f);
    EXPECT_EQ(ProgramPath(), "");
    EXPECT_EQ(browser->GetDisplayText(), "Default Preset");
    EXPECT_EQ(Menu().substr(0, 16), "Default Preset*|");
}

TEST_F(PresetBrowser, RefreshDropsADeletedPresetAndKeepsItsName)
{
    WriteTree();
    Open();
    Choose({"Drums", "Snare"});
    fs::remove(Presets() + "/Drums/Snare.preset");
    WritePreset("Drums/Tom.preset", 1.f);
    Choose({"Refresh"});
    EXPECT_EQ(browser->GetDisplayText(), "Snare");
    EXPECT_EQ(Menu(), std::string("Default Preset|-|") + ACTIONS +
                          "|00-User Presets{}|Drums{Old{}|Kick|Tom}|Empty{}|Bright");
}

// With A (a1, a2), an empty E, B (b1) and r1, r2 at the top, stepping runs through the files in
// depth-first order and wraps at both ends.
TEST_F(PresetBrowser, SteppingWrapsAroundAndStartsOverFromOutsideTheFolder)
{
    WritePreset("A/a1.preset", 1.f);
    WritePreset("A/a2.preset", 2.f);
    MakeFolder("E");
    WritePreset("B/b1.preset", 3.f);
    WritePreset("r1.preset", 4.f);
    WritePreset("r2.preset", 5.f);
    const std::string outside = WritePreset(root.Path() + "/elsewhere/out.preset", 9.f);
    Open();

    std::vector<float> forward;
    for (int i = 0; i < 6; ++i)
    {
        browser->SelectNextPreset();
        forward.push_back(Mark());
    }
    EXPECT_EQ(forward, (std::vector<float>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(browser->GetDisplayText(), "a1");
    browser->SelectPrevPreset();
    EXPECT_FLOAT_EQ(Mark(), 5.f);
    browser->SelectPrevPreset();
    EXPECT_FLOAT_EQ(Mark(), 4.f);

    // A preset from outside the folder is in no place of the tree.
    browser->LoadPreset(outside);
    browser->SetCurrentPresetPath(outside.c_str());
    browser->SelectNextPreset();
    EXPECT_FLOAT_EQ(Mark(), 1.f);
    browser->LoadPreset(outside);
    browser->SetCurrentPresetPath(outside.c_str());
    browser->SelectPrevPreset();
    EXPECT_FLOAT_EQ(Mark(), 5.f);
}

TEST_F(PresetBrowser, SteppingWithOneOrNoPresets)
{
    Open();
    browser->SelectNextPreset();
    browser->SelectPrevPreset();
    EXPECT_EQ(ProgramPath(), "");
    EXPECT_EQ(browser->GetDisplayText(), "Default Preset");

    // A file added outside the program shows after the next action.
    WritePreset("Only.preset", 6.f);
    browser->SelectNextPreset();
    EXPECT_EQ(ProgramPath(), "");
    Choose({"Refresh"});
    browser->SelectNextPreset();
    effect->SetParameterUnscaled(MARK_PARAMETER, 0.f);
    browser->SelectNextPreset();  // the one preset again
    EXPECT_FLOAT_EQ(Mark(), 6.f);
    EXPECT_EQ(ProgramPath(), Presets() + "/Only.preset");
}

// Without a folder it may create (the root lies inside a file), the browser offers its actions
// and nothing else.
TEST_F(PresetBrowser, UnusablePresetFolderLeavesOnlyTheActions)
{
    std::ofstream(root.Path() + "/file") << "x";
    os::SetSupportFolderRoot(root.Path() + "/file");
    Open();
    EXPECT_EQ(Menu(), std::string("Default Preset*|-|") + ACTIONS);
    browser->SelectNextPreset();
    EXPECT_EQ(ProgramPath(), "");
    os::SetSupportFolderRoot(root.Path());
}

// A copy owns its tree and its menu: it works on after the original is gone.
TEST_F(PresetBrowser, ACopyWorksWithoutTheOriginal)
{
    WriteTree();
    Open();
    Choose({"Drums", "Kick"});
    auto* copy = static_cast<CPresetMenu*>(browser->newCopy());
    EXPECT_TRUE(copy->isTypeOf("CPresetMenu"));
    EXPECT_TRUE(copy->isTypeOf("CAdvancedPresetMenu"));
    EXPECT_EQ(copy->GetDisplayText(), "Kick");
    frame->removeView(browser);
    frame->addView(copy);
    browser = copy;
    Choose({"Drums", "Snare"});
    EXPECT_FLOAT_EQ(Mark(), 5.f);
    EXPECT_EQ(copy->GetDisplayText(), "Snare");
}

// The name is drawn centred in the view, in the browser's colour and font, and nothing else is.
TEST_F(PresetBrowser, TextIsCentredInItsColourAndFont)
{
    WritePreset("Drums/Snare.preset", 5.f);
    effect->LoadPreset((Presets() + "/Drums/Snare.preset").c_str());
    // A black frame of its own, so every lit pixel is the text's.
    frame = new CFrame(CRect(0, 0, 400, 60), nullptr, nullptr);
    frame->setBackgroundColor(MakeCColor(0, 0, 0));
    Open();
    CFontDesc* font = new CFontDesc("Arial", 16, kBoldFace);
    browser->SetFont(font);
    font->forget();
    browser->SetTextColor(MakeCColor(255, 0, 0, 255));
    frame->redraw(nullptr);

    // The same text drawn by the library in that font, centred in the same rectangle.
    CFrame* reference = new CFrame(CRect(0, 0, 400, 60), nullptr, nullptr);
    reference->setBackgroundColor(MakeCColor(0, 0, 0));
    reference->redraw(nullptr);
    CDrawContext* context = reference->getDrawContext();
    CFontDesc* same = new CFontDesc("Arial", 16, kBoldFace);
    context->setFont(same, 0, -1);
    same->forget();
    context->setFontColor(MakeCColor(255, 0, 0, 255));
    context->drawString("Snare", CRect(40, 4, 200, 26), false, kCenterText);

    long left = 400, right = -1, differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
        {
            const uint32_t p = Pixel(frame, x, y);
            differing += p != Pixel(reference, x, y);
            EXPECT_EQ(p & 0x0000FFFF, 0u) << "not red at " << x << "," << y;
            if (p & 0x00FF0000)
            {
                left = std::min<long>(left, x);
                right = std::max<long>(right, x);
            }
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GE(right, left);
    EXPECT_NEAR((left + right + 1) / 2.0, 120.0, 1.5);  // the view's centre
    reference->forget();
    frame->forget();
    frame = nullptr;
}

}  // namespace
