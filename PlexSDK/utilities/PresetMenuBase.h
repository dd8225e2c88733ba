// What the preset menus share: the text field with the current preset's name over a menu button,
// the preset folder with its user folder, and the actions that head the menu. Saving, loading and
// resetting only record the path here; subclasses decide what they mean. GUI thread only.
#pragma once

#include <string>

#include "Platform/gui/vstgui.h"

class CBaseMenuButton;

namespace PresetMenuText {
constexpr const char* MENUITEM_DEFAULT_SETTINGS = "Default Preset";
constexpr const char* MENUITEM_SAVE_NEW_PRESET = "Save New Preset As...";
constexpr const char* MENUITEM_SAVE_CURRENT_PRESET = "Save Current Preset";
constexpr const char* MENUITEM_SHOW_EXPLORER = "Reveal in Finder...";
constexpr const char* MENUITEM_REFRESH = "Refresh";
constexpr const char* FILE_SLASH = "/";
}  // namespace PresetMenuText

class CPresetMenuBase : public VSTGUI::CViewContainer, public CControlListener
{
public:
    ~CPresetMenuBase() override;

    virtual void SavePreset(std::string path);
    virtual void LoadPreset(std::string path);
    virtual void ResetPreset();

    // The user folder and every missing folder above it; failures are ignored.
    void CreatePresetDirectories();
    // The support root, the presets sub-path, and a closing slash.
    std::string GetFullPresetsPath() const;
    void UpdateText(const char* text);
    void DoSavePresetAs();

    const std::string& GetDisplayText() const { return displayText; }
    const std::string& GetCurrentPresetPath() const { return currentPresetPath; }
    CBaseMenuButton* GetMenuButton() const { return menuButton; }

protected:
    // presetsSubPath: below the support root ("Tesselforge/VX-Comp/Plug-In Presets"); extension
    // with its dot (".preset"). The menu button covers the view and reports with buttonTag.
    CPresetMenuBase(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, const char* presetsSubPath,
                    const char* userFolderName, const char* extension, long buttonTag);
    // The container copies the button first among the children; it answers to the copy, whose
    // subclass makes its menu again.
    CPresetMenuBase(const CPresetMenuBase& other);

    // The entries above the presets: the default preset, checked when no preset is current, and
    // the actions between separators.
    void AddActionEntries();
    // Performs the action the title names; false when it names none.
    bool PerformAction(const std::string& title);
    // After an action: the name shown, a redraw and the editor's controls.
    void Refreshed();

    std::string displayText;
    std::string currentPresetPath;
    std::string presetsSubPath;
    std::string userFolderName;
    std::string extension;
    VSTGUI::CFontDesc* font = nullptr;
    VSTGUI::CColor textColor = {255, 255, 255, 150};
    CBaseMenuButton* menuButton = nullptr;
};
