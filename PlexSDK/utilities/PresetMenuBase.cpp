/*
 * Implements the shared preset menu: the constructor lays a full-size menu button over the view
 * and creates the preset folders, AddActionEntries fills the head of the menu, and PerformAction
 * maps a chosen title to reset, save, reveal or refresh. The save and reset actions reach the
 * virtual SavePreset and ResetPreset, which here only change currentPresetPath. Refreshed turns
 * that path into the shown name, and AddActionEntries turns it into the default entry's check
 * mark.
 */
#include "PresetMenuBase.h"

#include "FileUtils.h"
#include "Platform/os/FileManager.h"
#include "PlexSDK/BaseControls.h"
#include "PresetMenuRules.h"

using namespace VSTGUI;
using namespace PresetMenuText;

// A null sub-path, folder or extension becomes an empty string; the font is created here and
// released by the destructor's forget.
CPresetMenuBase::CPresetMenuBase(const CRect& size, CFrame* frame, const char* subPath, const char* userFolder,
                                 const char* ext, long buttonTag)
    : CViewContainer(size, frame, nullptr),
      displayText(MENUITEM_DEFAULT_SETTINGS),
      presetsSubPath(subPath ? subPath : ""),
      userFolderName(userFolder ? userFolder : ""),
      extension(ext ? ext : ""),
      font(new CFontDesc("Arial", 12, kBoldFace))
{
    // No bitmap: the button draws nothing, and a click anywhere on the text opens the menu.
    menuButton =
        new CBaseMenuButton(CRect(0, 0, size.width(), size.height()), this, buttonTag, nullptr, kMultipleCheckStyle);
    addView(menuButton);
    CreatePresetDirectories();
}

CPresetMenuBase::CPresetMenuBase(const CPresetMenuBase& other)
    : CViewContainer(other),
      CControlListener(other),
      displayText(other.displayText),
      currentPresetPath(other.currentPresetPath),
      presetsSubPath(other.presetsSubPath),
      userFolderName(other.userFolderName),
      extension(other.extension),
      font(other.font),
      textColor(other.textColor)
{
    // The copy shares the font, so it adds the reference that its own destructor forgets.
    if (font)
        font->remember();
    // If the first child is not a CBaseMenuButton, menuButton stays null.
    if (getNbViews() > 0 && getView(0)->isTypeOf("CBaseMenuButton"))
    {
        menuButton = static_cast<CBaseMenuButton*>(getView(0));
        menuButton->setListener(this);
    }
}

CPresetMenuBase::~CPresetMenuBase()
{
    if (font)
        font->forget();
}

void CPresetMenuBase::CreatePresetDirectories()
{
    os::FileManager().CreateFolders((GetFullPresetsPath() + userFolderName).c_str());
}

std::string CPresetMenuBase::GetFullPresetsPath() const
{
    return PresetMenuRules::PresetFolder(presetsSubPath);
}

void CPresetMenuBase::UpdateText(const char* text)
{
    // Null or empty text shows the default preset's title.
    displayText = (text && *text) ? text : MENUITEM_DEFAULT_SETTINGS;
}

void CPresetMenuBase::AddActionEntries()
{
    // Tag -1; the default entry is checked only while no path is recorded.
    menuButton->addEntry(MENUITEM_DEFAULT_SETTINGS, -1,
                         currentPresetPath.empty() ? CMenuItem::kChecked : CMenuItem::kNoFlags);
    menuButton->addSeparator();
    menuButton->addEntry(MENUITEM_SAVE_NEW_PRESET);
    menuButton->addEntry(MENUITEM_SAVE_CURRENT_PRESET);
    menuButton->addEntry(MENUITEM_SHOW_EXPLORER);
    menuButton->addEntry(MENUITEM_REFRESH);
    menuButton->addSeparator();
}

bool CPresetMenuBase::PerformAction(const std::string& title)
{
    // Refresh needs nothing here and reports true; a title that names no action returns false,
    // leaving it to the caller.
    if (title == MENUITEM_DEFAULT_SETTINGS)
        ResetPreset();
    else if (title == MENUITEM_SAVE_NEW_PRESET)
        DoSavePresetAs();
    else if (title == MENUITEM_SAVE_CURRENT_PRESET)
    {
        // The current path may come from a host project, so only a preset file is overwritten
        // without asking.
        if (PresetMenuRules::MayOverwrite(currentPresetPath, extension))
            SavePreset(currentPresetPath);
        else
            DoSavePresetAs();
    }
    else if (title == MENUITEM_SHOW_EXPLORER)
        PresetMenuRules::Reveal(currentPresetPath, GetFullPresetsPath());
    else
        return title == MENUITEM_REFRESH;
    return true;
}

void CPresetMenuBase::DoSavePresetAs()
{
    // The panel opens in the user folder and proposes the current preset's file name.
    const std::string chosen = PresetMenuRules::AskSavePath(GetFullPresetsPath() + userFolderName, extension,
                                                           FileUtils::ExtractFileName(currentPresetPath));
    if (!chosen.empty())
        SavePreset(chosen);
}

void CPresetMenuBase::Refreshed()
{
    UpdateText(FileUtils::ExtractFileName(currentPresetPath).c_str());
    invalid();
    PresetMenuRules::UpdateEditorControls(this);
}

void CPresetMenuBase::SavePreset(std::string path)
{
    currentPresetPath = path;
}

void CPresetMenuBase::LoadPreset(std::string path)
{
    currentPresetPath = path;
}

void CPresetMenuBase::ResetPreset()
{
    // An empty path means there is no current preset: the default entry is checked and Reveal
    // shows the preset folder.
    currentPresetPath.clear();
}
