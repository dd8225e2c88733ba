// The basic preset menu: one level of categories in disk order, choosing and stepping over the
// flat list, its actions, and its text.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "Platform/os/SupportFolder.h"
#include "PlexSDK/BaseControls.h"
#include "PlexSDK/utilities/BasePresetMenu.h"
#include "tests/gui/topbar/PresetTestSupport.h"

using namespace VSTGUI;
using namespace guitest;
namespace fs = std::filesystem;

namespace {

// Records what the menu asks of a subclass.
class CRecordingMenu : public CBasePresetMenu
{
public:
    using CBasePresetMenu::CBasePresetMenu;
    // Each override logs the request and then runs the base version, so the menu keeps its own
    // behaviour while the test reads, in order, what it asked for.
    void SavePreset(std::string path) override
    {
        calls.push_back("save " + path);
        CBasePresetMenu::SavePreset(path);
    }
    void LoadPreset(std::string path) override
    {
        calls.push_back("load " + path);
        CBasePresetMenu::LoadPreset(path);
    }
    void ResetPreset() override
    {
        calls.push_back("reset");
        CBasePresetMenu::ResetPreset();
    }
    // The copy constructor also copies calls, so a copy starts with the original's log.
    VSTGUI::CView* newCopy() const override { return new CRecordingMenu(*this); }
    std::vector<std::string> calls;
};

class BasePresetMenu : public CPresetWorld
{
protected:
    CRecordingMenu* Open()
    {
        if (!frame)
            OpenEditor();
        // The popup spans 40..200 by 4..26, so the helpers' click at (120, 15) lands on it. The
        // last two arguments are the user-preset folder name and the extension counted as a
        // preset.
        menu = new CRecordingMenu(CRect(40, 4, 200, 26), frame, "Tesselforge/VX-Comp/Plug-In Presets",
                                  "00-User Presets", ".preset");
        frame->addView(menu);
        return menu;
    }
    void Choose(const std::vector<std::string>& titles)
    {
        popups.chooseTitles(titles);
        Click(120, 15);
        // If the scripted driver cannot follow the title path, it reports an error, and the first
        // error is printed.
        ASSERT_TRUE(popups.errors().empty()) << popups.errors().front();
    }
    const std::vector<CScriptedPopupDriver::CShownItem>& Shown()
    {
        // Dismissing makes the click open the menu and close it with nothing chosen, so the items
        // can be read without loading anything.
        popups.dismiss();
        Click(120, 15);
        return popups.shown().back();
    }
    // The categories shown, each with its presets and "*" on checked items.
    std::map<std::string, std::set<std::string>> ShownCategories()
    {
        std::map<std::string, std::set<std::string>> categories;
        for (const auto& item : Shown())
            if (item.hasSubmenu)
            {
                // Only items with a submenu count as categories. A checked one gets "*" appended,
                // e.g. "Drums*" holding "Snare*", so one map comparison checks both contents and
                // checks.
                std::set<std::string>& presets = categories[item.title + (item.marked ? "*" : "")];
                for (const auto& preset : item.submenu)
                    presets.insert(preset.title + (preset.marked ? "*" : ""));
            }
        return categories;
    }
    std::vector<std::string> ListedPaths() const
    {
        std::vector<std::string> paths;
        for (const CPresetInfo& info : menu->GetPresetManager().GetPresetInfoVector())
            paths.push_back(info.path);
        return paths;
    }
    // Drums holds Kick and Snare, Keys holds Pad; a file at the top counts for nothing.
    void WriteTree()
    {
        // The values differ per file. Top sits at the root and, like any root file, is listed in
        // no category.
        WritePreset("Top.preset", 1.f);
        WritePreset("Drums/Kick.preset", 3.f);
        WritePreset("Drums/Snare.preset", 5.f);
        WritePreset("Keys/Pad.preset", 7.f);
    }

    CRecordingMenu* menu = nullptr;
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs{&dialogs};
};

}  // namespace

