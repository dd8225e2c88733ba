#include "BasePresetMenu.h"

#include <cstring>

#include "AdvancedPresetMenu.h"
#include "FileUtils.h"
#include "Platform/os/FileManager.h"
#include "PlexSDK/BaseControls.h"
#include "PresetMenuRules.h"

using namespace VSTGUI;
using namespace PresetMenuText;
using namespace BasePresetMenuText;

namespace {

// The top menu's tag; category submenus count on from 2.
constexpr long TOP_MENU_TAG = 1;
constexpr long FIRST_CATEGORY_TAG = 2;

}  // namespace

CBasePresetMenu::CBasePresetMenu(const CRect& size, CFrame* frame, const char* subPath, const char* userFolder,
                                 const char* ext)
    : CViewContainer(size, frame, nullptr),
      displayText(MENUITEM_DEFAULT_SETTINGS),
      presetsSubPath(subPath ? subPath : ""),
      userFolderName(userFolder ? userFolder : ""),
      extension(ext ? ext : ""),
      font(new CFontDesc("Arial", 12, kBoldFace))
{
    menuButton = new CBaseMenuButton(CRect(0, 0, size.width(), size.height()), this, TOP_MENU_TAG, nullptr,
                                     kMultipleCheckStyle);
    addView(menuButton);
    CreatePresetDirectories();
    SetCurrentPresetPath(currentPresetPath.c_str());
}

CBasePresetMenu::CBasePresetMenu(const CBasePresetMenu& other)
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
    if (font)
        font->remember();
    // The container copied the button; it answers to this copy, and its menu is made again, so
    // that no submenu reports to the original.
    if (getNbViews() > 0 && getView(0)->isTypeOf("CBaseMenuButton"))
    {
        menuButton = static_cast<CBaseMenuButton*>(getView(0));
        menuButton->setListener(this);
    }
    SetCurrentPresetPath(currentPresetPath.c_str());
}

CBasePresetMenu::~CBasePresetMenu()
{
    if (font)
        font->forget();
}

bool CBasePresetMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CBasePresetMenu") == 0)
        return true;
    return CViewContainer::isTypeOf(s);
}

void CBasePresetMenu::CreatePresetDirectories()
{
    os::FileManager().CreateFolders((GetFullPresetsPath() + userFolderName).c_str());
}

std::string CBasePresetMenu::GetFullPresetsPath() const
{
    return PresetMenuRules::PresetFolder(presetsSubPath);
}

void CBasePresetMenu::SetCurrentPresetPath(const char* path)
{
    // A copy first: the argument is often this very path.
    const std::string copy = path ? path : "";
    currentPresetPath = copy;
    RebuildPresetMenu();
    currentPresetIndex = -1;
    const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].path == copy)
        {
            currentPresetIndex = (int)i;
            break;
        }
    UpdateText(FileUtils::ExtractFileName(copy).c_str());
}

void CBasePresetMenu::UpdateText(const char* text)
{
    displayText = (text && *text) ? text : MENUITEM_DEFAULT_SETTINGS;
}

void CBasePresetMenu::RebuildPresetMenu()
{
    presetManager.RebuildPresetVector(GetFullPresetsPath().c_str(), extension.c_str());
    if (!menuButton)
        return;
    menuButton->removeAllEntry();
    menuButton->addEntry(MENUITEM_DEFAULT_SETTINGS, -1,
                         currentPresetPath.empty() ? CMenuItem::kChecked : CMenuItem::kNoFlags);
    menuButton->addSeparator();
    menuButton->addEntry(MENUITEM_SAVE_NEW_PRESET);
    menuButton->addEntry(MENUITEM_SAVE_CURRENT_PRESET);
    menuButton->addEntry(MENUITEM_SHOW_EXPLORER);
    menuButton->addEntry(MENUITEM_REFRESH);
    menuButton->addSeparator();

    const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
    const std::vector<CPresetCategory>& categories = presetManager.GetPresetCategoryVector();
    if (presets.empty() && categories.empty())
        menuButton->addEntry(MENUITEM_NO_PRESETS, -1, CMenuItem::kDisabled);
    std::vector<CMenuItem*> categoryItems;
    for (size_t i = 0; i < categories.size(); ++i)
    {
        auto* submenu = new COptionMenu(CRect(0, 0, 0, 0), this, FIRST_CATEGORY_TAG + (long)i, nullptr, nullptr,
                                        kMultipleCheckStyle);
        categoryItems.push_back(menuButton->addEntry(submenu, categories[i].name.c_str()));
        submenu->forget();
    }
    for (const CPresetInfo& preset : presets)
        for (CMenuItem* categoryItem : categoryItems)
        {
            if (preset.category->name != categoryItem->getTitle())
                continue;
            // An item of its own: a title "-" would make addEntry add a separator.
            auto* item = new CMenuItem(preset.name.c_str());
            categoryItem->getSubmenu()->addEntry(item);
            if (preset.path == currentPresetPath)
            {
                item->setChecked(true);
                categoryItem->setChecked(true);
            }
            break;
        }
}

