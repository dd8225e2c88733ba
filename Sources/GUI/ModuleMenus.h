// The menus the product editors use around the framework's popups: the list delegates of the
// filter-slope and high-pass lists, the analysis display's menu, the settings menu and the
// per-control MIDI-learn menu. Every popup has the multiple-check style, so choosing an item
// toggles its check mark before the menu returns.
#pragma once

#include "PlexSDK/BaseControls.h"

class CBaseEditor;
class CBaseEffect;

constexpr const char* MENUITEM_MOUSE_WHEEL = "Enable Mouse Wheel";
constexpr const char* MENUITEM_KNOB_MODE = "Linear Knob Mode";
constexpr const char* MENUITEM_RESET_ORDER = "Reset Effects Order";

// The raw parameter block of the rack's effects order.
constexpr int EFFECTS_ORDER_BLOCK_ID = 10001;

// "Off", a separator, then the slopes: the chosen position is the step.
class CSlopeMenuDelegate : public CListMenuDelegate
{
public:
    void InitMenu(void* effect, VSTGUI::COptionMenu* menu, int current) override;
    int GetResult(void* effect, long tag, long index) override;
};

// "Off", a separator, then the high-pass frequencies.
class CHpfMenuDelegate : public CListMenuDelegate
{
public:
    void InitMenu(void* effect, VSTGUI::COptionMenu* menu, int current) override;
    int GetResult(void* effect, long tag, long index) override;
};

// Chooses the analysis view of a module.
class CModuleOptionMenu
{
public:
    explicit CModuleOptionMenu(int moduleId) : moduleId(moduleId) {}
    // -1 when dismissed, 0 when the chosen item ends unchecked (the view shown was chosen again),
    // else the chosen item's position + 1. current: the present "Display Type".
    int Run(CBaseEditor* editor, VSTGUI::CControl* control, int current);

private:
    int moduleId;
};

class CSettingsMenu
{
public:
    // The mouse-wheel and knob-mode items, checked from the preferences; owned by the caller.
    static VSTGUI::COptionMenu* Create(CBaseEditor* editor);
    // Performs the chosen item: its preference is saved at once and applied to the editor.
    static void Callback(VSTGUI::CMenuItem* item, CBaseEditor* editor);
};

// The MIDI-learn popup of the parameter a control shows.
class CControlMenu
{
public:
    explicit CControlMenu(CBaseEffect* effect) : effect(effect) {}
    void Perform(VSTGUI::CControl* control);

private:
    CBaseEffect* effect;
};
