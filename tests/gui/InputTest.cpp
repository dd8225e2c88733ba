// The platform translator: X state and buttons to the library's flags, double clicks, wheel
// buttons, coalescing, capture and lost releases; X keys to VstKeyCode.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "GuiTestSupport.h"
#include "Platform/gui/platform/KeyTranslation.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Builds a 200 by 100 frame with two probes side by side, "p" over x 0 to 99 and "q" over 100 to
// 199. Both write into one shared log, so the order of events across views is visible.
class Input : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // The frame has no parent or editor and is driven only through its platform input.
        frame = new CFrame(CRect(0, 0, 200, 100), nullptr, nullptr);
        probe = new CProbeView(CRect(0, 0, 100, 100), "p");
        probe->log = &log;
        frame->addView(probe);
        other = new CProbeView(CRect(100, 0, 200, 100), "q");
        other->log = &log;
        frame->addView(other);
    }
    void TearDown() override
    {
        // The frame must be deleted before the base TearDown so its views are counted as freed.
        delete frame;
        CGuiTest::TearDown();
    }
    // Every record passes through the frame's translator, which turns X-style records into view
    // calls.
    void Feed(const CInputRecord& record) { frame->getPlatformInput().handle(record); }
    // Log lines of presses only.
    std::vector<std::string> Downs() const
    {
        std::vector<std::string> downs;
        // Keeps the lines containing ".down", such as "p.down:10,10:2", in order.
        for (const std::string& line : log)
            if (line.find(".down") != std::string::npos)
                downs.push_back(line);
        return downs;
    }

    CFrame* frame = nullptr;
    CProbeView* probe = nullptr;
    CProbeView* other = nullptr;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(Input, ModifiersMapControlToAppleAndSuperToControl)
{
    struct Case
    {
        unsigned state;
        long expected;
    };
    // Each row pairs an X state with the expected library flags. Control maps to kApple, Super to
    // kControl, and the lock and Mod2 bits map to nothing.
    const Case cases[] = {
        {kXShiftMask, kShift},     {kXControlMask, kApple},       {kXMod1Mask, kAlt},
        {kXMod4Mask, kControl},    {kXLockMask | kXMod2Mask, 0},  {kXControlMask | kXShiftMask, kApple | kShift},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CInputTranslator::modifiers(c.state), c.expected) << std::hex << c.state;
    // Super-click is exactly the library's default-value click.
    EXPECT_EQ(kLButton | CInputTranslator::modifiers(kXMod4Mask), 0x22);
}

TEST_F(Input, PressesReleasesAndDragsCarryTheirButtons)
{
    // Button 3 is pressed with Control held; the motion and release also carry the button-3 mask,
    // and all three log lines must show the same button flags.
    Feed(Press(10, 10, 3, kXControlMask));
    Feed(Motion(12, 10, kXButton3Mask | kXControlMask));
    Feed(Release(12, 10, 3, kXButton3Mask | kXControlMask));
    EXPECT_EQ(log, (std::vector<std::string>{"p.down:10,10:88", "p.moved:12,10:88", "p.up:12,10:88"}));
}

