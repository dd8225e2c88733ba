#include "PresetMenu.h"

#include <cstring>

#include "PlexSDK/BaseEffect.h"

CPresetMenu::CPresetMenu(CBaseEffect* e, const VSTGUI::CRect& size, VSTGUI::CFrame* frame,
                         const char* presetsSubPath, const char* userFolderName, const char* extension)
    : CAdvancedPresetMenu(size, frame, presetsSubPath, userFolderName, extension), effect(e)
{
    // An editor opened after a preset was loaded shows it.
    if (effect)
        SetCurrentPresetPath(effect->GetProgramPath().c_str());
}

CPresetMenu::~CPresetMenu() = default;

// A save that failed or a file that could not be read leaves the effect's preset as it was: the
// menu shows what the effect and the host have, not what was asked for.
void CPresetMenu::ShowEffectsPreset()
{
    currentPresetPath = effect->GetProgramPath();
}

void CPresetMenu::SavePreset(std::string path)
{
    CAdvancedPresetMenu::SavePreset(path);
    if (effect)
    {
        effect->SavePreset(path.c_str());
        ShowEffectsPreset();
    }
}

void CPresetMenu::LoadPreset(std::string path)
{
    CAdvancedPresetMenu::LoadPreset(path);
    if (effect)
    {
        effect->LoadPreset(path.c_str());
        ShowEffectsPreset();
    }
}

void CPresetMenu::ResetPreset()
{
    CAdvancedPresetMenu::ResetPreset();
    if (effect)
    {
        effect->ResetPreset();
        ShowEffectsPreset();
    }
}

bool CPresetMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CPresetMenu") == 0)
        return true;
    return CAdvancedPresetMenu::isTypeOf(s);
}
