// A popup driver for tests: answers popups from a script of choices and records what each
// popup showed.
#pragma once

#include <cairo/cairo.h>

#include <deque>
#include <string>
#include <vector>

#include "PopupDriver.h"

namespace VSTGUI {

class CScriptedPopupDriver : public IPopupDriver
{
public:
    struct CShownItem
    {
        std::string title;
        long flags = 0;
        bool marked = false;  // a check mark as the popup shows it
        bool hasSubmenu = false;
        std::vector<CShownItem> submenu;
    };

    CScriptedPopupDriver() = default;
    ~CScriptedPopupDriver() override;
    CScriptedPopupDriver(const CScriptedPopupDriver&) = delete;
    CScriptedPopupDriver& operator=(const CScriptedPopupDriver&) = delete;

    // The next popup chooses by titles ("Options", "Linear Knob Mode"), by indices counting
    // separators, or is dismissed.
    void chooseTitles(const std::vector<std::string>& path);
    void chooseIndices(const std::vector<long>& path);
    void dismiss();

    bool run(COptionMenu& top, const CRect& anchorInFrame, COptionMenu*& owner, long& index) override;

    // One entry per popup shown: its items as shown.
    const std::vector<std::vector<CShownItem>>& shown() const { return shownMenus; }
    const std::vector<CRect>& anchors() const { return shownAnchors; }
    // Choices no user could make, popups with nothing scripted.
    const std::vector<std::string>& errors() const { return errorList; }
    size_t pending() const { return script.size(); }
    // The frame's back buffer as it was when the last popup opened (null before any).
    cairo_surface_t* lastSnapshot() const { return snapshot; }

private:
    struct CStep
    {
        enum EKind
        {
            kTitles,
            kIndices,
            kDismiss,
        } kind;
        std::vector<std::string> titles;
        std::vector<long> indices;
    };

    std::deque<CStep> script;
    std::vector<std::vector<CShownItem>> shownMenus;
    std::vector<CRect> shownAnchors;
    std::vector<std::string> errorList;
    cairo_surface_t* snapshot = nullptr;
};

}  // namespace VSTGUI
