// The controls through synthetic events: values, listener calls, edit brackets, which image of
// a strip is drawn (read back from probe strips whose frames are solid colours).
#include <gtest/gtest.h>

#include <cmath>

#include "GuiTestSupport.h"
#include "tests/gui/kit/TestArt.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Each test gets a 300 × 200 frame tied to a stub editor that writes edit brackets into log, a
// probe strip and a listener that records calls; one idle runs before any control is added.
class Controls : public CFrameTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        editor.log = &log;
        frame = new CFrame(CRect(0, 0, 300, 200), nullptr, &editor);
        frame->idle();
        strip = new CBitmap("probe_strip.png");
    }
    void TearDown() override
    {
        // Releases the fixture's reference to the strip before the frame is torn down.
        strip->forget();
        CFrameTest::TearDown();
    }
    // Which probe frame shows at a pixel (-1: none).
    int ProbeFrameAt(int x, int y)
    {
        // Probe frames are solid colours, so one pixel names the frame; the background or any
        // other colour gives -1.
        const uint32_t pixel = Pixel(frame, x, y);
        for (int i = 0; i < kProbeFrames; ++i)
            if (pixel == ProbeColour(i))
                return i;
        return -1;
    }

    std::vector<std::string> log;
    CStubEditor editor;
    CBitmap* strip = nullptr;
    CRecordingListener listener;
};

}  // namespace

TEST_F(Controls, NewControlsDrawAtTheFirstIdleAndSetValueOnlyStores)
{
    CAnimKnob* knob = new CAnimKnob(CRect(0, 0, 10, 10), &listener, 3, strip);
    // A new knob's old value is 1 while its value is 0; the first idle then draws frame 0.
    EXPECT_EQ(knob->getOldValue(), 1.f);
    EXPECT_EQ(knob->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ(knob->getWheelInc(), 0.1f);
    frame->addView(knob);
    frame->idle();
    EXPECT_EQ(ProbeFrameAt(5, 5), 0);

    knob->setValue(7.f);  // no clamp, no report
    EXPECT_EQ(knob->getValue(), 7.f);
    EXPECT_TRUE(listener.calls.empty());
    frame->idle();
    // Drawing clamps what setValue stored: 7 shows the last frame, index kProbeFrames - 1, which
    // the cases below show to be 136.
    EXPECT_EQ(ProbeFrameAt(5, 5), kProbeFrames - 1);

    knob->setValue(-1.f);
    knob->setDirty(true);  // forces a redraw even of value -1
    EXPECT_TRUE(knob->isDirty());
    knob->setDirty(false);
    EXPECT_FALSE(knob->isDirty());
}

TEST_F(Controls, AnimKnobFramesTruncateAndClamp)
{
    CAnimKnob* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 0, strip);
    frame->addView(knob);
    struct Case
    {
        float value;
        bool inverse;
        int frame;
    };
    // Frame = floor(v * 136), read as 0..1 whatever the range; 0.9999 is not yet the last.
    const Case cases[] = {
        {0.f, false, 0},     {0.5f, false, 68},   {0.9999f, false, 135}, {1.f, false, 136},
        {-0.5f, false, 0},   {1.5f, false, 136},  {0.25f, true, 102},    {1.f, true, 0},
        {0.004f, false, 0},  {0.0074f, false, 1}, {NAN, false, 0},
    };
    // Worked cases: 0.5 × 136 = 68 and 0.0074 × 136 = 1.006 gives 1; inverse draws from 1 − v, so
    // 0.25 gives 0.75 × 136 = 102 and 1 gives 0; NaN falls to frame 0.
    for (const Case& c : cases)
    {
        knob->setInverseBitmap(c.inverse);
        knob->setValue(c.value);
        knob->setDirty();
        frame->idle();
        EXPECT_EQ(ProbeFrameAt(5, 5), c.frame) << c.value << (c.inverse ? " inverse" : "");
    }
}

