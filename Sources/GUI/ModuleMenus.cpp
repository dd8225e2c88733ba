/*
 * Builds the editor's popup menus: the slope and high-pass step lists, a module's analysis-view
 * menu, the settings menu and a control's MIDI CC menu. The popups have zero size and
 * multiple-check style. Run and Perform show theirs through the editor's ShowPopupMenu with the
 * control's parent container, read the chosen item's title, index or check mark, and release the
 * popup with forget. The settings menu goes to its caller with the editor as listener.
 */
#include "ModuleMenus.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "PlexSDK/BaseEditor.h"
#include "Sources/Plugin.h"
#include "Sources/Preferences.h"
#include "Sources/Processing/Modules.h"

using namespace VSTGUI;

namespace {

constexpr long POPUP_STYLE = kMultipleCheckStyle;

// Adds every item in order, with a separator after the first ("Off"), and checks the one at index
// current; a null menu gets nothing.
template <int K>
void AddSteps(COptionMenu* menu, const char* const (&items)[K], int current)
{
    if (!menu)
        return;
    for (int i = 0; i < K; ++i)
    {
        if (i == 1)
            menu->addSeparator();
        menu->addEntry(items[i], -1, i == current ? CMenuItem::kChecked : CMenuItem::kNoFlags);
    }
}

const char* const SLOPE_ITEMS[] = {"Off", "6 dB", "12 dB", "24 dB", "48 dB"};
const char* const HPF_ITEMS[] = {"Off", "20 Hz", "30 Hz", "40 Hz", "60 Hz", "80 Hz", "120 Hz"};

// The analysis views a module offers, by module id.
struct CDisplayItems
{
    const char* items[3];
};

// Three view titles in the order that Run's results 1 to 3 follow; null for a module without them,
// which leaves Run's menu empty.
const CDisplayItems* DisplayItems(int moduleId)
{
    static const CDisplayItems gate = {{"Show Gate", "Show Spectrum", "Show 1/3 OCT"}};
    static const CDisplayItems dynamics = {{"Show Compression", "Show Spectrum", "Show 1/3 OCT"}};
    static const CDisplayItems exciter = {{"Show Exciter Response", "Show Spectrum", "Show Stereo Width"}};
    static const CDisplayItems eq = {{"Show EQ Response", "Show Spectrum", "Show 1/3 OCT"}};
    switch (moduleId)
    {
    case MODULE_GATE:
        return &gate;
    case MODULE_COMPRESSOR:
    case MODULE_BUS_COMPRESSOR:
        return &dynamics;
    case MODULE_EXCITER:
        return &exciter;
    case MODULE_STATE_EQ:
    case MODULE_PULSE_EQ:
        return &eq;
    default:
        return nullptr;
    }
}

// A popup without a view of its own: nothing of it is drawn but the popup.
COptionMenu* NewPopup(CControlListener* listener, long tag)
{
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 0, 0), listener, tag, nullptr, nullptr, POPUP_STYLE);
    menu->setBackColor(kTransparentCColor);
    menu->setFrameColor(kTransparentCColor);
    menu->setFontColor(kTransparentCColor);
    return menu;
}

CViewContainer* ParentContainer(CControl* control)
{
    CView* parent = control->getParentView();
    return parent && parent->isTypeOf("CViewContainer") ? static_cast<CViewContainer*>(parent) : nullptr;
}

CPreferences* PreferencesOf(CBaseEditor* editor)
{
    // Null when the editor's effect is not a CPlugin; callers then skip the preferences.
    CPlugin* plugin = editor ? dynamic_cast<CPlugin*>(editor->GetEffect()) : nullptr;
    return plugin ? plugin->GetPreferences() : nullptr;
}

}  // namespace

void CSlopeMenuDelegate::InitMenu(void*, COptionMenu* menu, int current)
{
    AddSteps(menu, SLOPE_ITEMS, current);
}

// The separator after "Off" takes a menu index, so one less gives the item's place: "12 dB" at
// index 3 gives 2.
int CSlopeMenuDelegate::GetResult(void*, long, long index)
{
    return (int)index - 1;
}

void CHpfMenuDelegate::InitMenu(void*, COptionMenu* menu, int current)
{
    AddSteps(menu, HPF_ITEMS, current);
}

int CHpfMenuDelegate::GetResult(void*, long, long index)
{
    return (int)index - 1;
}

