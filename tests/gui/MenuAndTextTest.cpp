// Option menus through the scripted popup driver, and the in-frame text field.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "Platform/gui/platform/ScriptedPopupDriver.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Each test gets a 300 by 200 frame whose editor stub writes into the fixture's log and whose
// popups are answered by the scripted driver.
class MenuAndText : public CFrameTest
{
protected:
    void SetUp() override
    {
        // Calls CGuiTest::SetUp directly; the inherited CFrameTest TearDown still deletes the
        // frame before the live-object check.
        CGuiTest::SetUp();
        editor.log = &log;
        frame = new CFrame(CRect(0, 0, 300, 200), nullptr, &editor);
        frame->setPopupDriver(&popups);
        // An initial idle draws the frame before any pixel checks.
        frame->idle();
    }
    // Options: Linear, Circular, -, Advanced > (Fine, -, Coarse (disabled)), Title (title)
    COptionMenu* MakeMenu(long style = 0)
    {
        // The top menu has tag 7 and reports to the fixture's listener. Its entries are, in order:
        // 0 Linear, 1 Circular, 2 separator, 3 the Advanced submenu, 4 a title entry.
        COptionMenu* menu = new COptionMenu(CRect(10, 10, 110, 30), &listener, 7, nullptr, nullptr, style);
        menu->addEntry("Linear");
        menu->addEntry("Circular");
        menu->addEntry("-");
        // The submenu has its own tag 70 and multiple-check style, which later tests rely on when
        // a choice toggles its entries.
        COptionMenu* sub = new COptionMenu(CRect(0, 0, 0, 0), nullptr, 70, nullptr, nullptr, kMultipleCheckStyle);
        sub->addEntry("Fine");
        sub->addSeparator();
        sub->addEntry("Coarse", -1, CMenuItem::kDisabled);
        menu->addEntry(sub, "Advanced");
        // Balances the creation with forget; the submenu stays reachable through getSubMenu(3), as
        // the later tests use it.
        sub->forget();
        menu->addEntry("Header", -1, CMenuItem::kTitle);
        return menu;
    }
    VstKeyCode Key(long character, unsigned char virt = 0, unsigned char modifier = 0)
    {
        return VstKeyCode{(VstInt32)character, virt, modifier};
    }
    // Sends each byte of text as a key carrying that character and expects the frame to report it
    // handled; the edit argument is not used.
    void Type(CTextEdit* edit, const char* text)
    {
        for (const char* c = text; *c; ++c)
        {
            VstKeyCode key = Key((unsigned char)*c);
            EXPECT_EQ(frame->onKeyDown(key), 1);
        }
        (void)edit;
    }

    std::vector<std::string> log;
    CStubEditor editor;
    CScriptedPopupDriver popups;
    CRecordingListener listener;
};

}  // namespace

TEST_F(MenuAndText, EntriesCountSeparatorsAndIndexesCanSkipThem)
{
    // Five entries, the separator included.
    COptionMenu* menu = MakeMenu();
    EXPECT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->getEntry(2)->isSeparator());
    EXPECT_FALSE(menu->setCurrent(2));          // a separator
    // With false the index skips separators, so 2 means "Advanced", which is index 3 when
    // separators count.
    EXPECT_TRUE(menu->setCurrent(2, false));    // third entry without separators: "Advanced"
    EXPECT_EQ(menu->getCurrentIndex(true), 3);
    EXPECT_EQ(menu->getCurrentIndex(false), 2);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Advanced");
    EXPECT_FALSE(menu->setCurrent(9));

    menu->setValue(1.f);
    EXPECT_STREQ(menu->getCurrent()->getTitle(), "Circular");
    // 5 is past the last entry and -1 is below the first; neither changes the current entry, so
    // the value stays 1.
    menu->setValue(5.f);   // no such entry: ignored
    menu->setValue(-1.f);
    EXPECT_EQ(menu->getValue(), 1.f);

    menu->checkEntryAlone(1);
    EXPECT_TRUE(menu->isCheckEntry(1));
    EXPECT_FALSE(menu->isCheckEntry(0));
    // After removal the entries shift down, so index 0 is now "Circular".
    EXPECT_TRUE(menu->removeEntry(0));
    EXPECT_STREQ(menu->getEntry(0)->getTitle(), "Circular");
    menu->forget();
}