TEST_F(Input, DoubleClicksNeedTheSameButtonSoonAndNear)
{
    struct Case
    {
        unsigned button;
        long x;
        unsigned long time;
        bool doubleClick;
    };
    // Each press follows a first press of button 1 at (10, 10), time 1000.
    const Case cases[] = {
        {1, 10, 1400, true}, {1, 14, 1100, true}, {1, 15, 1100, false},
        {1, 10, 1401, false}, {3, 10, 1100, false},
    };
    // The rows mark the edges of a double click: 400 ms later counts and 401 ms does not, 4 pixels
    // away counts and 5 does not, and another button never counts. The check looks for ":4" in the
    // second down's logged buttons.
    for (const Case& c : cases)
    {
        log.clear();
        Feed(Press(10, 10, 1, 0, 1000));
        Feed(Release(10, 10, 1, kXButton1Mask, 1000));
        Feed(Press(c.x, 10, c.button, 0, c.time));
        Feed(Release(c.x, 10, c.button, kXButton1Mask << (c.button - 1), c.time));
        const std::vector<std::string> downs = Downs();
        ASSERT_EQ(downs.size(), 2u);
        EXPECT_EQ(downs[1].find(":4") != std::string::npos, c.doubleClick) << downs[1];
        // Start afresh: a press far away in time.
        Feed(Press(150, 50, 2, 0, c.time + 100000));
        // The button-2 click on "q", 100000 ms later, breaks any pending click chain so the next
        // row starts from a lone first press; its log lines are cleared at the top of the next
        // round.
        Feed(Release(150, 50, 2, kXButton2Mask, c.time + 100000));
    }
    // A third click counts too.
    log.clear();
    // Three presses 100 ms apart at one point: the second and third log the same flags, so a click
    // chain keeps going past two.
    for (unsigned long t : {5000ul, 5100ul, 5200ul})
    {
        Feed(Press(10, 10, 1, 0, t));
        Feed(Release(10, 10, 1, kXButton1Mask, t));
    }
    EXPECT_EQ(Downs(), (std::vector<std::string>{"p.down:10,10:2", "p.down:10,10:402", "p.down:10,10:402"}));
}

TEST_F(Input, WheelButtonsBecomeWheelCalls)
{
    struct Case
    {
        unsigned button;
        const char* expected;
    };
    // Buttons 4 and 5 give steps of +1 and -1, buttons 6 and 7 give -1 and +1. Each press yields
    // exactly one wheel line and its release none.
    const Case cases[] = {
        {4, "p.wheel1:10,10:10"}, {5, "p.wheel-1:10,10:10"},
        {6, "p.wheel-1:10,10:10"},  // left; the view layer negates X
        {7, "p.wheel1:10,10:10"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        Feed(Press(10, 10, c.button, kXShiftMask));
        Feed(Release(10, 10, c.button, kXShiftMask));
        ASSERT_EQ(log.size(), 1u) << c.button;
        EXPECT_EQ(log[0], c.expected);
    }
    log.clear();
    // Buttons 8 and 9 are neither clicks nor wheel steps, so nothing reaches a view.
    Feed(Press(10, 10, 8));
    Feed(Press(10, 10, 9));
    EXPECT_TRUE(log.empty());
}

TEST_F(Input, CoalescingDropsOnlyMotionFollowedByMotion)
{
    // Only a motion directly followed by another motion is dropped: (1,1) and (4,4) go, leaving x
    // values 2, 3, 5, 5, 6.
    std::vector<CInputRecord> records = {Motion(1, 1), Motion(2, 2), Press(3, 3), Motion(4, 4, kXButton1Mask),
                                         Motion(5, 5, kXButton1Mask), Release(5, 5), Motion(6, 6)};
    CInputTranslator::coalesce(records);
    std::vector<long> xs;
    for (const CInputRecord& r : records)
        xs.push_back(r.x);
    EXPECT_EQ(xs, (std::vector<long>{2, 3, 5, 5, 6}));
}

TEST_F(Input, OtherButtonsAreIgnoredWhileAViewHoldsTheMouse)
{
    // While button 1 holds "p", the press and release of button 3 produce no calls, and the motion
    // over "q" still goes to "p".
    Feed(Press(10, 10, 1));
    Feed(Press(12, 10, 3, kXButton1Mask));
    Feed(Release(12, 10, 3, kXButton1Mask | kXButton3Mask));
    Feed(Motion(150, 10, kXButton1Mask));  // still the pressed view's, outside it too
    Feed(Release(150, 10, 1, kXButton1Mask));
    EXPECT_EQ(log, (std::vector<std::string>{"p.down:10,10:2", "p.moved:150,10:2", "p.up:150,10:2"}));
}

TEST_F(Input, ALostReleaseIsDeliveredBeforeTheNextEvent)
{
    // The last motion reports no buttons while "p" still holds the mouse. The translator first
    // sends "p" an up at the last known point (20,10), then treats the motion as plain hovering,
    // which enters "p".
    Feed(Press(10, 10, 1));
    Feed(Motion(20, 10, kXButton1Mask));
    // The release went elsewhere; the next motion shows no button held.
    Feed(Motion(30, 10, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"p.down:10,10:2", "p.moved:20,10:2", "p.up:20,10:2",
                                             "p.entered:30,10:0"}));
    EXPECT_EQ(frame->getMouseDownView(), nullptr);
}

