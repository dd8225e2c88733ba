// The preset browser: a text view showing the current preset's name that opens, when clicked,
// a menu of actions followed by every preset below the product's preset folder, one submenu per
// subfolder, with check marks along the path to the current preset. It also owns the folder
// layout on disk. GUI thread only.
#pragma once

#include "PresetMenuBase.h"

class CFileTree;
class CFileTreeItem;

class CAdvancedPresetMenu : public CPresetMenuBase
{
public:
    // presetsSubPath: below the support root ("Tesselforge/VX-Comp/Plug-In Presets");
    // extension with its dot (".preset").
    CAdvancedPresetMenu(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, const char* presetsSubPath,
                        const char* userFolderName, const char* extension);
    CAdvancedPresetMenu(const CAdvancedPresetMenu& other);
    ~CAdvancedPresetMenu() override;

    // Records the path, rebuilds the menu from a fresh scan and shows the file's name.
    void SetCurrentPresetPath(const char* path);
    void SetFont(VSTGUI::CFontDesc* font);
    void SetTextColor(const VSTGUI::CColor& color) { textColor = color; }
    void RebuildPresetMenu();
    void RecursiveInsertDirectory(VSTGUI::COptionMenu* menu, CFileTreeItem* folder);
    void SelectNextPreset();
    void SelectPrevPreset();

    void valueChanged(VSTGUI::CControl* control) override;

    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& rect) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CAdvancedPresetMenu(*this); }

    VSTGUI::CFontDesc* GetFont() const { return font; }
    const VSTGUI::CColor& GetTextColor() const { return textColor; }

protected:
    CFileTree* fileTree = nullptr;

private:
    // True when the folder holds the tree's current file at some depth.
    bool InsertFolder(VSTGUI::COptionMenu* menu, CFileTreeItem* folder);
    void StepTo(CFileTreeItem* file);
};
