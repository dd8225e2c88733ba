// The module menus: list delegates, the analysis display menu for every module id, the settings
// menu with the preferences file it writes, and the MIDI-learn menu.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "FrameworkFixture.h"
#include "Individual/Comp/Parameters.h"
#include "Sources/Plugin.h"
#include "Sources/Preferences.h"
#include "tests/gui/kit/TestArt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestProduct.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

class ModuleMenus : public CFrameworkTest
{
};

// Separators become "-", so a whole menu can be compared as one vector of strings.
std::vector<std::string> Titles(const std::vector<CScriptedPopupDriver::CShownItem>& items)
{
    std::vector<std::string> titles;
    for (const auto& item : items)
        titles.push_back(item.flags & CMenuItem::kSeparator ? "-" : item.title);
    return titles;
}

}  // namespace

TEST_F(ModuleMenus, DelegatesListTheirStepsBelowOffAndAnswerThePosition)
{
    CSlopeMenuDelegate slope;
    CHpfMenuDelegate hpf;
    struct Case
    {
        CListMenuDelegate* delegate;
        int current;
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {&slope, 3, {"Off", "-", "6 dB", "12 dB", "24 dB", "48 dB"}},
        {&hpf, 0, {"Off", "-", "20 Hz", "30 Hz", "40 Hz", "60 Hz", "80 Hz", "120 Hz"}},
    };
    for (const Case& c : cases)
    {
        COptionMenu menu(CRect(0, 0, 0, 0), nullptr, -1, nullptr, nullptr, kMultipleCheckStyle);
        c.delegate->InitMenu(nullptr, &menu, c.current);
        // A null menu adds nothing, as the entry count checked next shows.
        c.delegate->InitMenu(nullptr, nullptr, c.current);  // no menu: nothing
        ASSERT_EQ(menu.getNbEntries(), (long)c.titles.size());
        for (long i = 0; i < menu.getNbEntries(); ++i)
        {
            CMenuItem* item = menu.getEntry(i);
            EXPECT_EQ(item->isSeparator() ? "-" : std::string(item->getTitle()), c.titles[i]);
            // Positions without separators: "Off" is 0, the next item 1.
            const long position = i == 0 ? 0 : i - 1;
            // For slope, current 3 checks "24 dB" at entry 4. For hpf, current 0 checks "Off".
            EXPECT_EQ(item->isChecked(), !item->isSeparator() && position == c.current) << i;
        }
        // Index 0 is the list's title above them, so the step is index - 1.
        EXPECT_EQ(c.delegate->GetResult(nullptr, -1, 1), 0);
        // Index 1 gives step 0, and index 5 gives step 4.
        EXPECT_EQ(c.delegate->GetResult(nullptr, -1, 5), 4);
    }
}

