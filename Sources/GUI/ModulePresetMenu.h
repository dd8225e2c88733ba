// The rack's per-module preset browser: the preset browser whose save, load and reset write and
// read a module preset file (the settings of one module) and keep the module's current preset
// path in a raw parameter block of the effect, so the path travels with the effect's state.
#pragma once

#include "PlexSDK/utilities/AdvancedPresetMenu.h"

class CBaseEffect;

constexpr const char* MODULE_PRESET_FILE_EXTENSION = ".preset";

class CModulePresetMenu : public CAdvancedPresetMenu
{
public:
    // A module id above 6 is taken as 6, one below 0 as 0.
    CModulePresetMenu(CBaseEffect* effect, int moduleId, const VSTGUI::CRect& size, VSTGUI::CFrame* frame,
                      const char* presetFolder, const char* userFolder, const char* extension);
    CModulePresetMenu(const CModulePresetMenu& other) = default;
    ~CModulePresetMenu() override;

    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CModulePresetMenu(*this); }

    // A file that cannot be written shows the alert and leaves the current path as it was.
    void SavePreset(std::string path) override;
    void LoadPreset(std::string path) override;
    void ResetPreset() override;

    // The current preset path into the module's raw block, as far as the block holds it.
    void UpdatePresetPathDataBlock();

    int GetModuleId() const { return moduleId; }

private:
    CBaseEffect* effect;
    int moduleId;
};