TEST_F(BasePresetMenu, ListsOneLevelOfCategoryFoldersAndNeverFollowsALink)
{
    WriteTree();
    WriteFile("Drums/old.preset.bak", "x");  // the extension anywhere in the name counts
    WriteFile("Drums/notes.txt", "x");
    MakeFolder("Drums/Loops.preset");         // so does a folder
    MakeFolder("Drums/Deeper/x.preset");      // but nothing below it
    WritePreset(".hidden/Secret.preset", 1.f);
    CTempFolder outside;
    WritePreset(outside.Path() + "/Elsewhere.preset", 1.f);
    // The link at the top adds no category, and Elsewhere inside its target never appears. The
    // link named with the extension inside Keys is listed only as the entry "Linked".
    ASSERT_EQ(symlink(outside.Path().c_str(), (Presets() + "/Linked").c_str()), 0);
    ASSERT_EQ(symlink(outside.Path().c_str(), (Presets() + "/Keys/Linked.preset").c_str()), 0);

    Open();
    EXPECT_EQ(menu->GetDisplayText(), "Default Preset");
    const auto& shown = Shown();
    // The first seven items are fixed actions and separators (the empty titles); categories follow
    // them.
    ASSERT_GE(shown.size(), 7u);
    const char* actions[] = {"Default Preset", "", "Save New Preset As...", "Save Current Preset",
                             "Reveal in Finder...", "Refresh", ""};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(shown[i].title, actions[i]);
    EXPECT_TRUE(shown[0].marked);
    using Categories = std::map<std::string, std::set<std::string>>;
    // 00-User Presets is listed though it holds nothing. .hidden and Deeper are absent, and
    // old.preset.bak shows as "old.pre".
    EXPECT_EQ(ShownCategories(),
              (Categories{{"00-User Presets", {}},
                          {"Drums", {"Kick", "Snare", "old.pre", "Loops"}},
                          {"Keys", {"Pad", "Linked"}}}));
    for (const std::string& path : ListedPaths())
        EXPECT_EQ(path.find("//"), std::string::npos) << path;
    EXPECT_NE(std::find(ListedPaths().begin(), ListedPaths().end(), Presets() + "/Drums/Kick.preset"),
              ListedPaths().end());
}

TEST_F(BasePresetMenu, NoPresetsFoundOnlyWithoutAnyFolder)
{
    os::CFakeFileManager noFolders;
    os::CScopedFileManager scoped(&noFolders);
    WritePreset("Top.preset", 1.f);
    Open();
    const auto& shown = Shown();
    // Seven actions plus a disabled placeholder, because no category folder exists and Top.preset
    // at the root does not count.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[7].title, "[No presets found...]");
    EXPECT_TRUE(shown[7].flags & CMenuItem::kDisabled);

    MakeFolder("Empty");
    Choose({"Refresh"});
    EXPECT_EQ(ShownCategories(), (std::map<std::string, std::set<std::string>>{{"Empty", {}}}));
    // Still eight items: the Empty category takes the placeholder's place, so one empty folder is
    // enough to drop it.
    EXPECT_EQ(Shown().size(), 8u);
}

TEST_F(BasePresetMenu, ChoosingAPresetLoadsItAndMarksItsCategory)
{
    WriteTree();
    Open();
    Choose({"Drums", "Snare"});
    const std::string snare = Presets() + "/Drums/Snare.preset";
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"load " + snare}));
    // On a choice, the current path, its index in the flat listing and the shown stem all change
    // together.
    EXPECT_EQ(menu->GetCurrentPresetPath(), snare);
    EXPECT_EQ(ListedPaths()[(size_t)menu->GetCurrentPresetIndex()], snare);
    EXPECT_EQ(menu->GetDisplayText(), "Snare");
    EXPECT_EQ(editor->updates, 1);  // the controls show what was loaded
    // Default Preset loses its check once a file is current.
    EXPECT_FALSE(Shown()[0].marked);
    EXPECT_EQ(ShownCategories()["Drums*"], (std::set<std::string>{"Kick", "Snare*"}));

    // A copy answers its own menu, also once the original is gone.
    CRecordingMenu* copy = static_cast<CRecordingMenu*>(menu->newCopy());
    frame->removeView(menu);
    menu = copy;
    frame->addView(menu);
    EXPECT_EQ(static_cast<CControl*>(menu->GetMenuButton())->getListener(), menu);
    Choose({"Keys", "Pad"});
    EXPECT_EQ(menu->calls.back(), "load " + Presets() + "/Keys/Pad.preset");
    EXPECT_EQ(menu->GetDisplayText(), "Pad");
}