void CBasePresetMenu::valueChanged(CControl* control)
{
    if (!control || !control->isTypeOf("COptionMenu"))
        return;
    // Read now: rebuilding the menu releases the submenu that reported.
    const CMenuItem* chosen = static_cast<COptionMenu*>(control)->getCurrent();
    const std::string title = chosen ? chosen->getTitle() : "";
    const long tag = control->getTag();
    if (tag == TOP_MENU_TAG)
        PerformAction(title);
    else
        ChoosePreset(tag, title);
    Refreshed();
}

void CBasePresetMenu::PerformAction(const std::string& title)
{
    if (title == MENUITEM_DEFAULT_SETTINGS)
        ResetPreset();
    else if (title == MENUITEM_SAVE_NEW_PRESET)
        DoSavePresetAs();
    else if (title == MENUITEM_SAVE_CURRENT_PRESET)
    {
        // As in the preset browser: the current path may come from a host project, so only a
        // preset file is overwritten without asking.
        if (PresetMenuRules::MayOverwrite(currentPresetPath, extension))
            SavePreset(currentPresetPath);
        else
            DoSavePresetAs();
    }
    else if (title == MENUITEM_SHOW_EXPLORER)
        PresetMenuRules::Reveal(currentPresetPath, GetFullPresetsPath());
    else if (title != MENUITEM_REFRESH && title != MENUITEM_NO_PRESETS)
        return;
    SetCurrentPresetPath(currentPresetPath.c_str());
}

void CBasePresetMenu::ChoosePreset(long tag, const std::string& title)
{
    if (!title.empty())
    {
        const std::vector<CPresetCategory>& categories = presetManager.GetPresetCategoryVector();
        const long position = tag - FIRST_CATEGORY_TAG;
        const std::string category =
            position >= 0 && position < (long)categories.size() ? categories[(size_t)position].name : "";
        const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].name == title && presets[i].category->name == category)
            {
                currentPresetIndex = (int)i;
                LoadPreset(presets[i].path);
                break;
            }
    }
    SetCurrentPresetPath(currentPresetPath.c_str());
}

void CBasePresetMenu::DoSavePresetAs()
{
    const std::string chosen = PresetMenuRules::AskSavePath(GetFullPresetsPath() + userFolderName, extension,
                                                           FileUtils::ExtractFileName(currentPresetPath));
    if (!chosen.empty())
        SavePreset(chosen);
}

void CBasePresetMenu::SelectNextPreset()
{
    const int count = (int)presetManager.GetPresetInfoVector().size();
    StepTo(currentPresetIndex >= count - 1 ? 0 : currentPresetIndex + 1);
}

void CBasePresetMenu::SelectPrevPreset()
{
    const int count = (int)presetManager.GetPresetInfoVector().size();
    StepTo((currentPresetIndex >= 1 ? currentPresetIndex : count) - 1);
}

void CBasePresetMenu::StepTo(int index)
{
    currentPresetIndex = index;
    const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
    if (index >= 0 && index < (int)presets.size())
        LoadPreset(presets[(size_t)index].path);
    SetCurrentPresetPath(currentPresetPath.c_str());
    Refreshed();
}

void CBasePresetMenu::Refreshed()
{
    UpdateText(FileUtils::ExtractFileName(currentPresetPath).c_str());
    invalid();
    PresetMenuRules::UpdateEditorControls(this);
}

void CBasePresetMenu::SavePreset(std::string path)
{
    currentPresetPath = path;
}

void CBasePresetMenu::LoadPreset(std::string path)
{
    currentPresetPath = path;
}

void CBasePresetMenu::ResetPreset()
{
    currentPresetPath.clear();
}

void CBasePresetMenu::drawBackgroundRect(CDrawContext* context, CRect&)
{
    context->setFont(font, 0, -1);
    context->setFontColor(textColor);
    context->drawString(displayText.c_str(), CRect(10, 2, size.width(), size.height()), false, kCenterText);
    setDirty(false);
}