// Returns -1 without an editor, a control or a choice, 0 when the chosen view's mark was cleared,
// and otherwise the chosen view 1 to 3. For example, with current 2, choosing "Show Spectrum"
// again gives 0 and choosing "Show 1/3 OCT" gives 3.
int CModuleOptionMenu::Run(CBaseEditor* editor, CControl* control, int current)
{
    if (!editor || !control)
        return -1;
    COptionMenu* menu = NewPopup(nullptr, -1);
    if (const CDisplayItems* display = DisplayItems(moduleId))
        for (const char* item : display->items)
            menu->addEntry(item);
    // A current outside 1 to 3 leaves every entry unchecked.
    if (current >= 1 && current <= 3)
        menu->checkEntryAlone(current - 1);

    long tag = -1, index = -1;
    int result = -1;
    if (CMenuItem* chosen = editor->ShowPopupMenu(ParentContainer(control), control, menu, tag, index))
    {
        // Choosing toggles the mark: an item checked now was not shown before.
        result = 0;
        if (chosen->isChecked() && index <= 2)
            result = (int)index + 1;
    }
    // Releases the reference taken by NewPopup.
    menu->forget();
    return result;
}

COptionMenu* CSettingsMenu::Create(CBaseEditor* editor)
{
    COptionMenu* menu = NewPopup(editor, TAG_SETTINGS_MENU);
    const CPreferences* preferences = PreferencesOf(editor);
    // The marks mirror the saved preferences; without preferences both entries start unchecked.
    menu->addEntry(MENUITEM_MOUSE_WHEEL, -1,
                   preferences && preferences->GetMouseWheel() ? CMenuItem::kChecked : CMenuItem::kNoFlags);
    menu->addEntry(MENUITEM_KNOB_MODE, -1,
                   preferences && preferences->GetLinearKnobMode() ? CMenuItem::kChecked : CMenuItem::kNoFlags);
    return menu;
}

void CSettingsMenu::Callback(CMenuItem* item, CBaseEditor* editor)
{
    if (!item || !editor)
        return;
    const std::string title = item->getTitle();
    // The mark is read after the choice and used as the new setting.
    const bool checked = item->isChecked();
    if (title == MENUITEM_RESET_ORDER)
    {
        // Reset order is an action, so its mark is cleared; the controls then show the restored
        // block.
        item->setChecked(false);
        if (CBaseEffect* effect = editor->GetEffect())
            effect->ResetRawParameterBlock(EFFECTS_ORDER_BLOCK_ID);
        editor->UpdateAllControls();
        return;
    }
    // Each change is saved at once, and the editor applies it even without preferences.
    CPreferences* preferences = PreferencesOf(editor);
    if (title == MENUITEM_MOUSE_WHEEL)
    {
        if (preferences)
        {
            preferences->SetMouseWheel(checked);
            preferences->Save();
        }
        editor->EnableMouseWheel(checked);
    }
    else if (title == MENUITEM_KNOB_MODE)
    {
        if (preferences)
        {
            preferences->SetLinearKnobMode(checked);
            preferences->Save();
        }
        editor->SetLinearKnobMode(checked);
    }
}

void CControlMenu::Perform(CControl* control)
{
    CBaseEditor* editor = effect ? effect->GetEditor() : nullptr;
    if (!control || !editor)
        return;
    const int tag = (int)control->getTag();
    CBaseMenuButton* popup = new CBaseMenuButton(CRect(0, 0, 0, 0), nullptr, -1, nullptr, POPUP_STYLE);
    char name[256] = {};
    effect->GetParameterName(tag, name);
    popup->addEntry(name, -1, CMenuItem::kDisabled);
    popup->addSeparator();
    // The active learn tag is compared with this control's tag, so the entry offers to stop only
    // while this parameter is learning.
    const bool learning = effect->IsMidiLearnActive() == tag;
    popup->addEntry(learning ? "Stop MidiCC Learn" : "Start MidiCC Learn");
    const int cc = effect->GetAssignedMidiCC(tag);
    if (cc >= 0)
    {
        char line[64];
        // For example, CC 7 gives "    MidiCC [CC7]", shown disabled as information.
        std::snprintf(line, sizeof(line), "    MidiCC [CC%d]", cc);
        popup->addEntry(line, -1, CMenuItem::kDisabled);
        popup->addEntry("Remove MidiCC");
    }

    long menuTag = -1, index = -1;
    if (CMenuItem* chosen = editor->ShowPopupMenu(ParentContainer(control), control, popup, menuTag, index))
    {
        const std::string title = chosen->getTitle();
        // Entries are matched by title; the disabled name and CC lines do nothing.
        if (title == "Start MidiCC Learn")
            effect->ActivateMidiLearn(tag, true);
        else if (title == "Stop MidiCC Learn")
            effect->ActivateMidiLearn(tag, false);
        else if (title == "Remove MidiCC")
            effect->RemoveAssignedMidiCC(tag);
    }
    // The popup is built for each call and released here.
    popup->forget();
}