TEST_F(Controls, AnimKnobWithoutBitmapOrImageHeightDrawsNothing)
{
    frame->setBackgroundColor(MakeCColor(1, 2, 3));
    CAnimKnob* none = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 0, nullptr);
    // The second knob has five images of height 0, the movie bitmap no images of height 10; like
    // the knob with no bitmap, both leave the background colour.
    CAnimKnob* flat = new CAnimKnob(CRect(20, 0, 30, 10), nullptr, 0, 5, 0, strip);
    CMovieBitmap* movie = new CMovieBitmap(CRect(40, 0, 50, 10), nullptr, 0, 0, 10, strip);
    for (CControl* c : std::vector<CControl*>{none, flat, movie})
    {
        c->setValue(0.7f);
        frame->addView(c);
    }
    frame->idle();
    for (int x : {5, 25, 45})
        EXPECT_EQ(Pixel(frame, x, 5), 0xFF010203u) << x;
}

TEST_F(Controls, MovieBitmapRoundsAndClampsTheValueItself)
{
    CMovieBitmap* movie = new CMovieBitmap(CRect(0, 0, 10, 10), nullptr, -1, kProbeFrames, kProbeSize, strip);
    frame->addView(movie);
    struct Case
    {
        float value;
        int frame;
        float valueAfter;
    };
    // Rounding, not truncation: 0.9999 × 136 = 135.99 gives 136 and 0.0036 × 136 = 0.49 gives 0.
    // Above 1 the stored value itself becomes 1; below 0 it is kept and only the frame is clamped.
    const Case cases[] = {
        {0.5f, 68, 0.5f}, {0.9999f, 136, 0.9999f}, {1.7f, 136, 1.f}, {-0.2f, 0, -0.2f}, {0.004f, 1, 0.004f},
        {0.0036f, 0, 0.0036f},
    };
    for (const Case& c : cases)
    {
        movie->setValue(c.value);
        frame->idle();
        EXPECT_EQ(ProbeFrameAt(5, 5), c.frame) << c.value;
        EXPECT_FLOAT_EQ(movie->getValue(), c.valueAfter);
    }
    CPoint p(5, 5);
    EXPECT_EQ(movie->onMouseDown(p, kLButton), kMouseEventNotImplemented);
}

TEST_F(Controls, LinearKnobDragCovers200PixelsAndRebasesWhenModifiersChange)
{
    editor.knobMode = kLinearMode;
    CKnob* knob = new CKnob(CRect(50, 50, 90, 90), &listener, 4, nullptr, nullptr);
    knob->setValue(0.5f);
    frame->addView(knob);
    struct Case
    {
        long dx, dy, buttons;
        float expected;
    };
    // A linear drag spans 200 pixels per full range: 40 pixels up is +0.2, 20 to the right +0.1;
    // with Shift it spans 300, so 30 pixels is +0.1.
    const Case cases[] = {
        {0, -40, kLButton, 0.7f},           // up increases
        {20, 0, kLButton, 0.6f},            // right increases
        {0, 20, kLButton, 0.4f},            // down decreases
        {0, -300, kLButton, 1.f},           // clamped
        {0, -30, kLButton | kShift, 0.6f},  // Shift: 1.5 times the distance
    };
    for (const Case& c : cases)
    {
        knob->setValue(0.5f);
        Down(70, 70, c.buttons);
        Move(70 + c.dx, 70 + c.dy, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-6) << c.dx << "," << c.dy;
        Up(70 + c.dx, 70 + c.dy, c.buttons);
    }

    // Shift pressed mid-drag continues from where the value is.
    knob->setValue(0.5f);
    Down(70, 70);
    Move(70, 50);  // 0.6
    // The move that brings the new modifier is still measured at 200 pixels, so 1 pixel down gives
    // 0.6 − 0.005; later moves count from there.
    Move(70, 51, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.595f, 1e-6);
    Move(70, 21, kLButton | kShift);  // 30 more pixels at 300 px per range
    EXPECT_NEAR(knob->getValue(), 0.695f, 1e-6);
    Up(70, 21);

    // Alt switches to circular in linear mode: the top of the knob is 0.5.
    knob->setValue(0.45f);
    // In knob coordinates the press is at (20, 2), near the top centre.
    Down(70, 52, kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-3);
    Up(70, 52, kLButton | kAlt);
}

