#include "PresetMenu.h"

#include <cstring>

#include "PlexSDK/BaseEffect.h"

CPresetMenu::CPresetMenu(CBaseEffect* e, const VSTGUI::CRect& size, VSTGUI::CFrame* frame,
                         const char* presetsSubPath, const char* userFolderName, const char* extension)
    : CAdvancedPresetMenu(size, frame, presetsSubPath, userFolderName, extension), effect(e)
{
    // An editor opened after a preset was loaded shows it.
    if (effect)
        SetCurrentPresetPath(effect->GetProgramPath());
}

CPresetMenu::~CPresetMenu() = default;

void CPresetMenu::SavePreset(std::string path)
{
    CAdvancedPresetMenu::SavePreset(path);
    if (effect)
        effect->SavePreset(path.c_str());
}

void CPresetMenu::LoadPreset(std::string path)
{
    CAdvancedPresetMenu::LoadPreset(path);
    if (effect)
        effect->LoadPreset(path.c_str());
}

void CPresetMenu::ResetPreset()
{
    CAdvancedPresetMenu::ResetPreset();
    if (effect)
        effect->ResetPreset();
}

bool CPresetMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CPresetMenu") == 0)
        return true;
    return CAdvancedPresetMenu::isTypeOf(s);
}
