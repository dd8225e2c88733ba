/*
 * Builds the strip along the top of the editor. Each button's size comes from its bitmap, and the
 * settings button, the two preset step buttons and the preset browser are placed around the
 * centre. The editor supplies the power switch and, optionally, the status bar. The bar listens to
 * its own controls: a settings menu choice is matched by its item title, and each preset button
 * steps the browser when pressed. The bar holds one reference to the options submenu passed to
 * AddPluginOptions, released when that menu is replaced or the bar is destroyed, and
 * UpdateSettings rebuilds the whole settings menu every time.
 */
#include "TopBar.h"

#include <string>

#include "AboutDialog.h"
#include "Platform/os/Launcher.h"
#include "Platform/os/SupportFolder.h"
#include "PlexSDK/BaseControls.h"
#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/ProductSetting.h"
#include "PlexSDK/utilities/FileUtils.h"
#include "PresetMenu.h"

using namespace VSTGUI;

namespace {

// These titles are both what the menu shows and what valueChanged matches the chosen item against.
const char* const MENUITEM_OPTIONS = "Options";
const char* const MENUITEM_MANUAL = "Open User Manual";
const char* const MENUITEM_SUPPORT = "Online Support";
const char* const MENUITEM_STORE = "Online Store";
const char* const MENUITEM_UPDATES = "Check For Updates...";
const char* const MENUITEM_ABOUT = "About...";

// The maker's support site and the distributor's dealer list and download page.
const char* const SUPPORT_URL = "https://www.tesselforge.example/support";
const char* const STORE_URL = "https://www.kestrelmark.example/dealers";
const char* const UPDATES_URL = "https://www.kestrelmark.example/downloads/vexmoor-rack";

// The one manual of the rack lies in the rack product's folder, reached from this product's.
const char* const MANUAL_FROM_PRODUCT_FOLDER = "../VX-Rack/VX-Rack - User Manual.pdf";

// normalize swaps reversed edges, so a bar too narrow for its parts still gives valid rects: (10,
// 0, 5, 8) becomes (5, 0, 10, 8).
CRect Normalised(long left, long top, long right, long bottom)
{
    CRect rect(left, top, right, bottom);
    rect.normalize();
    return rect;
}

}  // namespace

CTopBar::CTopBar(CBaseEditor* ed, CBaseEffect* fx, const CRect& size, long presetMenuWidth, long presetMenuHeight,
                 CFontDesc* presetFont, const CColor& presetColor, bool showStatusBar, CFontDesc* statusFont,
                 const CColor& statusColor, const char* userFolderName, const char* presetsSubPath,
                 const char* extension, int powerIndex)
    : CViewContainer(size, nullptr, nullptr), editor(ed), effect(fx)
{
    setBackgroundColor(kTransparentCColor);
    const long W = size.width(), H = size.height();
    const long PW = presetMenuWidth, PH = presetMenuHeight;

    // Bitmaps are loaded by file name. The constructor's own references are released at its end.
    CBitmap* power = new CBitmap("Power.png");
    CBitmap* settings = new CBitmap("Settings.png");
    CBitmap* prev = new CBitmap("PrevPreset.png");
    CBitmap* next = new CBitmap("NextPreset.png");
    const long bw = power->getWidth(), sw = settings->getWidth();
    const long pw = prev->getWidth(), ph = prev->getHeight();

    // The power switch sits at the right with equal gaps above and to its right. With H = 40 and
    // bw = 24 it lands at y = 8, x = W - 32.
    if (editor)
        editor->AddOnOffButton(this, (int)(W - bw - (H - bw) / 2), (int)((H - bw) / 2), powerIndex, power, 0);

    // m is the settings button's gap from the left and top edges, which centres it vertically.
    const long m = (H - sw) / 2;
    settingsButton = new CBaseMenuButton(Normalised(m, m, m + sw, m + sw), this, TAG_SETTINGS_MENU, settings, 0);
    UpdateSettings();
    addView(settingsButton);

    // The preset area is PW wide and centred. Each step button is as tall as half its bitmap, and
    // T centres that half height in the bar.
    const long L = (W - PW) / 2, R = (W + PW) / 2, T = (H - ph / 2) / 2;
    addView(new CKickButton(Normalised(L, T, L + pw, T + ph / 2), this, TAG_PREV_PRESET, prev, CPoint(0, 0)));
    addView(new CKickButton(Normalised(R - pw, T, R, T + ph / 2), this, TAG_NEXT_PRESET, next, CPoint(0, 0)));

    // The browser fills the space between the two step buttons and is PH tall, centred vertically.
    presetMenu = new CPresetMenu(effect, Normalised(L + pw, (H - PH) / 2, R - pw, (H - PH) / 2 + PH), getFrame(),
                                 presetsSubPath, userFolderName, extension);
    presetMenu->SetFont(presetFont);
    presetMenu->SetTextColor(presetColor);
    presetMenu->setDirty();
    addView(presetMenu);

    if (showStatusBar && editor)
    {
        // The status bar runs from 10 pixels right of the preset area to 10 pixels left of the
        // power switch.
        CRect status = Normalised((W + PW) / 2 + 10, (H - PH) / 2, W - 10 - bw - (H - bw) / 2, (H - PH) / 2 + PH);
        editor->CreateStatusBar(status, statusFont, statusColor, 1000);
        editor->SetStatusText("", -1);
    }

    power->forget();
    settings->forget();
    prev->forget();
    next->forget();
}

