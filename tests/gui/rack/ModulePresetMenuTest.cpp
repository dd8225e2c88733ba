// The module preset menu as the user meets it: saving through the panel, a save that fails,
// choosing a module preset and the default.
#include <gtest/gtest.h>

#include <filesystem>

#include "Sources/GUI/ModulePresetMenu.h"
#include "tests/gui/topbar/PresetTestSupport.h"

using namespace VSTGUI;
using namespace guitest;
namespace fs = std::filesystem;

namespace {

class ModulePresetMenu : public CPresetWorld
{
protected:
    void SetUp() override
    {
        CPresetWorld::SetUp();
        OpenEditor();
        menu = new CModulePresetMenu(effect, 1, CRect(40, 4, 200, 26), frame, "Tesselforge/VX-Comp/Plug-In Presets",
                                     "00-User Presets", MODULE_PRESET_FILE_EXTENSION);
        frame->addView(menu);
    }
    void Choose(const std::vector<std::string>& titles)
    {
        popups.chooseTitles(titles);
        Click(120, 15);
        ASSERT_TRUE(popups.errors().empty()) << popups.errors().front();
    }

    CModulePresetMenu* menu = nullptr;
    os::CFakeDialogs dialogs;
    os::CScopedDialogs scopedDialogs{&dialogs};
};

}  // namespace

TEST_F(ModulePresetMenu, SavesChoosesAndResetsTheModulesSettings)
{
    EXPECT_TRUE(menu->isTypeOf("CModulePresetMenu") && menu->isTypeOf("CAdvancedPresetMenu"));
    effect->SetParameterUnscaled(MARK_PARAMETER, 9.f);
    dialogs.panelChoice = UserFolder() + "/Nine.preset";
    Choose({"Save New Preset As..."});
    EXPECT_EQ(fs::file_size(UserFolder() + "/Nine.preset"), 2120u);
    EXPECT_EQ(menu->GetDisplayText(), "Nine");

    // A folder the panel may offer but that cannot be written: the alert, and Nine stays.
    dialogs.panelChoice = Presets() + "/gone/Ten.preset";
    Choose({"Save New Preset As..."});
    ASSERT_EQ(dialogs.calls.back().kind, "alert");
    EXPECT_EQ(dialogs.calls.back().title, "File cannot be saved");
    EXPECT_EQ(menu->GetCurrentPresetPath(), UserFolder() + "/Nine.preset");
    EXPECT_EQ(menu->GetDisplayText(), "Nine");

    Choose({"Default Preset"});
    EXPECT_FLOAT_EQ(Mark(), 0.f);
    EXPECT_EQ(menu->GetDisplayText(), "Default Preset");
    Choose({"00-User Presets", "Nine"});
    EXPECT_FLOAT_EQ(Mark(), 9.f);
    EXPECT_EQ(menu->GetDisplayText(), "Nine");
    EXPECT_EQ(ProgramPath(), "");  // the effect's own preset is not the module's
}
