// The strip along the top of every product editor: the settings menu button at the left, the
// preset browser between its previous and next buttons in the middle, the power switch at the
// right. It fills the settings menu (the product's options, the manual, the web pages, the about
// box) and turns the two preset buttons into steps of the browser. GUI thread only.
#pragma once

#include "Platform/gui/vstgui.h"

class CBaseEditor;
class CBaseEffect;
class CBaseMenuButton;
class CPresetMenu;

class CTopBar : public VSTGUI::CViewContainer, public CControlListener
{
public:
    // presetMenuWidth and presetMenuHeight: the preset area (browser and its two buttons),
    // centred in the bar.
    CTopBar(CBaseEditor* editor, CBaseEffect* effect, const VSTGUI::CRect& size, long presetMenuWidth,
            long presetMenuHeight, VSTGUI::CFontDesc* presetFont, const VSTGUI::CColor& presetColor,
            bool showStatusBar, VSTGUI::CFontDesc* statusFont, const VSTGUI::CColor& statusColor,
            const char* userFolderName, const char* presetsSubPath, const char* extension, int powerIndex);
    ~CTopBar() override;

    // Takes over the menu; it becomes the settings menu's "Options" submenu.
    void AddPluginOptions(VSTGUI::COptionMenu* menu);
    void UpdateSettings();
    void OpenManual();
    void AboutWindow();
    void valueChanged(VSTGUI::CControl* control) override;

    CPresetMenu* GetPresetMenu() const { return presetMenu; }
    CBaseMenuButton* GetSettingsButton() const { return settingsButton; }
    VSTGUI::COptionMenu* GetOptionsMenu() const { return optionsMenu; }

private:
    CPresetMenu* presetMenu = nullptr;
    CBaseMenuButton* settingsButton = nullptr;
    CBaseEditor* editor;
    CBaseEffect* effect;
    VSTGUI::COptionMenu* optionsMenu = nullptr;
};
