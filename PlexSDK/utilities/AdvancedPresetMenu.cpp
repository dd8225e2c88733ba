/*
 * Builds and drives the tree-based preset menu from a CFileTree scanned over the full preset path.
 * Each rebuild rescans the tree, marks the current preset and refills the menu button with the
 * action entries, then a submenu per folder and an item per file. Choosing or stepping loads a
 * preset and then rebuilds through SetCurrentPresetPath, so tree nodes and menu items from before
 * a rebuild are gone after it.
 */
#include "AdvancedPresetMenu.h"

#include <cstring>

#include "FileTree.h"
#include "FileUtils.h"
#include "PlexSDK/BaseControls.h"
#include "PlexSDK/BaseEditor.h"
#include "PresetMenuRules.h"

using namespace VSTGUI;
using namespace PresetMenuText;

CAdvancedPresetMenu::CAdvancedPresetMenu(const CRect& size, CFrame* frame, const char* subPath,
                                         const char* userFolder, const char* ext)
    : CPresetMenuBase(size, frame, subPath, userFolder, ext, TAG_PRESET_MENU_BUTTON)
{
    // The tree has to exist before SetCurrentPresetPath runs, because the rebuild returns early
    // while fileTree is null.
    fileTree = new CFileTree(GetFullPresetsPath().c_str(), extension.c_str());
    SetCurrentPresetPath(currentPresetPath.c_str());
}

CAdvancedPresetMenu::CAdvancedPresetMenu(const CAdvancedPresetMenu& other) : CPresetMenuBase(other)
{
    // The menu is made again over this copy's own tree.
    fileTree = new CFileTree(GetFullPresetsPath().c_str(), extension.c_str());
    RebuildPresetMenu();
}

CAdvancedPresetMenu::~CAdvancedPresetMenu()
{
    delete fileTree;
    fileTree = nullptr;
}

void CAdvancedPresetMenu::SetCurrentPresetPath(const char* path)
{
    // A copy first: the argument is often this very path.
    const std::string copy = path ? path : "";
    // The path is stored before the rebuild, because the rebuild selects the file it names in the
    // tree.
    currentPresetPath = copy;
    RebuildPresetMenu();
    UpdateText(FileUtils::ExtractFileName(copy).c_str());
}

void CAdvancedPresetMenu::SetFont(CFontDesc* newFont)
{
    if (font)
        font->forget();
    // The font is copied rather than shared, and the old one is released first; a null argument
    // leaves the menu with no font.
    font = newFont ? new CFontDesc(*newFont) : nullptr;
    setDirty();
}

void CAdvancedPresetMenu::RebuildPresetMenu()
{
    if (!fileTree || !menuButton)
        return;
    // SelectFile comes after the rescan, so the mark lands on fresh nodes; InsertFolder later
    // compares each file with GetCurrent.
    fileTree->Refresh();
    fileTree->Reset();
    fileTree->SelectFile(currentPresetPath.c_str());

    menuButton->removeAllEntry();
    AddActionEntries();
    RecursiveInsertDirectory(menuButton, fileTree->GetRoot());
}

void CAdvancedPresetMenu::RecursiveInsertDirectory(COptionMenu* menu, CFileTreeItem* folder)
{
    InsertFolder(menu, folder);
}

bool CAdvancedPresetMenu::InsertFolder(COptionMenu* menu, CFileTreeItem* folder)
{
    if (!menu || !folder || !folder->IsDirectory())
        return false;
    bool holdsCurrent = false;
    while (CFileTreeItem* entry = folder->GetNextItem())
    {
        if (entry->IsDirectory())
        {
            auto* submenu = new COptionMenu(CRect(0, 0, 0, 0), this, TAG_PRESET_MENU_BUTTON, nullptr, nullptr,
                                            kMultipleCheckStyle);
            CMenuItem* item = menu->addEntry(submenu, entry->GetName().c_str());
            // The menu keeps its own reference to the submenu, so this creation reference is
            // dropped and the submenu lives as long as its entry.
            submenu->forget();
            // A folder's item is checked when the current preset lies somewhere below it, so the
            // checks trace the path from the top menu down to the file.
            if (InsertFolder(submenu, entry))
            {
                item->setChecked(true);
                holdsCurrent = true;
            }
        }
        else
        {
            auto* item = new CMenuItem(entry->GetName().c_str(), CMenuItem::kNoFlags);
            // The tree node rides on the item, which is how valueChanged tells a preset from an
            // action: an item without user data is treated as an action.
            item->setUserData(entry);
            menu->addEntry(item);
            if (entry->IsSelected() && entry == fileTree->GetCurrent())
            {
                item->setChecked(true);
                holdsCurrent = true;
            }
        }
    }
    return holdsCurrent;
}

void CAdvancedPresetMenu::valueChanged(CControl* control)
{
    if (!control || control->getTag() != TAG_PRESET_MENU_BUTTON || !control->isTypeOf("COptionMenu"))
        return;
    // Everything is read now: rebuilding the menu releases the submenu that reported.
    const CMenuItem* chosen = static_cast<COptionMenu*>(control)->getCurrent();
    const auto* file = chosen ? static_cast<const CFileTreeItem*>(chosen->getUserData()) : nullptr;
    const std::string filePath = file ? file->GetPath() : std::string();
    const std::string title = chosen ? chosen->getTitle() : "";

    if (file)
    {
        LoadPreset(filePath);
        // currentPresetPath is read after LoadPreset returns, so the rebuilt menu marks whatever
        // path it holds then.
        SetCurrentPresetPath(currentPresetPath.c_str());
    }
    else if (PerformAction(title))
        SetCurrentPresetPath(currentPresetPath.c_str());
    Refreshed();
}

void CAdvancedPresetMenu::SelectNextPreset()
{
    if (fileTree)
        StepTo(fileTree->SelectNextFile());
}

void CAdvancedPresetMenu::SelectPrevPreset()
{
    if (fileTree)
        StepTo(fileTree->SelectPrevFile());
}

void CAdvancedPresetMenu::StepTo(CFileTreeItem* file)
{
    if (!file)
        return;
    // Copied now: the rebuild replaces every node.
    const std::string path = file->GetPath(), name = file->GetName();
    LoadPreset(path);
    SetCurrentPresetPath(currentPresetPath.c_str());
    UpdateText(name.c_str());
    invalid();
    PresetMenuRules::UpdateEditorControls(this);
}

void CAdvancedPresetMenu::drawBackgroundRect(CDrawContext* context, CRect& /*rect*/)
{
    // The context's font is put back afterwards; held meanwhile, since setting ours releases it.
    CFontDesc* previous = context->getFont();
    // The extra hold keeps the old font alive while ours replaces it, and it is dropped once the
    // old font is set back.
    if (previous)
        previous->remember();
    context->setFont(font, 0, -1);
    context->setFontColor(textColor);
    context->drawString(displayText.c_str(), CRect(0, 0, size.width(), size.height()), false, kCenterText);
    context->setFont(previous, 0, -1);
    if (previous)
        previous->forget();
    setDirty(false);
}

bool CAdvancedPresetMenu::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CAdvancedPresetMenu") == 0)
        return true;
    return CViewContainer::isTypeOf(s);
}
