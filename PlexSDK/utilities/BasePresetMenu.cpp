/*
 * Drives the flat preset menu over CBasePresetManager. The top menu holds the actions and one
 * submenu per category, and each submenu's tag encodes its category's position. Every rebuild
 * rescans the disk. currentPresetIndex follows the last path set and drives next and previous
 * stepping, which wraps at both ends.
 */
#include "BasePresetMenu.h"

#include <cstring>

#include "FileUtils.h"
#include "PlexSDK/BaseControls.h"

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
    : CPresetMenuBase(size, frame, subPath, userFolder, ext, TOP_MENU_TAG)
{
    SetCurrentPresetPath(currentPresetPath.c_str());
}

// The menu is made again, so that no submenu reports to the original.
CBasePresetMenu::CBasePresetMenu(const CBasePresetMenu& other) : CPresetMenuBase(other)
{
    SetCurrentPresetPath(currentPresetPath.c_str());
}

bool CBasePresetMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CBasePresetMenu") == 0)
        return true;
    return CViewContainer::isTypeOf(s);
}

void CBasePresetMenu::SetCurrentPresetPath(const char* path)
{
    // A copy first: the argument is often this very path.
    const std::string copy = path ? path : "";
    currentPresetPath = copy;
    RebuildPresetMenu();
    // The index stays -1 when the path is not among the scanned presets, as with an empty path or
    // a file outside the category folders.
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

void CBasePresetMenu::RebuildPresetMenu()
{
    presetManager.RebuildPresetVector(GetFullPresetsPath().c_str(), extension.c_str());
    if (!menuButton)
        return;
    menuButton->removeAllEntry();
    AddActionEntries();

    const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
    const std::vector<CPresetCategory>& categories = presetManager.GetPresetCategoryVector();
    // Presets exist only inside categories, so the disabled placeholder appears only when there
    // are no categories; a category without files gets an empty submenu.
    if (presets.empty() && categories.empty())
        menuButton->addEntry(MENUITEM_NO_PRESETS, -1, CMenuItem::kDisabled);
    std::vector<CMenuItem*> categoryItems;
    for (size_t i = 0; i < categories.size(); ++i)
    {
        // Tag FIRST_CATEGORY_TAG + i lets ChoosePreset find category i again, so the third
        // category gets tag 4.
        auto* submenu = new COptionMenu(CRect(0, 0, 0, 0), this, FIRST_CATEGORY_TAG + (long)i, nullptr, nullptr,
                                        kMultipleCheckStyle);
        categoryItems.push_back(menuButton->addEntry(submenu, categories[i].name.c_str()));
        submenu->forget();
    }
    for (const CPresetInfo& preset : presets)
    {
        // A preset points into the categories, which the items follow one for one.
        CMenuItem* categoryItem = categoryItems[(size_t)(preset.category - categories.data())];
        // An item of its own: a title "-" would make addEntry add a separator.
        auto* item = new CMenuItem(preset.name.c_str());
        categoryItem->getSubmenu()->addEntry(item);
        if (preset.path == currentPresetPath)
        {
            item->setChecked(true);
            categoryItem->setChecked(true);
        }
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
    {
        // A top-level choice rebuilds only when PerformAction accepts the title or the title is
        // the placeholder's.
        if (PerformAction(title) || title == MENUITEM_NO_PRESETS)
            SetCurrentPresetPath(currentPresetPath.c_str());
    }
    else
        ChoosePreset(tag, title);
    Refreshed();
}

void CBasePresetMenu::ChoosePreset(long tag, const std::string& title)
{
    if (!title.empty())
    {
        const std::vector<CPresetCategory>& categories = presetManager.GetPresetCategoryVector();
        // Tag 4 gives position 2. A tag outside the categories yields a null category, which no
        // preset has, so nothing loads.
        const long position = tag - FIRST_CATEGORY_TAG;
        const CPresetCategory* category =
            position >= 0 && position < (long)categories.size() ? &categories[(size_t)position] : nullptr;
        const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].name == title && presets[i].category == category)
            {
                currentPresetIndex = (int)i;
                LoadPreset(presets[i].path);
                break;
            }
    }
    // The menu is rebuilt even when nothing loaded, so the marks and the shown name follow
    // currentPresetPath.
    SetCurrentPresetPath(currentPresetPath.c_str());
}

void CBasePresetMenu::SelectNextPreset()
{
    const int count = (int)presetManager.GetPresetInfoVector().size();
    // With 5 presets, index 4 wraps to 0, index 2 goes to 3 and an unknown index of -1 goes to 0.
    StepTo(currentPresetIndex >= count - 1 ? 0 : currentPresetIndex + 1);
}

void CBasePresetMenu::SelectPrevPreset()
{
    const int count = (int)presetManager.GetPresetInfoVector().size();
    // With 5 presets, index 0 or -1 wraps to 4 and index 3 goes to 2. With no presets the index
    // becomes -1, and nothing loads.
    StepTo((currentPresetIndex >= 1 ? currentPresetIndex : count) - 1);
}

void CBasePresetMenu::StepTo(int index)
{
    currentPresetIndex = index;
    const std::vector<CPresetInfo>& presets = presetManager.GetPresetInfoVector();
    if (index >= 0 && index < (int)presets.size())
        LoadPreset(presets[(size_t)index].path);
    // SetCurrentPresetPath overwrites the index set above with the position of currentPresetPath
    // as it stands after LoadPreset.
    SetCurrentPresetPath(currentPresetPath.c_str());
    Refreshed();
}

void CBasePresetMenu::drawBackgroundRect(CDrawContext* context, CRect&)
{
    context->setFont(font, 0, -1);
    context->setFontColor(textColor);
    context->drawString(displayText.c_str(), CRect(10, 2, size.width(), size.height()), false, kCenterText);
    setDirty(false);
}