TEST_F(Controls, CircularKnobReadsTheAngleAndRefusesToWrapAcrossTheGap)
{
    CKnob* knob = new CKnob(CRect(0, 0, 100, 100), &listener, 1, nullptr, nullptr);
    struct Case
    {
        CPoint p;  // in the knob's own coordinates
        float expected;
    };
    // The 270 degrees run clockwise from the lower left to the lower right around the bottom gap,
    // so the top is their midpoint.
    const Case cases[] = {
        {CPoint(50, 0), 0.5f},           // top
        {CPoint(0, 50), 45.f / 270.f},   // nine o'clock: 45 degrees past the start
        {CPoint(100, 50), 225.f / 270.f},
        {CPoint(1, 99), 0.f},            // start at the lower left
        {CPoint(99, 99), 1.f},           // end at the lower right
        {CPoint(40, 99), 0.f},           // left half of the gap
        {CPoint(60, 99), 1.f},           // right half of the gap
    };
    for (const Case& c : cases)
    {
        CPoint p(c.p);
        EXPECT_NEAR(knob->valueFromPoint(p), c.expected, 0.01) << c.p.h << "," << c.p.v;
    }

    frame->addView(knob);
    knob->setValue(0.3f);
    Down(50, 0);  // 0.5: near enough
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01);
    Move(0, 50);  // 0.17
    // From 0.17, the right half of the gap would read 1 and means crossing the gap; the value is
    // held at the minimum instead.
    Move(60, 99);  // a jump to the maximum end is refused: pinned to the minimum
    EXPECT_EQ(knob->getValue(), 0.f);
    Up(60, 99);
    // The press itself opens the bracket and reports the jump from 0.3 to 0.5.
    EXPECT_EQ(listener.Sequence().substr(0, 13), "begin changed");
    EXPECT_EQ(listener.calls.back().what, "end");
}

TEST_F(Controls, OnlyExactlyCommandClickResetsToTheDefault)
{
    CKnob* knob = new CKnob(CRect(0, 0, 40, 40), &listener, 9, nullptr, nullptr);
    knob->setDefaultValue(0.25f);
    frame->addView(knob);
    frame->idle();
    knob->setValue(0.8f);
    // The reset returns at once and asks for no move or up events.
    EXPECT_EQ(Down(20, 20, kLButton | kControl), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
    EXPECT_EQ(knob->getValue(), 0.25f);
    // The knob's own bracket around the default check's, as 3.6 had them.
    EXPECT_EQ(listener.Sequence(), "modifier begin begin changed end end");
    // The editor sees the same nesting: two begin edits, then two end edits, for tag 9.
    EXPECT_EQ(log, (std::vector<std::string>{"beginEdit 9", "beginEdit 9", "endEdit 9", "endEdit 9"}));

    listener.calls.clear();
    knob->setValue(0.8f);
    // 0x22 plus Shift is not the reset: a normal (circular) press.
    EXPECT_EQ(Down(20, 20, kLButton | kControl | kShift), kMouseEventHandled);
    EXPECT_NE(knob->getValue(), 0.25f);
    Up(20, 20);
}

TEST_F(Controls, KnobWheelAndArrowsStepWithinABracket)
{
    CKnob* knob = new CKnob(CRect(0, 0, 40, 40), &listener, 2, nullptr, nullptr);
    knob->setValue(0.5f);
    frame->addView(knob);
    struct Case
    {
        float distance;
        long buttons;
        float expected;
    };
    // The wheel step is 0.1 per unit and a tenth of that with Shift; 20 units clamp at 1.
    const Case cases[] = {{1.f, 0, 0.6f}, {-2.f, 0, 0.3f}, {1.f, kShift, 0.51f}, {20.f, 0, 1.f}};
    for (const Case& c : cases)
    {
        knob->setValue(0.5f);
        EXPECT_TRUE(frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, c.distance, c.buttons));
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-6);
    }
    // Each wheel event is its own begin, changed, end bracket.
    EXPECT_EQ(listener.Sequence(), "begin changed end begin changed end begin changed end begin changed end");

    // At the end of the range nothing changes and nothing is reported.
    listener.calls.clear();
    // The last case left the knob at 1, so one more unit up has nothing to change.
    frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, 0);
    EXPECT_TRUE(listener.calls.empty());

    knob->setValue(0.5f);
    // Up adds 0.1 and Shift with left subtracts 0.01; a key the knob does not use returns -1.
    VstKeyCode up{0, VKEY_UP, 0}, left{0, VKEY_LEFT, MODIFIER_SHIFT}, letter{'a', 0, 0};
    EXPECT_EQ(knob->onKeyDown(up), 1);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6);
    EXPECT_EQ(knob->onKeyDown(left), 1);
    EXPECT_NEAR(knob->getValue(), 0.59f, 1e-6);
    EXPECT_EQ(knob->onKeyDown(letter), -1);
}