TEST_F(MenuAndText, MultipleCheckStyleTogglesTheChosenEntry)
{
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 1, nullptr, nullptr, kMultipleCheckStyle);
    menu->addEntry("a");
    menu->addEntry("b");
    // In multiple-check style, setting the same value twice toggles the check on and then off;
    // setCurrent toggles too.
    menu->setValue(1.f);
    EXPECT_TRUE(menu->isCheckEntry(1));
    menu->setValue(1.f);
    EXPECT_FALSE(menu->isCheckEntry(1));
    menu->setCurrent(0);
    EXPECT_TRUE(menu->isCheckEntry(0));
    // Check style alone (0x400) does not toggle.
    COptionMenu* single = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 1, nullptr, nullptr, kCheckStyle);
    single->addEntry("a");
    single->setValue(0.f);
    EXPECT_FALSE(single->isCheckEntry(0));
    menu->forget();
    single->forget();
}

TEST_F(MenuAndText, ASubmenuChoiceReachesTheTopMenusListenerWithTheSubmenu)
{
    COptionMenu* menu = MakeMenu();
    frame->addView(menu);
    // Scripts the popup to pick "Fine" inside "Advanced".
    popups.chooseTitles({"Advanced", "Fine"});
    EXPECT_EQ(Down(20, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_TRUE(popups.errors().empty());
    // The change is reported between begin and end, with the submenu as the control and its tag
    // 70, while the editor's bracket uses the top menu's tag 7.
    EXPECT_EQ(listener.Sequence(), "begin changed end");
    COptionMenu* sub = menu->getSubMenu(3);
    EXPECT_EQ(listener.calls[1].control, sub);
    EXPECT_EQ(listener.calls[1].tag, 70);
    long index = -2;
    EXPECT_EQ(menu->getLastItemMenu(index), sub);
    EXPECT_EQ(index, 0);
    // getLastResult is the index inside the menu the choice came from: 0 for "Fine" in the
    // submenu.
    EXPECT_EQ(menu->getLastResult(), 0);
    EXPECT_TRUE(sub->isCheckEntry(0));  // the submenu's own style toggled it
    // The bracket is closed and the focus is free again.
    EXPECT_EQ(log, (std::vector<std::string>{"beginEdit 7", "endEdit 7"}));
    EXPECT_EQ(frame->getFocusView(), nullptr);

    // Separators count in the index space of a choice.
    listener.calls.clear();
    // Index 1 counts the separator's position too, so it chooses "Circular" and sets the value to
    // 1.
    popups.chooseIndices({1});
    Down(20, 20);
    EXPECT_EQ(menu->getLastResult(), 1);
    EXPECT_EQ(menu->getValue(), 1.f);
}

TEST_F(MenuAndText, DismissingReportsNothing)
{
    COptionMenu* menu = MakeMenu();
    menu->setValue(1.f);
    frame->addView(menu);
    popups.dismiss();
    // A Control-click (kApple in library flags) also opens the menu. The dismissed popup leaves
    // last result -1, no listener values and the value still 1, yet the edit bracket is opened and
    // closed.
    Down(20, 20, kApple);  // Control-click opens it too
    long index = 0;
    EXPECT_EQ(menu->getLastItemMenu(index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(menu->getLastResult(), -1);
    EXPECT_TRUE(listener.Values().empty());
    EXPECT_EQ(menu->getValue(), 1.f);
    EXPECT_EQ(log, (std::vector<std::string>{"beginEdit 7", "endEdit 7"}));
    // A middle-button press is not handled and opens no second popup.
    EXPECT_EQ(Down(20, 20, kMButton), kMouseEventNotHandled);
    EXPECT_EQ(popups.shown().size(), 1u);
}

TEST_F(MenuAndText, NoUserCouldChooseASeparatorATitleADisabledItemOrASubmenu)
{
    COptionMenu* menu = MakeMenu();
    frame->addView(menu);
    // Each scripted choice names something a user could not pick: the title entry, the submenu
    // entry itself, and a disabled submenu item; index 2 is the separator. The four presses use up
    // the four scripts, each recorded as an error with no value reported.
    const std::vector<std::vector<std::string>> impossible = {
        {"Header"}, {"Advanced"}, {"Advanced", "Coarse"}};
    for (const auto& path : impossible)
        popups.chooseTitles(path);
    popups.chooseIndices({2});
    for (int i = 0; i < 4; ++i)
        Down(20, 20);
    EXPECT_EQ(popups.errors().size(), 4u);
    EXPECT_TRUE(listener.Values().empty());
}

TEST_F(MenuAndText, ThePopupShowsTitlesFlagsMarksAndSubmenus)
{
    // In check style the current entry (1, "Circular") is shown marked. The multiple-check submenu
    // marks each item by its own checked flag, even a disabled one.
    COptionMenu* menu = MakeMenu(kCheckStyle);
    menu->setValue(1.f);
    menu->getSubMenu(3)->checkEntry(2, true);
    frame->addView(menu);
    popups.dismiss();
    Down(20, 20);
    ASSERT_EQ(popups.shown().size(), 1u);
    const auto& shown = popups.shown()[0];
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[1].title, "Circular");
    EXPECT_TRUE(shown[1].marked);  // check style: the current entry
    EXPECT_FALSE(shown[0].marked);
    EXPECT_EQ(shown[2].flags, CMenuItem::kSeparator);
    EXPECT_EQ(shown[4].flags, CMenuItem::kTitle);
    ASSERT_EQ(shown[3].submenu.size(), 3u);
    EXPECT_TRUE(shown[3].submenu[2].marked);  // multiple check: each item's own flag
    EXPECT_EQ(shown[3].submenu[2].flags, CMenuItem::kDisabled | CMenuItem::kChecked);
    // The popup is anchored on the menu's own rectangle.
    EXPECT_EQ(popups.anchors()[0], CRect(10, 10, 110, 30));
}

TEST_F(MenuAndText, ThePressedBitmapShowsWhileThePopupIsOpen)
{
    CBitmap* pressed = new CBitmap("probe_vu_on.png");
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), &listener, 3, nullptr, pressed);
    pressed->forget();
    menu->addEntry("only");
    menu->setBackColor(MakeCColor(0, 0, 40));
    frame->addView(menu);
    frame->idle();
    // MakeCColor(0, 0, 40) reads back as 0xFF000028, since blue 40 is 0x28.
    EXPECT_EQ(Pixel(frame, 5, 5), 0xFF000028u);
    popups.dismiss();
    Down(5, 5);
    ASSERT_NE(popups.lastSnapshot(), nullptr);
    // The snapshot handed to the driver while the popup is open shows the pressed bitmap; after
    // the next idle the frame shows the back colour again.
    EXPECT_EQ(Pixel(popups.lastSnapshot(), 5, 5), 0xFF00FF00u);
    frame->idle();
    EXPECT_EQ(Pixel(frame, 5, 5), 0xFF000028u);
}

TEST_F(MenuAndText, AListenerMayRemoveTheMenuItChoseFrom)
{
    class CRemover : public CControlListener
    {
    public:
        void valueChanged(CControl* control) override
        {
            // The control is removed from inside its own valueChanged, and the menu and frame must
            // tolerate that.
            removed = control->getFrame()->removeView(control, true);
        }
        bool removed = false;
    } remover;
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), &remover, 3);
    menu->addEntry("go");
    frame->addView(menu);
    popups.chooseIndices({0});
    Down(5, 5);
    EXPECT_TRUE(remover.removed);
    EXPECT_EQ(frame->getNbViews(), 0);
}

