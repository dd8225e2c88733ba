// The basic preset menu: the preset browser's text field and actions over a flat list, one
// submenu per category folder directly below the preset folder, stepping through the presets in
// the order the disk lists them. Saving, loading and resetting only record the path here;
// subclasses decide what they mean. GUI thread only.
#pragma once

#include <string>

#include "BasePresetManager.h"
#include "Platform/gui/vstgui.h"

class CBaseMenuButton;

namespace BasePresetMenuText {
constexpr const char* MENUITEM_NO_PRESETS = "[No presets found...]";
}

class CBasePresetMenu : public VSTGUI::CViewContainer, public CControlListener
{
public:
    // presetsSubPath: below the support root; extension with its dot (".preset").
    CBasePresetMenu(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, const char* presetsSubPath,
                    const char* userFolderName, const char* extension);
    CBasePresetMenu(const CBasePresetMenu& other);
    ~CBasePresetMenu() override;

    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBasePresetMenu(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& rect) override;

    virtual void SavePreset(std::string path);
    virtual void LoadPreset(std::string path);
    virtual void ResetPreset();
    void valueChanged(VSTGUI::CControl* control) override;

    // The user folder and every missing folder above it; failures are ignored.
    void CreatePresetDirectories();
    // The support root, the presets sub-path, and a closing slash.
    std::string GetFullPresetsPath() const;
    // Records the path, lists the presets again, rebuilds the menu and shows the file's name.
    void SetCurrentPresetPath(const char* path);
    void UpdateText(const char* text);
    void RebuildPresetMenu();
    void SelectNextPreset();
    void SelectPrevPreset();
    void DoSavePresetAs();

    const std::string& GetDisplayText() const { return displayText; }
    const std::string& GetCurrentPresetPath() const { return currentPresetPath; }
    int GetCurrentPresetIndex() const { return currentPresetIndex; }
    CBaseMenuButton* GetMenuButton() const { return menuButton; }
    const CBasePresetManager& GetPresetManager() const { return presetManager; }

protected:
    std::string displayText;
    std::string currentPresetPath;
    std::string presetsSubPath;
    std::string userFolderName;
    std::string extension;
    VSTGUI::CFontDesc* font = nullptr;
    VSTGUI::CColor textColor = {255, 255, 255, 150};
    int currentPresetIndex = -1;
    CBaseMenuButton* menuButton = nullptr;
    CBasePresetManager presetManager;

private:
    void PerformAction(const std::string& title);
    void ChoosePreset(long tag, const std::string& title);
    // Loads the preset at index when there is one, then shows what is current.
    void StepTo(int index);
    // After an action: the name shown, a redraw and the editor's controls.
    void Refreshed();
};