TEST_F(Controls, KnobWheelSwitchTakesTheEventWithoutActing)
{
    CProbeView* behind = new CProbeView(CRect(0, 0, 100, 100), "behind");
    behind->log = &log;
    frame->addView(behind);
    CKnob* knob = new CKnob(CRect(0, 0, 40, 40), &listener, 2, nullptr, nullptr);
    knob->setValue(0.5f);
    frame->addView(knob);

    knob->enableMouseWheel(false);
    // With the wheel off the frame still reports the event handled, while the value stays 0.5.
    EXPECT_TRUE(frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, 0));
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(log.empty());  // nothing falls through to the view behind

    knob->setMouseEnabled(false);  // the mouse test comes first
    EXPECT_FALSE(frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, 0));

    CKnob* copy = static_cast<CKnob*>(knob->newCopy());
    // The copy does not carry the wheel switch: it comes out enabled.
    EXPECT_TRUE(copy->isMouseWheelEnabled());
    copy->forget();
}

TEST_F(Controls, OnOffButtonTogglesOnTheLeftButtonAndReportsAroundTheNestedIdle)
{
    CBitmap* twoState = new CBitmap("probe_twostate.png");
    struct Case
    {
        long style;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {COnOffButton::kPreListenerUpdate, {"idleStuff", "beginEdit 5", "changed", "endEdit 5"}},
        {COnOffButton::kPostListenerUpdate, {"beginEdit 5", "changed", "endEdit 5", "idleStuff"}},
    };
    // Writes into the same log as the stub editor, so the order of listener and editor calls can
    // be compared.
    class CLogListener : public CControlListener
    {
    public:
        explicit CLogListener(std::vector<std::string>& log) : log(log) {}
        void valueChanged(CControl*) override { log.push_back("changed"); }
        std::vector<std::string>& log;
    } logListener(log);
    for (const Case& c : cases)
    {
        COnOffButton* button = new COnOffButton(CRect(0, 0, 10, 10), &logListener, 5, twoState, c.style);
        frame->addView(button);
        frame->idle();
        EXPECT_EQ(Pixel(frame, 5, 5), kTwoStateOff);
        log.clear();
        // A left click turns the button on and returns at once, needing no moves or up event.
        EXPECT_EQ(Down(5, 5), kMouseDownEventHandledButDontNeedMovedOrUpEvents);
        EXPECT_EQ(button->getValue(), 1.f);
        // The pre-listener style runs the nested idle before the edit bracket, the post-listener
        // style after it.
        EXPECT_EQ(log, c.expected);
        frame->idle();
        EXPECT_EQ(Pixel(frame, 5, 5), kTwoStateOn);
        log.clear();
        // The right button is not taken: the value and the log stay as they were.
        EXPECT_EQ(Down(5, 5, kRButton), kMouseEventNotHandled);
        EXPECT_EQ(button->getValue(), 1.f);
        EXPECT_TRUE(log.empty());
        // Removed so that only the next case's button sits at that rect.
        frame->removeView(button);
    }
    twoState->forget();
}

TEST_F(Controls, KickButtonReportsOneThenZeroAndOnlyZeroWhenReleasedOutside)
{
    CBitmap* twoState = new CBitmap("probe_twostate.png");
    CKickButton* kick = new CKickButton(CRect(0, 0, 10, 10), &listener, 1003, twoState);
    frame->addView(kick);
    Down(5, 5);
    frame->idle();
    EXPECT_EQ(Pixel(frame, 5, 5), kTwoStateOn);
    // Released inside: 1 and then 0 are reported within one bracket, and the off image comes back
    // at the next idle.
    Up(5, 5);
    EXPECT_EQ(listener.Values(), (std::vector<float>{1.f, 0.f}));
    EXPECT_EQ(listener.Sequence(), "begin changed changed end");
    frame->idle();
    EXPECT_EQ(Pixel(frame, 5, 5), kTwoStateOff);

    listener.calls.clear();
    Down(5, 5);
    Move(30, 30);  // outside: released state
    EXPECT_EQ(kick->getValue(), 0.f);
    Move(10, 10);  // inclusive edge: pressed again
    EXPECT_EQ(kick->getValue(), 1.f);
    Move(30, 30);
    Up(30, 30);
    // Moves during the drag report nothing; a release outside reports only 0.
    EXPECT_EQ(listener.Values(), (std::vector<float>{0.f}));

    EXPECT_EQ(Down(5, 5, kRButton), kMouseEventNotHandled);
    twoState->forget();

    // Without a bitmap a kick button is an invisible link area.
    frame->setBackgroundColor(MakeCColor(9, 9, 9));
    CKickButton* link = new CKickButton(CRect(20, 0, 40, 10), &listener, 1004, nullptr);
    frame->addView(link);
    frame->idle();
    EXPECT_EQ(Pixel(frame, 25, 5), 0xFF090909u);
}

