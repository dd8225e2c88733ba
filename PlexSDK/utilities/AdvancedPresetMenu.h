// The preset browser: a text view showing the current preset's name that opens, when clicked,
// a menu of actions followed by every preset below the product's preset folder, one submenu per
// subfolder, with check marks along the path to the current preset. It also owns the folder
// layout on disk. Saving, loading and resetting only record the path here; subclasses decide
// what they mean. GUI thread only.
#pragma once

#include <string>

#include "Platform/gui/vstgui.h"

class CBaseMenuButton;
class CFileTree;
class CFileTreeItem;

namespace PresetMenuText {
constexpr const char* MENUITEM_DEFAULT_SETTINGS = "Default Preset";
constexpr const char* MENUITEM_SAVE_NEW_PRESET = "Save New Preset As...";
constexpr const char* MENUITEM_SAVE_CURRENT_PRESET = "Save Current Preset";
constexpr const char* MENUITEM_SHOW_EXPLORER = "Reveal in Finder...";
constexpr const char* MENUITEM_REFRESH = "Refresh";
constexpr const char* FILE_SLASH = "/";
}  // namespace PresetMenuText

class CAdvancedPresetMenu : public VSTGUI::CViewContainer, public CControlListener
{
public:
    // presetsSubPath: below the support root ("Tesselforge/VX-Comp/Plug-In Presets");
    // extension with its dot (".preset").
    CAdvancedPresetMenu(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, const char* presetsSubPath,
                        const char* userFolderName, const char* extension);
    CAdvancedPresetMenu(const CAdvancedPresetMenu& other);
    ~CAdvancedPresetMenu() override;

    // The user folder and every missing folder above it; failures are ignored.
    void CreatePresetDirectories();
    // The support root, the presets sub-path, and a closing slash.
    std::string GetFullPresetsPath() const;
    // Records the path, rebuilds the menu from a fresh scan and shows the file's name.
    void SetCurrentPresetPath(const char* path);
    void UpdateText(const char* text);
    void SetFont(VSTGUI::CFontDesc* font);
    void SetTextColor(const VSTGUI::CColor& color) { textColor = color; }
    void RebuildPresetMenu();
    void RecursiveInsertDirectory(VSTGUI::COptionMenu* menu, CFileTreeItem* folder);
    void SelectNextPreset();
    void SelectPrevPreset();
    void DoSavePresetAs();

    virtual void SavePreset(std::string path);
    virtual void LoadPreset(std::string path);
    virtual void ResetPreset();
    void valueChanged(VSTGUI::CControl* control) override;

    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& rect) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CAdvancedPresetMenu(*this); }

    const std::string& GetCurrentPresetPath() const { return currentPresetPath; }
    const std::string& GetDisplayText() const { return displayText; }
    CBaseMenuButton* GetMenuButton() const { return menuButton; }
    VSTGUI::CFontDesc* GetFont() const { return font; }
    const VSTGUI::CColor& GetTextColor() const { return textColor; }

protected:
    CFileTree* fileTree = nullptr;
    std::string displayText;
    std::string currentPresetPath;
    std::string presetsSubPath;
    std::string userFolderName;
    std::string extension;
    VSTGUI::CFontDesc* font = nullptr;
    VSTGUI::CColor textColor = {255, 255, 255, 150};
    CBaseMenuButton* menuButton = nullptr;

private:
    // True when the folder holds the tree's current file at some depth.
    bool InsertFolder(VSTGUI::COptionMenu* menu, CFileTreeItem* folder);
    // After an action: the name shown, a redraw and the editor's controls.
    void Refreshed();
    void StepTo(CFileTreeItem* file);
};