TEST_F(BasePresetMenu, SteppingRunsOverTheListingAndWrapsAround)
{
    WriteTree();
    Open();
    const std::vector<std::string> listed = ListedPaths();
    // Three files are listed; Top at the root is left out.
    ASSERT_EQ(listed.size(), 3u);
    struct Case
    {
        const char* start;  // "" none, "first", "last" or "outside"
        bool next;
        size_t loaded;
    };
    // With no current preset, or one outside the listing (index -1), next starts at 0 and previous
    // at the last, 2. From 2, next wraps to 0; from 0, previous wraps to 2 and next goes to 1.
    const Case cases[] = {
        {"", true, 0}, {"", false, 2}, {"last", true, 0}, {"first", false, 2}, {"first", true, 1},
        {"outside", true, 0}, {"outside", false, 2},
    };
    for (const Case& c : cases)
    {
        const std::string start = c.start;
        SCOPED_TRACE(start + (c.next ? " next" : " previous"));
        menu->SetCurrentPresetPath(start == "first"  ? listed[0].c_str()
                                   : start == "last" ? listed[2].c_str()
                                   : start == "outside" ? "/elsewhere/Far.preset"
                                                        : "");
        EXPECT_EQ(menu->GetCurrentPresetIndex(), start == "first" ? 0 : start == "last" ? 2 : -1);
        menu->calls.clear();
        c.next ? menu->SelectNextPreset() : menu->SelectPrevPreset();
        EXPECT_EQ(menu->calls, (std::vector<std::string>{"load " + listed[c.loaded]}));
        EXPECT_EQ(menu->GetCurrentPresetIndex(), (int)c.loaded);
        // The display text is the file's stem, e.g. "Kick" for ".../Drums/Kick.preset".
        EXPECT_EQ(menu->GetDisplayText(), fs::path(listed[c.loaded]).stem().string());
    }
}

TEST_F(BasePresetMenu, SteppingWithoutPresetsLoadsNothing)
{
    MakeFolder("Empty");
    Open();
    menu->SetCurrentPresetPath("/elsewhere/Far.preset");
    menu->SelectNextPreset();
    menu->SelectPrevPreset();
    // With an empty listing neither direction loads, and the outside path and index -1 stay as
    // they were.
    EXPECT_TRUE(menu->calls.empty());
    EXPECT_EQ(menu->GetCurrentPresetPath(), "/elsewhere/Far.preset");
    EXPECT_EQ(menu->GetCurrentPresetIndex(), -1);
}

TEST_F(BasePresetMenu, Actions)
{
    WriteTree();
    Open();
    const std::string kick = Presets() + "/Drums/Kick.preset";
    menu->SetCurrentPresetPath(kick.c_str());

    Choose({"Save Current Preset"});  // a preset file is overwritten without asking
    Choose({"Reveal in Finder..."});
    Choose({"Default Preset"});
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"save " + kick, "reset"}));
    // Reveal opens the folder holding the current preset through the launcher, recorded with the
    // "folder:" prefix.
    EXPECT_EQ(launcher.opened, (std::vector<std::string>{"folder:" + Presets() + "/Drums"}));
    EXPECT_EQ(menu->GetDisplayText(), "Default Preset");
    // Neither the save in place nor reveal nor reset opens a dialog.
    EXPECT_TRUE(dialogs.calls.empty());

    // Any other current path is saved through the panel, in the user folder.
    menu->SetCurrentPresetPath("/tmp/notes.txt");
    menu->calls.clear();
    // The panel returns this path; the save goes there and the display follows its stem.
    dialogs.panelChoice = UserFolder() + "/Fresh.preset";
    Choose({"Save Current Preset"});
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].folder, UserFolder());
    // The panel offers the old file's stem, "notes", as the default name even though that file is
    // not a preset.
    EXPECT_EQ(dialogs.calls[0].defaultName, "notes");
    EXPECT_EQ(menu->calls, (std::vector<std::string>{"save " + UserFolder() + "/Fresh.preset"}));
    EXPECT_EQ(menu->GetDisplayText(), "Fresh");
}

TEST_F(BasePresetMenu, ShowsTheCurrentPresetsName)
{
    WriteTree();
    Open();
    menu->SetCurrentPresetPath((Presets() + "/Keys/Pad.preset").c_str());
    // Invalidating and idling the frame redraws it, so the comparison sees the menu with Pad
    // current.
    frame->invalid();
    frame->idle();
    EXPECT_TRUE(MatchesGolden(frame, "base-preset-menu"));
}