CTopBar::~CTopBar()
{
    if (optionsMenu)
        optionsMenu->forget();
}

void CTopBar::AddPluginOptions(COptionMenu* menu)
{
    // The previous menu is released before the new one is taken. Passing null removes the Options
    // submenu.
    if (optionsMenu)
        optionsMenu->forget();
    optionsMenu = menu;
    if (optionsMenu)
    {
        optionsMenu->setListener(this);
        // The submenu shares the settings tag, so its choices also reach valueChanged.
        optionsMenu->setTag(TAG_SETTINGS_MENU);
    }
    UpdateSettings();
}

void CTopBar::UpdateSettings()
{
    if (!settingsButton)
        return;
    // Rebuilt from scratch, so repeated calls never add duplicate entries. The "-" entries are
    // separators.
    settingsButton->removeAllEntry();
    if (optionsMenu)
    {
        settingsButton->addEntry(optionsMenu, MENUITEM_OPTIONS);
        settingsButton->addEntry("-", -1, 0);
    }
    settingsButton->addEntry(MENUITEM_MANUAL, -1, 0);
    settingsButton->addEntry(MENUITEM_SUPPORT, -1, 0);
    settingsButton->addEntry(MENUITEM_STORE, -1, 0);
    settingsButton->addEntry("-", -1, 0);
    settingsButton->addEntry(MENUITEM_UPDATES, -1, 0);
    settingsButton->addEntry(MENUITEM_ABOUT, -1, 0);
}

void CTopBar::OpenManual()
{
    // Handed to the viewer as one argument, never through a shell, and not waited for.
    const std::string path = os::SupportFolderRoot() + "/" + VENDOR_NAME + "/" + CurrentProduct().name + "/" +
                             MANUAL_FROM_PRODUCT_FOLDER;
    os::Launcher().OpenDocument(path.c_str());
}

void CTopBar::AboutWindow()
{
    // The dialog lives on the stack: runModal returns only once the window is closed, and the
    // dialog is destroyed after that.
    AboutDialog dialog;
    dialog.setBaseEffect(editor ? editor->GetEffect() : effect);
    dialog.runModal(getFrame());
}

void CTopBar::valueChanged(CControl* control)
{
    if (!control)
        return;
    switch (control->getTag())
    {
    case TAG_SETTINGS_MENU:
    {
        if (!settingsButton)
            return;
        // The Options submenu has the same tag, so it is told apart by pointer and handed on to
        // the editor.
        if (control == optionsMenu)
        {
            if (editor)
                editor->valueChanged(control);
            return;
        }
        // Any title not matched below (the Options entry, a separator, or no current item) does
        // nothing.
        const CMenuItem* item = settingsButton->getCurrent();
        const std::string title = item ? item->getTitle() : "";
        if (title == MENUITEM_STORE)
            FileUtils::LaunchURL(STORE_URL);
        else if (title == MENUITEM_SUPPORT)
            FileUtils::LaunchURL(SUPPORT_URL);
        else if (title == MENUITEM_MANUAL)
            OpenManual();
        else if (title == MENUITEM_UPDATES)
            FileUtils::LaunchURL(UPDATES_URL);
        else if (title == MENUITEM_ABOUT)
            AboutWindow();
        break;
    }
    case TAG_NEXT_PRESET:
        // Acts only when the value is above 0.5, which is the press of the kick button.
        if (control->getValue() > 0.5f && presetMenu)
            presetMenu->SelectNextPreset();
        break;
    case TAG_PREV_PRESET:
        if (control->getValue() > 0.5f && presetMenu)
            presetMenu->SelectPrevPreset();
        break;
    default:
        break;
    }
}
