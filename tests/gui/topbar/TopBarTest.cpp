// The top bar as a product editor places it: where its controls lie, its settings menu and what
// each entry does, the preset buttons, the power switch.
#include <gtest/gtest.h>

#include "Individual/Comp/Parameters.h"
#include "Platform/gui/platform/ModalWindow.h"
#include "PlexSDK/BaseControls.h"
#include "PlexSDK/TopBar/PresetMenu.h"
#include "PresetTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// The settings entries a bar has without product options, in the form both the entry loop below
// and Describe produce: titles joined by "|", "-" for the separator, so the product's menu can be
// checked as the Options submenu followed by this text.
const char* const SETTINGS = "Open User Manual|Online Support|Online Store|-|Check For Updates...|About...";

class TopBar : public CPresetWorld
{
protected:
    // The editor reads barRect and presetWidth only in open(), when it builds the CTopBar, so they
    // are set before OpenEditor(true); changing them afterwards would leave the bar as it was.
    CTopBar* Open(const CRect& bar = CRect(1, 2, 230, 30), long presetWidth = 160)
    {
        editor->barRect = bar;
        editor->presetWidth = presetWidth;
        OpenEditor(true);
        return editor->topBar;
    }
    // The bar's n-th control of a type.
    CControl* Child(const char* type, int n = 0) const
    {
        // n is counted down only on views of the matching type, so Child("CKickButton", 1) is the
        // second kick button in the bar's child order; nullptr when there are fewer, which the
        // tests dereference without a check.
        for (long i = 0; i < editor->topBar->getNbViews(); ++i)
            if (editor->topBar->getView(i)->isTypeOf(type) && n-- == 0)
                return static_cast<CControl*>(editor->topBar->getView(i));
        return nullptr;
    }
    // The midpoint of the view's rect in its parent's coordinates, moved into frame coordinates;
    // the first layout's next button (178, 6, 194, 22) gives (186, 14) before the bar's own offset
    // is added.
    static CPoint Centre(CView* view)
    {
        const CRect& r = view->getViewSize();
        CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return view->localToFrame(p);
    }
    void ClickOn(CView* view)
    {
        const CPoint p = Centre(view);
        Click(p.h, p.v);
    }
    // The driver takes the titles in order as a path through submenus; the streamed message is
    // only evaluated when the expectation fails, so front() is read only when there are errors.
    void ChooseSettings(const std::vector<std::string>& titles)
    {
        popups.chooseTitles(titles);
        ClickOn(editor->topBar->GetSettingsButton());
        EXPECT_TRUE(popups.errors().empty()) << popups.errors().front();
    }
    // dismiss() makes the driver close the popup without a choice; shown().back() is the popup
    // this click opened.
    std::string SettingsMenu()
    {
        popups.dismiss();
        ClickOn(editor->topBar->GetSettingsButton());
        return Describe(popups.shown().back());
    }
};

// Power switch and settings button as far from the edges as from the top; the browser between
// its two buttons, the three spanning the preset area centred in the bar.
TEST_F(TopBar, LayoutOfTheProductsBars)
{
    struct CCase
    {
        CRect bar;
        long presetWidth;
        CRect prev, browser, next, power;
    };
    // The prev, browser and next buttons span presetWidth, centred in the bar: in the second case
    // the bar is 992 wide, and 376..616 spans 240 around 496. Power lies 6 from the right edge, as
    // settings does from the left (970..986 in a bar 992 wide).
    const CCase cases[] = {
        {CRect(1, 2, 230, 30), 160, CRect(34, 6, 50, 22), CRect(50, 3, 178, 25), CRect(178, 6, 194, 22),
         CRect(207, 6, 223, 22)},
        {CRect(3, 2, 995, 30), 240, CRect(376, 6, 392, 22), CRect(392, 3, 600, 25), CRect(600, 6, 616, 22),
         CRect(970, 6, 986, 22)},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.bar.width());
        Open(c.bar, c.presetWidth);
        EXPECT_EQ(editor->topBar->getViewSize(), c.bar);
        EXPECT_EQ(editor->topBar->GetSettingsButton()->getViewSize(), CRect(6, 6, 22, 22));
        EXPECT_EQ(Child("CKickButton", 0)->getViewSize(), c.prev);
        EXPECT_EQ(Child("CKickButton", 0)->getTag(), TAG_PREV_PRESET);
        EXPECT_EQ(editor->topBar->GetPresetMenu()->getViewSize(), c.browser);
        EXPECT_EQ(Child("CKickButton", 1)->getViewSize(), c.next);
        EXPECT_EQ(Child("CKickButton", 1)->getTag(), TAG_NEXT_PRESET);
        EXPECT_EQ(Child("CBaseOnOffButton")->getViewSize(), c.power);
        // 14 is the editor's default powerIndex, passed to the bar as the switch's tag.
        EXPECT_EQ(Child("CBaseOnOffButton")->getTag(), 14);
        // Each case builds a new bar, so the editor is closed and frame cleared before the next
        // Open.
        editor->close();
        frame = nullptr;
    }
}