TEST_F(MenuAndText, HeadlessFramesDismissPopupsOnTheirOwn)
{
    // Without a popup driver the menu is dismissed: no result and no change reported.
    frame->setPopupDriver(nullptr);
    COptionMenu* menu = MakeMenu();
    frame->addView(menu);
    Down(20, 20);
    EXPECT_EQ(menu->getLastResult(), -1);
    EXPECT_TRUE(listener.Values().empty());
}

TEST_F(MenuAndText, ReturnReportsOnlyAChangedText)
{
    CTextEdit* edit = new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "abc");
    frame->addView(edit);
    // A press opens editing and gives the field the focus; the press needs no move or up events.
    EXPECT_EQ(Down(20, 20), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    ASSERT_TRUE(edit->isEditing());
    EXPECT_EQ(frame->getFocusView(), edit);
    VstKeyCode enter = Key(0, VKEY_RETURN);
    EXPECT_EQ(frame->onKeyDown(enter), 1);
    EXPECT_FALSE(edit->isEditing());
    EXPECT_TRUE(edit->bWasReturnPressed);
    // Return with unchanged text closes the edit bracket without a change report.
    EXPECT_EQ(listener.Sequence(), "begin end");  // unchanged: no report

    listener.calls.clear();
    Down(20, 20);
    // Editing starts with the whole text selected, so typing replaces it. The change is reported
    // after end, and the editor log gets one beginEdit/endEdit pair per session.
    Type(edit, "-3,5");  // replaces the selection (all)
    enter = Key(0, VKEY_ENTER);
    frame->onKeyDown(enter);
    EXPECT_STREQ(edit->getText(), "-3,5");
    EXPECT_EQ(listener.Sequence(), "begin end changed");
    EXPECT_EQ(log, (std::vector<std::string>{"beginEdit 5", "endEdit 5", "beginEdit 5", "endEdit 5"}));
    VstKeyCode letter = Key('x');
    // Once editing is over, key presses are not taken, and onKeyDown returns -1.
    EXPECT_EQ(frame->onKeyDown(letter), -1);  // no longer editing
}

