// The preset browser of the top bar: saving, loading and resetting are the effect's preset
// files.
#pragma once

#include "PlexSDK/utilities/AdvancedPresetMenu.h"

class CBaseEffect;

class CPresetMenu : public CAdvancedPresetMenu
{
public:
    CPresetMenu(CBaseEffect* effect, const VSTGUI::CRect& size, VSTGUI::CFrame* frame, const char* presetsSubPath,
                const char* userFolderName, const char* extension);
    CPresetMenu(const CPresetMenu& other) = default;
    ~CPresetMenu() override;

    void SavePreset(std::string path) override;
    void LoadPreset(std::string path) override;
    void ResetPreset() override;

    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CPresetMenu(*this); }

private:
    void ShowEffectsPreset();

    CBaseEffect* effect;
};