TEST_F(ModuleMenus, TheDisplayMenuAnswersForEveryModuleAndChoice)
{
    Open();
    // These are the expected titles for module ids 0 to 6. Id 6 has no menu.
    const std::vector<std::vector<std::string>> items = {
        {"Show Gate", "Show Spectrum", "Show 1/3 OCT"},
        {"Show Compression", "Show Spectrum", "Show 1/3 OCT"},
        {"Show Exciter Response", "Show Spectrum", "Show Stereo Width"},
        {"Show EQ Response", "Show Spectrum", "Show 1/3 OCT"},
        {"Show EQ Response", "Show Spectrum", "Show 1/3 OCT"},
        {"Show Compression", "Show Spectrum", "Show 1/3 OCT"},
        {},
    };
    for (int id = 0; id <= 6; ++id)
        for (int current = 0; current <= 3; ++current)
            for (int choice = -1; choice < 3; ++choice)
            {
                SCOPED_TRACE("module " + std::to_string(id) + " current " + std::to_string(current) + " choice " +
                             std::to_string(choice));
                const size_t shownBefore = popups.shown().size();
                // A scripted answer is queued only when a menu will show, so nothing is left
                // pending for id 6, as the final check confirms.
                if (!items[id].empty())
                {
                    if (choice < 0)
                        popups.dismiss();
                    else
                        popups.chooseIndices({choice});
                }
                const int result = CModuleOptionMenu(id).Run(editor, editor->gain, current);
                if (items[id].empty())
                {
                    EXPECT_EQ(result, -1);
                    EXPECT_EQ(popups.shown().size(), shownBefore);  // nothing to show
                    continue;
                }
                ASSERT_EQ(popups.shown().size(), shownBefore + 1);
                const auto& shown = popups.shown().back();
                EXPECT_EQ(Titles(shown), items[id]);
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(shown[i].marked, i == current - 1) << i;
                // For example, with current 2: choice 1 is the marked item and gives 0, choice 2
                // gives 3, and a dismiss gives -1.
                const int expected = choice < 0 ? -1 : (choice == current - 1 ? 0 : choice + 1);
                EXPECT_EQ(result, expected);
            }
    // A null editor or a null control gives -1.
    EXPECT_EQ(CModuleOptionMenu(1).Run(nullptr, editor->gain, 1), -1);
    EXPECT_EQ(CModuleOptionMenu(1).Run(editor, nullptr, 1), -1);
    EXPECT_TRUE(popups.errors().empty());
    EXPECT_EQ(popups.pending(), 0u);
}

TEST_F(ModuleMenus, TheMidiLearnMenuOffersWhatTheParameterHas)
{
    Open();
    CControlMenu menu(effect);
    popups.chooseTitles({"Start MidiCC Learn"});
    menu.Perform(editor->gain);
    EXPECT_EQ(Titles(popups.shown().back()), (std::vector<std::string>{"Gain", "-", "Start MidiCC Learn"}));
    EXPECT_EQ(effect->IsMidiLearnActive(), kFwGain);

    popups.chooseTitles({"Stop MidiCC Learn"});
    menu.Perform(editor->gain);
    EXPECT_EQ(effect->IsMidiLearnActive(), -1);

    // Learn mode plus a CC 7 message assigns CC 7 to gain.
    effect->ActivateMidiLearn(kFwGain, true);
    effect->OnMidiCC(7, 0.5f);
    ASSERT_EQ(effect->GetAssignedMidiCC(kFwGain), 7);
    popups.chooseTitles({"Remove MidiCC"});
    menu.Perform(editor->gain);
    const auto& shown = popups.shown().back();
    EXPECT_EQ(Titles(shown),
              (std::vector<std::string>{"Gain", "-", "Start MidiCC Learn", "    MidiCC [CC7]", "Remove MidiCC"}));
    // The assigned CC is shown only as a disabled row.
    EXPECT_TRUE(shown[3].flags & CMenuItem::kDisabled);
    EXPECT_EQ(effect->GetAssignedMidiCC(kFwGain), -1);
    // A null control must not leave any scripted-popup error.
    menu.Perform(nullptr);
    EXPECT_TRUE(popups.errors().empty());
}