TEST_F(MenuAndText, EscapeRestoresAndAClickElsewhereEndsWithoutReturn)
{
    CTextEdit* edit = new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "keep");
    frame->addView(edit);
    Down(20, 20);
    Type(edit, "zap");
    VstKeyCode escape = Key(0, VKEY_ESCAPE);
    // Escape restores the text from before editing and reports nothing.
    frame->onKeyDown(escape);
    EXPECT_STREQ(edit->getText(), "keep");
    EXPECT_EQ(listener.Values().size(), 0u);

    Down(20, 20);
    Type(edit, "new");
    // A press outside the field ends editing without setting bWasReturnPressed; the new text is
    // kept and reported once.
    Down(200, 150);  // elsewhere in the frame
    EXPECT_FALSE(edit->isEditing());
    EXPECT_FALSE(edit->bWasReturnPressed);
    EXPECT_STREQ(edit->getText(), "new");
    EXPECT_EQ(listener.Values().size(), 1u);
}

TEST_F(MenuAndText, APressInsideTheFieldMovesTheCaretAndKeepsEditing)
{
    CTextEdit* edit = new CTextEdit(CRect(10, 10, 210, 30), &listener, 5, "abcdef");
    frame->addView(edit);
    // Through the translator, a press and release open the field with all six characters selected.
    frame->getPlatformInput().handle(Press(20, 20));
    frame->getPlatformInput().handle(Release(20, 20));
    ASSERT_TRUE(edit->isEditing());
    EXPECT_EQ(edit->getSelectionStart(), 0u);
    EXPECT_EQ(edit->getSelectionEnd(), 6u);
    // Time 5000 is far after the first click, so this is a single press. Near the left edge it
    // puts the caret before "a", clears the selection and keeps editing, with no further reports.
    frame->getPlatformInput().handle(Press(13, 20, 1, 0, 5000));  // near the left edge: before "a"
    frame->getPlatformInput().handle(Release(13, 20, 1, kXButton1Mask, 5000));
    EXPECT_TRUE(edit->isEditing());
    EXPECT_EQ(edit->getCaret(), 0u);
    EXPECT_EQ(edit->getSelectionEnd(), 0u);
    EXPECT_EQ(listener.Sequence(), "begin");
}