TEST_F(Controls, SwitchesPickThePositionUnderThePointer)
{
    CVerticalSwitch* vertical = new CVerticalSwitch(CRect(0, 0, 10, 60), &listener, 1, 3, kProbeSize, 3, strip);
    CHorizontalSwitch* horizontal =
        new CHorizontalSwitch(CRect(20, 0, 80, 10), &listener, 2, 3, kProbeSize, 3, strip);
    frame->addView(vertical);
    frame->addView(horizontal);
    struct Case
    {
        CPoint press;
        CControl* control;
        float expected;
    };
    // Three positions over 60 pixels are 20 pixels each, so y 25 is the second, 0.5; the
    // horizontal switch starts at x 20, so x 55 is 35 pixels in, also the second.
    const Case cases[] = {
        {CPoint(5, 5), vertical, 0.f},     {CPoint(5, 25), vertical, 0.5f},  {CPoint(5, 59), vertical, 1.f},
        {CPoint(21, 5), horizontal, 0.f},  {CPoint(55, 5), horizontal, 0.5f}, {CPoint(79, 5), horizontal, 1.f},
    };
    for (const Case& c : cases)
    {
        Down(c.press.h, c.press.v);
        Up(c.press.h, c.press.v);
        EXPECT_EQ(c.control->getValue(), c.expected) << c.press.h << "," << c.press.v;
    }
    vertical->setValue(0.f);
    frame->idle();
    EXPECT_EQ(ProbeFrameAt(5, 5), 0);
    vertical->setValue(1.f);
    frame->idle();
    // Value 1 is the last of the three positions, frame 2.
    EXPECT_EQ(ProbeFrameAt(5, 5), 2);

    // Dragging past the end stays at the end.
    Down(5, 5);
    Move(5, 500);
    EXPECT_EQ(vertical->getValue(), 1.f);
    Up(5, 500);
}

TEST_F(Controls, SlidersFollowTheHandleBetweenTheirPositions)
{
    CBitmap* knobHandle = new CBitmap("probe_twostate.png");  // 10 x 20
    CVerticalSlider* vertical =
        new CVerticalSlider(CRect(0, 0, 10, 120), &listener, 1, 0, 100, knobHandle, nullptr);
    CHorizontalSlider* horizontal =
        new CHorizontalSlider(CRect(20, 0, 140, 20), &listener, 2, 20, 130, knobHandle, nullptr);
    frame->addView(vertical);
    frame->addView(horizontal);
    // Free click centres the handle on the pointer: vertical, minimum at the bottom.
    Down(5, 110);
    Up(5, 110);
    // The handle is 20 tall, so y 110 puts its top at 100, the end of the 0..100 travel, which is
    // the minimum; y 60 puts it at 50, halfway.
    EXPECT_NEAR(vertical->getValue(), 0.f, 1e-6);
    Down(5, 10);
    Up(5, 10);
    EXPECT_NEAR(vertical->getValue(), 1.f, 1e-6);
    Down(5, 60);
    Up(5, 60);
    EXPECT_NEAR(vertical->getValue(), 0.5f, 1e-6);
    // Horizontal, minimum at the left; the handle is 10 wide.
    Down(20 + 5 + 55, 5);
    Up(80, 5);
    // x 80 puts the handle's left edge 55 pixels into the slider, half of the 110 between the
    // positions 20 and 130.
    EXPECT_NEAR(horizontal->getValue(), 0.5f, 1e-6);
    // Shift: ten times finer, from where the value is.
    Down(80, 5, kLButton | kShift);
    // 11 of the 110 pixels would be 0.1; with Shift it is 0.01 on top of 0.5.
    Move(91, 5, kLButton | kShift);
    EXPECT_NEAR(horizontal->getValue(), 0.51f, 1e-6);
    Up(91, 5, kLButton | kShift);
    knobHandle->forget();
}