TEST_F(ModuleMenus, SettingsAreSavedAtOnceAndAppliedToEveryKnob)
{
    CScopedTestProduct product(kProductComp);
    CScopedSupportRoot root;
    const std::string folder = root.Path() + "/Tesselforge/VX-Comp";
    std::filesystem::create_directories(folder);
    // This reads the whole preferences file and yields no bytes if the file is missing.
    auto fileBytes = [&] {
        std::ifstream in(folder + "/Prefs.txt", std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Signature 0xB7C32401 and an empty text, little-endian, then the three flags.
    auto expected = [](unsigned char wheel, unsigned char linear) {
        // Only the wheel and linear bytes change between the steps below.
        return std::vector<unsigned char>{0x01, 0x24, 0xC3, 0xB7, 0, 0, 0, 0, wheel, 1, linear};
    };

    // The SSE control register is saved here and restored after the block, so nothing the plugin
    // sets in it reaches later tests.
    const unsigned csr = _mm_getcsr();
    {
        CPlugin plugin(nullptr);
        CBaseEditor plain(&plugin);
        plain.LoadBackground("fw_background.png", false);
        ASSERT_TRUE(plain.open(nullptr));
        // This routes ShowPopupMenu through the scripted driver.
        plain.getFrame()->setPopupDriver(&popups);
        plain.SetLinearKnobMode(true);  // as a product editor opens: from the preferences
        CBitmap* strip = new CBitmap("test_knob.png");
        CBitmap* onOff = new CBitmap("test_onoff.png");
        std::vector<CBaseAnimKnob*> knobs;
        for (int index : {2, 3, 4})
            knobs.push_back(plain.AddKnob(nullptr, 60 * index, 40, index, kKnobFrames, strip));
        plain.AddOnOffButton(nullptr, 10, 5, 9, onOff, 0);
        strip->forget();
        onOff->forget();

        COptionMenu* menu = CSettingsMenu::Create(&plain);
        EXPECT_EQ(menu->getTag(), TAG_SETTINGS_MENU);
        EXPECT_EQ(menu->getListener(), &plain);
        ASSERT_EQ(menu->getNbEntries(), 2);
        EXPECT_STREQ(menu->getEntry(0)->getTitle(), MENUITEM_MOUSE_WHEEL);
        EXPECT_STREQ(menu->getEntry(1)->getTitle(), MENUITEM_KNOB_MODE);
        EXPECT_TRUE(menu->getEntry(0)->isChecked());  // the preferences' defaults
        EXPECT_TRUE(menu->getEntry(1)->isChecked());

        struct Step
        {
            const char* item;
            bool wheel;
            bool linear;
        };
        // Starting from wheel on and linear on, each step flips one flag: wheel off, then linear
        // off, then linear on, then wheel on.
        for (const Step& step : {Step{MENUITEM_MOUSE_WHEEL, false, true}, Step{MENUITEM_KNOB_MODE, false, false},
                                 Step{MENUITEM_KNOB_MODE, false, true}, Step{MENUITEM_MOUSE_WHEEL, true, true}})
        {
            SCOPED_TRACE(step.item);
            long tag = -1, index = -1;
            popups.chooseTitles({step.item});
            // The item the scripted popup returns goes straight to the callback. The file must be
            // rewritten at once, and every knob must follow.
            CSettingsMenu::Callback(plain.ShowPopupMenu(nullptr, knobs[0], menu, tag, index), &plain);
            EXPECT_EQ(fileBytes(), expected(step.wheel, step.linear));
            for (CBaseAnimKnob* knob : knobs)
                EXPECT_EQ(knob->isMouseWheelEnabled(), step.wheel);
            EXPECT_EQ(plain.getKnobMode(), step.linear ? kLinearMode : kCircularMode);
        }
        // The file reads back as saved.
        CPreferences reread(&plugin);
        EXPECT_TRUE(reread.GetMouseWheel());
        EXPECT_TRUE(reread.GetLinearKnobMode());

        // The rack's order reset: unchecked again, and every control reads its parameter.
        CMenuItem* reset = new CMenuItem(MENUITEM_RESET_ORDER, CMenuItem::kChecked);
        knobs[1]->setValue(0.123f);
        // The reset item starts checked. The callback unchecks it and sets every control back from
        // its parameter, overwriting the 0.123.
        CSettingsMenu::Callback(reset, &plain);
        EXPECT_FALSE(reset->isChecked());
        EXPECT_EQ(knobs[1]->getValue(), plugin.GetParameterScaled(Comp::kOutput, false, false));
        reset->forget();
        // A null item must be accepted without effect.
        CSettingsMenu::Callback(nullptr, &plain);
        menu->forget();
        // The editor is closed before the plugin goes out of scope.
        plain.close();
    }
    _mm_setcsr(csr);
    EXPECT_TRUE(popups.errors().empty());
}