TEST_F(MenuAndText, EditingKeys)
{
    CTextEdit* edit = new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "");
    frame->addView(edit);
    Down(20, 20);
    Type(edit, "abc");
    struct Step
    {
        VstKeyCode key;
        const char* text;
        size_t caret;
    };
    // Caret positions count bytes. Character 0xE9 is stored as the two bytes C3 A9, so typing it
    // moves the caret from 0 to 2, End goes to 3, and Left from 2 jumps to 0 over the whole
    // character. Keypad 7 inserts "7", and 0x7F changes nothing.
    const Step steps[] = {
        {Key(0, VKEY_LEFT), "abc", 2},   {Key(0, VKEY_BACK), "ac", 1},    {Key(0, VKEY_HOME), "ac", 0},
        {Key(0, VKEY_DELETE), "c", 0},   {Key(0xE9), "\xC3\xA9" "c", 2},  {Key(0, VKEY_END), "\xC3\xA9" "c", 3},
        {Key(0, VKEY_LEFT), "\xC3\xA9" "c", 2}, {Key(0, VKEY_LEFT), "\xC3\xA9" "c", 0},
        {Key(0, VKEY_NUMPAD7), "7\xC3\xA9" "c", 1}, {Key(0x7F), "7\xC3\xA9" "c", 1},
    };
    for (const Step& step : steps)
    {
        VstKeyCode key = step.key;
        EXPECT_EQ(frame->onKeyDown(key), 1);
        EXPECT_STREQ(edit->getText(), step.text);
        EXPECT_EQ(edit->getCaret(), step.caret) << step.text;
    }
    // 255 bytes at most.
    for (int i = 0; i < 300; ++i)
    {
        VstKeyCode key = Key('x');
        frame->onKeyDown(key);
    }
    // After 300 more 'x' keys, the text stops growing at 255 bytes.
    EXPECT_EQ(std::string(edit->getText()).size(), 255u);
    VstKeyCode tab = Key(0, VKEY_TAB);
    // Tab ends editing.
    frame->onKeyDown(tab);
    EXPECT_FALSE(edit->isEditing());
}

TEST_F(MenuAndText, DoubleClickStyleOpensOnlyOnADoubleClick)
{
    CTextEdit* edit = new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "x", nullptr, kDoubleClickStyle);
    frame->addView(edit);
    // In kDoubleClickStyle a single press is not handled and does not open the field; only a press
    // carrying kDoubleClick does.
    EXPECT_EQ(Down(20, 20), kMouseEventNotHandled);
    EXPECT_FALSE(edit->isEditing());
    Down(20, 20, kLButton | kDoubleClick);
    EXPECT_TRUE(edit->isEditing());
}

TEST_F(MenuAndText, TheActiveFieldIsPaintedAboveEveryView)
{
    CTextEdit* edit = new CTextEdit(CRect(10, 10, 110, 30), &listener, 5, "");
    edit->setBackColor(MakeCColor(0, 0, 200));
    frame->addView(edit);
    // A full-frame probe filled with red 200 sits above the field with mouse input disabled, so
    // presses fall through to the field.
    CProbeView* cover = new CProbeView(CRect(0, 0, 300, 200), "cover", kMouseEventNotHandled);
    cover->colour = MakeCColor(200, 0, 0);
    cover->setMouseEnabled(false);  // presses reach the field below
    frame->addView(cover);
    frame->idle();
    // Before editing, the cover hides the field: red 200 reads as 0xFFC80000.
    EXPECT_EQ(Pixel(frame, 60, 20), 0xFFC80000u);
    Down(60, 20);
    frame->idle();
    // Once editing starts, the field's blue 200 (0xFF0000C8) appears above the cover inside the
    // field's rectangle, while (150, 15), right of the field, stays red.
    EXPECT_EQ(Pixel(frame, 100, 15), 0xFF0000C8u);  // the overlay, above the cover
    EXPECT_EQ(Pixel(frame, 150, 15), 0xFFC80000u);

    // Removed while active: the overlay goes, nothing is reported.
    listener.calls.clear();
    // Removing the active field takes its overlay away, reports nothing and leaves no active text
    // edit.
    frame->removeView(edit);
    frame->idle();
    EXPECT_EQ(Pixel(frame, 100, 15), 0xFFC80000u);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(frame->getActiveTextEdit(), nullptr);
}