TEST_F(TopBar, SettingsMenuWithAndWithoutTheProductsOptions)
{
    CFontDesc* font = new CFontDesc("Arial", 12, 0);
    // A bar with no editor adds no Options submenu. It is never added to a frame, so its entries
    // are read from the menu directly and the bar is released with forget().
    CTopBar* bare = new CTopBar(nullptr, effect, CRect(0, 0, 229, 28), 160, 22, font, kWhiteCColor, false, font,
                                kWhiteCColor, "00-User Presets", "Tesselforge/VX-Comp/Plug-In Presets", ".preset", 14);
    font->forget();
    std::string entries;
    for (long i = 0; i < bare->GetSettingsButton()->getNbEntries(); ++i)
    {
        const CMenuItem* item = bare->GetSettingsButton()->getEntry(i);
        entries += std::string(i ? "|" : "") + (item->isSeparator() ? "-" : item->getTitle());
    }
    EXPECT_EQ(entries, SETTINGS);
    bare->forget();

    Open();
    EXPECT_EQ(SettingsMenu(), std::string("Options{Enable Mouse Wheel*|Linear Knob Mode*}|-|") + SETTINGS);
    COptionMenu* options = editor->topBar->GetOptionsMenu();
    EXPECT_EQ(options->getTag(), TAG_SETTINGS_MENU);
    // The options menu reports to the bar, which passes it on to the editor, as the choice below
    // shows.
    EXPECT_EQ(options->getListener(), static_cast<CControlListener*>(editor->topBar));

    // A choice among the options reaches the editor with the options menu as the control.
    ChooseSettings({"Options", "Linear Knob Mode"});
    ASSERT_FALSE(editor->changed.empty());
    EXPECT_EQ(editor->changed.back(), options);
    EXPECT_EQ(editor->changed.back()->getTag(), TAG_SETTINGS_MENU);
}

TEST_F(TopBar, SettingsEntriesOpenTheirPagesTheManualAndTheAboutBox)
{
    Open();
    CRecordingModalDriver about;
    frame->setModalWindowDriver(&about);
    struct CCase
    {
        const char* title;
        std::string opened;
    };
    const CCase cases[] = {
        {"Online Store", "url:https://www.kestrelmark.example/dealers"},
        {"Online Support", "url:https://www.tesselforge.example/support"},
        {"Check For Updates...", "url:https://www.kestrelmark.example/downloads/vexmoor-rack"},
        // The rack's one manual, reached from the product's folder, as one path.
        {"Open User Manual", "document:" + root.Path() + "/Tesselforge/VX-Comp/../VX-Rack/VX-Rack - User Manual.pdf"},
    };
    for (const CCase& c : cases)
    {
        // Cleared on each pass, so the check proves that each entry opens exactly one thing.
        launcher.opened.clear();
        ChooseSettings({c.title});
        EXPECT_EQ(launcher.opened, std::vector<std::string>{c.opened}) << c.title;
    }
    launcher.opened.clear();
    ChooseSettings({"About..."});
    EXPECT_EQ(about.titles, std::vector<std::string>{"About VX-Comp"});
    EXPECT_TRUE(launcher.opened.empty());
}

// A kick button reports 1 when released over it and 0 after; only the 1 steps.
TEST_F(TopBar, PresetButtonsStepOnlyWhenPressed)
{
    // Released over it, the kick button steps the effect. With no preset loaded, next loads a1,
    // then a2, and prev goes back to a1. The browser shows the file name without its extension.
    WritePreset("a1.preset", 1.f);
    WritePreset("a2.preset", 2.f);
    Open();
    CControl* prev = Child("CKickButton", 0);
    CControl* next = Child("CKickButton", 1);
    ClickOn(next);
    EXPECT_FLOAT_EQ(Mark(), 1.f);
    ClickOn(next);
    EXPECT_FLOAT_EQ(Mark(), 2.f);
    ClickOn(prev);
    EXPECT_FLOAT_EQ(Mark(), 1.f);
    EXPECT_EQ(editor->topBar->GetPresetMenu()->GetDisplayText(), "a1");

    // Released outside: only the 0 is reported.
    CPoint inside = Centre(next), outside(inside.h, inside.v + 40);
    frame->onMouseDown(inside, kLButton);
    frame->onMouseMoved(outside, kLButton);
    frame->onMouseUp(outside, kLButton);
    // The 0 a kick button reports after its 1 is fed to the bar directly; the mark stays at 1.
    next->setValue(0.f);
    editor->topBar->valueChanged(next);
    EXPECT_FLOAT_EQ(Mark(), 1.f);
}

TEST_F(TopBar, PowerSwitchIsTheProductsPowerParameter)
{
    Open();
    EXPECT_FLOAT_EQ(effect->GetParameterScaled(Comp::kModulePower, false, false), 1.f);
    // The switch moves the module's power, kModulePower, to 0, while the product's kPower stays at
    // 1.
    ClickOn(Child("CBaseOnOffButton"));
    EXPECT_FLOAT_EQ(effect->GetParameterScaled(Comp::kModulePower, false, false), 0.f);
    EXPECT_FLOAT_EQ(effect->GetParameterScaled(Comp::kPower, false, false), 1.f);
}

TEST_F(TopBar, BrowserTakesTheBarsFontAndColourAndTheEffectsPreset)
{
    const std::string warm = WritePreset("Warm.preset", 4.f);
    // Loaded before Open, so the browser shows the effect's preset from the start; the alpha of
    // 150 checked below is the editor's bar colour.
    effect->LoadPreset(warm.c_str());
    Open();
    CPresetMenu* browser = editor->topBar->GetPresetMenu();
    EXPECT_EQ(browser->GetDisplayText(), "Warm");
    EXPECT_STREQ(browser->GetFont()->getName(), "Arial");
    EXPECT_EQ(browser->GetFont()->getSize(), 12);
    EXPECT_TRUE(browser->GetTextColor() == MakeCColor(255, 255, 255, 150));
}

}  // namespace