TEST_F(Input, EnterMovesAndLeaveWithoutButtonsExits)
{
    // Enter and leave records reuse Motion for their point and state; only the type changes.
    CInputRecord enter = Motion(10, 10);
    enter.type = CInputRecord::kEnter;
    Feed(enter);
    CInputRecord leave = Motion(-1, 10);
    leave.type = CInputRecord::kLeave;
    leave.state = kXButton1Mask;
    // A leave with a button held produces nothing; the later one without buttons produces the
    // exit.
    Feed(leave);  // a button is held: the drag goes on outside
    leave.state = 0;
    Feed(leave);
    EXPECT_EQ(log, (std::vector<std::string>{"p.entered:10,10:0", "p.exited:-1,10:0"}));
}

TEST_F(Input, TheLastPointerPositionIsTheHeadlessMouseLocation)
{
    // The frame has no window, so the mouse location must come from the last pointer record.
    Feed(Motion(42, 17));
    CPoint where;
    EXPECT_TRUE(frame->getCurrentMouseLocation(where));
    EXPECT_EQ(where, CPoint(42, 17));
}

TEST(GuiKeys, XKeysBecomeVstKeyCodes)
{
    struct Case
    {
        unsigned long keysym;
        unsigned state;
        long character;
        int virt;
        int modifier;
    };
    // Each row gives an X keysym and state, then the character, virtual key and modifier expected
    // in the VstKeyCode. Keys with a virtual code carry character 0, except keypad digits and
    // space, which carry both.
    const Case cases[] = {
        {XK_Return, 0, 0, VKEY_RETURN, 0},
        {XK_KP_Enter, 0, 0, VKEY_ENTER, 0},
        {XK_Escape, 0, 0, VKEY_ESCAPE, 0},
        {XK_BackSpace, 0, 0, VKEY_BACK, 0},
        {XK_Delete, 0, 0, VKEY_DELETE, 0},
        {XK_Tab, 0, 0, VKEY_TAB, 0},
        {XK_Left, kXShiftMask, 0, VKEY_LEFT, MODIFIER_SHIFT},
        {XK_Home, 0, 0, VKEY_HOME, 0},
        {XK_End, 0, 0, VKEY_END, 0},
        {XK_a, kXControlMask, 'a', 0, MODIFIER_COMMAND},
        {XK_A, kXShiftMask | kXMod4Mask, 'A', 0, MODIFIER_SHIFT | MODIFIER_CONTROL},
        {XK_eacute, kXMod1Mask, 0xE9, 0, MODIFIER_ALTERNATE},
        {XK_KP_3, 0, '3', VKEY_NUMPAD3, 0},
        {XK_space, 0, ' ', VKEY_SPACE, 0},
    };
    for (const Case& c : cases)
    {
        VstKeyCode key;
        ASSERT_TRUE(detail::TranslateKey(c.keysym, c.state, key)) << c.keysym;
        EXPECT_EQ(key.character, c.character) << c.keysym;
        EXPECT_EQ(key.virt, c.virt) << c.keysym;
        EXPECT_EQ(key.modifier, c.modifier) << c.keysym;
    }
    VstKeyCode key;
    // A lone modifier key and F5 are not translated, and TranslateKey reports false.
    EXPECT_FALSE(detail::TranslateKey(XK_Shift_L, kXShiftMask, key));
    EXPECT_FALSE(detail::TranslateKey(XK_F5, 0, key));
}