TEST_F(Controls, VuMeterFallsOneStepPerDrawAndAForcedRedrawDoesNotResetIt)
{
    CBitmap* on = new CBitmap("probe_vu_on.png");
    CBitmap* off = new CBitmap("probe_vu_off.png");
    CVuMeter* meter = new CVuMeter(CRect(0, 0, 10, 100), on, off, 10);
    on->forget();
    off->forget();
    frame->addView(meter);
    // The off bitmap fills the rows above the split, the on bitmap the rows from it down.
    auto split = [&]() {
        // Scans down for the first row in the on colour; 100 means every row is off.
        for (int y = 0; y < 100; ++y)
            if (Pixel(frame, 5, y) == kVuOnColour)
                return y;
        return 100;
    };
    // A new meter starts at full scale and falls from there: 0.9, 0.8, ... one step per idle.
    for (int step = 1; step <= 10; ++step)
    {
        EXPECT_TRUE(meter->isDirty());
        frame->idle();
        // Each idle shows one LED less: after step s the top s × 10 rows are off.
        EXPECT_EQ(split(), step * 10) << step;
    }
    EXPECT_FALSE(meter->isDirty());

    meter->setValue(1.f);
    frame->idle();
    // A rising value shows at once, with every row lit.
    EXPECT_EQ(split(), 0);
    meter->setValue(0.f);
    meter->setDirty(true);  // must not reset what it shows
    frame->idle();
    // The forced redraw continues the fall from 1 by one step, to 0.9, rather than jumping to the
    // stored 0.
    EXPECT_EQ(split(), 10);

    // Still falling: 0.8 shows although the level is 0.56; once down, a rising level shows at once.
    meter->setValue(0.56f);
    frame->idle();
    EXPECT_EQ(split(), 20);
    meter->setValue(0.f);
    for (int i = 0; i < 10; ++i)
        frame->idle();
    meter->setValue(0.56f);
    frame->idle();
    EXPECT_EQ(split(), 40);  // 10 LEDs: 0.56 shows as 6 lit (4.4 unlit rounds to 4)
}

TEST_F(Controls, VuMeterWithoutLedsOrOnBitmapDrawsNothing)
{
    frame->setBackgroundColor(MakeCColor(4, 5, 6));
    CBitmap* on = new CBitmap("probe_vu_on.png");
    // No LEDs in the first meter, no on bitmap in the second; both leave the background, and the
    // first is not left dirty.
    CVuMeter* noLeds = new CVuMeter(CRect(0, 0, 10, 100), on, nullptr, 0);
    CVuMeter* noBitmap = new CVuMeter(CRect(20, 0, 30, 100), nullptr, on, 10);
    on->forget();
    frame->addView(noLeds);
    frame->addView(noBitmap);
    frame->idle();
    frame->idle();
    EXPECT_EQ(Pixel(frame, 5, 50), 0xFF040506u);
    EXPECT_EQ(Pixel(frame, 25, 50), 0xFF040506u);
    EXPECT_FALSE(noLeds->isDirty());
}

TEST_F(Controls, ParamDisplayTextAndWhatMarksItDirty)
{
    CParamDisplay* display = new CParamDisplay(CRect(0, 0, 60, 20));
    frame->addView(display);
    frame->idle();
    EXPECT_FALSE(display->isDirty());
    display->setFontColor(kWhiteCColor);  // unchanged
    display->setHoriAlign(kCenterText);
    // Neither the same font colour nor the alignment call marks the display dirty.
    EXPECT_FALSE(display->isDirty());
    display->setFont(kNormalFont);  // always
    EXPECT_TRUE(display->isDirty());
    frame->idle();
    display->setBackColor(kRedCColor);
    // A new background colour does.
    EXPECT_TRUE(display->isDirty());

    CTextLabel* label = new CTextLabel(CRect(0, 30, 60, 50), "x");
    frame->addView(label);
    frame->idle();
    // The same text does not dirty the label; null text does, and is kept as null.
    label->setText("x");
    EXPECT_FALSE(label->isDirty());
    label->setText(nullptr);
    EXPECT_TRUE(label->isDirty());
    EXPECT_EQ(label->getText(), nullptr);
}
