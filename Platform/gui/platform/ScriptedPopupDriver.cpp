/*
 * Lets tests drive popups without a display. Choices are queued as steps, and each run consumes
 * the oldest one, walking its path from the top menu down through submenus. Before answering,
 * every run records the menu tree as a popup would show it, the anchor and a copy of the frame's
 * back buffer, so tests can check what was shown even when the step dismisses or fails. Choices a
 * user could not make are added to the error list and answered as a dismissal.
 */
#include "ScriptedPopupDriver.h"

#include "Platform/gui/controls/OptionMenu.h"
#include "Platform/gui/view/Frame.h"

namespace VSTGUI {

namespace {

// Recurses into submenus; below depth 16 an item still reports hasSubmenu, but its submenu list
// stays empty, which ends the walk for menus that contain themselves.
std::vector<CScriptedPopupDriver::CShownItem> Describe(const COptionMenu& menu, int depth)
{
    std::vector<CScriptedPopupDriver::CShownItem> items;
    for (long i = 0; i < menu.getNbEntries(); ++i)
    {
        const CMenuItem* item = menu.getEntry(i);
        CScriptedPopupDriver::CShownItem shown;
        shown.title = item->getTitle();
        shown.flags = item->getFlags();
        shown.marked = detail::IsMarkShown(menu, i);
        shown.hasSubmenu = item->getSubmenu() != nullptr;
        if (item->getSubmenu() && depth < 16)
            shown.submenu = Describe(*item->getSubmenu(), depth + 1);
        items.push_back(shown);
    }
    return items;
}

}  // namespace

CScriptedPopupDriver::~CScriptedPopupDriver()
{
    if (snapshot)
        cairo_surface_destroy(snapshot);
}

void CScriptedPopupDriver::chooseTitles(const std::vector<std::string>& path)
{
    // Steps are consumed in the order queued, one per popup.
    script.push_back(CStep{CStep::kTitles, path, {}});
}

void CScriptedPopupDriver::chooseIndices(const std::vector<long>& path)
{
    script.push_back(CStep{CStep::kIndices, {}, path});
}

void CScriptedPopupDriver::dismiss()
{
    script.push_back(CStep{CStep::kDismiss, {}, {}});
}

bool CScriptedPopupDriver::run(COptionMenu& top, const CRect& anchorInFrame, COptionMenu*& owner, long& index)
{
    // Recorded before the script is consulted, so a dismissed or failed popup still appears in
    // shown() and anchors().
    shownMenus.push_back(Describe(top, 0));
    shownAnchors.push_back(anchorInFrame);
    if (CFrame* frame = top.getFrame())
    {
        cairo_surface_t* buffer = frame->getBackBuffer();
        // Only the latest popup's snapshot is kept.
        if (snapshot)
            cairo_surface_destroy(snapshot);
        snapshot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(buffer),
                                              cairo_image_surface_get_height(buffer));
        cairo_t* cr = cairo_create(snapshot);
        cairo_set_source_surface(cr, buffer, 0, 0);
        // SOURCE copies the pixels, alpha included, instead of blending them onto the new
        // surface's transparent start.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    if (script.empty())
    {
        errorList.push_back("a popup opened with no choice scripted");
        return false;
    }
    const CStep step = script.front();
    script.pop_front();
    if (step.kind == CStep::kDismiss)
        return false;

    COptionMenu* menu = &top;
    // Each path element but the last must name an enabled submenu holder; the last must name a
    // choosable item.
    const size_t depth = step.kind == CStep::kTitles ? step.titles.size() : step.indices.size();
    for (size_t level = 0; level < depth; ++level)
    {
        long found = -1;
        if (step.kind == CStep::kTitles)
        {
            // Titles match the first non-separator entry with an equal title, so with duplicate
            // titles the earlier entry wins.
            for (long i = 0; i < menu->getNbEntries() && found < 0; ++i)
                if (!menu->getEntry(i)->isSeparator() && step.titles[level] == menu->getEntry(i)->getTitle())
                    found = i;
        }
        else
            found = menu->getEntry(step.indices[level]) ? step.indices[level] : -1;
        // An index counts separators, as the returned index does, and fails when getEntry gives no
        // entry for it.
        if (found < 0)
        {
            errorList.push_back("no such entry in the popup");
            return false;
        }
        CMenuItem* item = menu->getEntry(found);
        if (level + 1 < depth)
        {
            if (!item->getSubmenu() || !item->isEnabled())
            {
                errorList.push_back(std::string("not a submenu: ") + item->getTitle());
                return false;
            }
            menu = item->getSubmenu();
            continue;
        }
        if (!detail::IsChoosable(item))
        {
            errorList.push_back(std::string("a user cannot choose: ") + item->getTitle());
            return false;
        }
        // Example: chooseTitles({"Options", "Linear Knob Mode"}) matches "Options" in top at level
        // 0, moves into its submenu, matches the second title at level 1 and returns that submenu
        // as owner, with the item's index there.
        owner = menu;
        index = found;
        return true;
    }
    // Reached only with an empty path, since every non-empty path returns inside the loop.
    errorList.push_back("an empty choice");
    return false;
}

}  // namespace VSTGUI
