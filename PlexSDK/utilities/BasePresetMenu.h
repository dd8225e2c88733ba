// The basic preset menu: the preset browser's text field and actions over a flat list, one
// submenu per category folder directly below the preset folder, stepping through the presets in
// the order the disk lists them. GUI thread only.
#pragma once

#include "BasePresetManager.h"
#include "PresetMenuBase.h"

namespace BasePresetMenuText {
constexpr const char* MENUITEM_NO_PRESETS = "[No presets found...]";
}

class CBasePresetMenu : public CPresetMenuBase
{
public:
    // presetsSubPath: below the support root; extension with its dot (".preset").
    CBasePresetMenu(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, const char* presetsSubPath,
                    const char* userFolderName, const char* extension);
    CBasePresetMenu(const CBasePresetMenu& other);

    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBasePresetMenu(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& rect) override;

    void valueChanged(VSTGUI::CControl* control) override;

    // Records the path, lists the presets again, rebuilds the menu and shows the file's name.
    void SetCurrentPresetPath(const char* path);
    void RebuildPresetMenu();
    void SelectNextPreset();
    void SelectPrevPreset();

    int GetCurrentPresetIndex() const { return currentPresetIndex; }
    const CBasePresetManager& GetPresetManager() const { return presetManager; }

protected:
    int currentPresetIndex = -1;
    CBasePresetManager presetManager;

private:
    void ChoosePreset(long tag, const std::string& title);
    // Loads the preset at index when there is one, then shows what is current.
    void StepTo(int index);
};
