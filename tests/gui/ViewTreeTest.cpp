// The view tree: coordinates, hit order, mouse capture, hover delivery, focus, removal during
// dispatch, and the dirty and paint cycle of the frame.
#include <gtest/gtest.h>

#include <memory>

#include "GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// Fixture whose frame is 200 by 100 and painted once in SetUp; the press, move and release helpers
// come from CFrameTest, and Down is wrapped to keep the frame's answer.
class ViewTree : public CFrameTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        frame = new CFrame(CRect(0, 0, 200, 100), nullptr, nullptr);
        frame->idle();  // the first picture
    }
    // Makes a probe that writes into the shared log and adds it to parent, which takes over the
    // creator's reference; the returned pointer stays owned by the parent.
    CProbeView* AddProbe(CViewContainer* parent, const CRect& r, const char* name,
                         CMouseEventResult answer = kMouseEventHandled)
    {
        CProbeView* probe = new CProbeView(r, name, answer);
        probe->log = &log;
        parent->addView(probe);
        return probe;
    }
    void Down(long x, long y, long buttons = kLButton) { lastResult = CFrameTest::Down(x, y, buttons); }

    // Shared by probes and the observer in delivery order; probe lines read
    // name.event:x,y:buttons, and a plain left press shows as buttons 2.
    std::vector<std::string> log;
    CMouseEventResult lastResult = kMouseEventNotImplemented;
};

// Writes frame-level mouse notices into the same log with an observer prefix, so tests can check
// their order against the probes' own entries.
class CRecordingObserver : public IMouseObserver
{
public:
    explicit CRecordingObserver(std::vector<std::string>& log) : log(log) {}
    void onMouseEntered(CView* view, CFrame*) override { log.push_back("observer.entered:" + Name(view)); }
    void onMouseExited(CView* view, CFrame*) override { log.push_back("observer.exited:" + Name(view)); }
    void onMouseMoved(CFrame*, const CPoint& p) override
    {
        log.push_back("observer.moved:" + std::to_string(p.h) + "," + std::to_string(p.v));
    }
    void onMouseDown(CFrame*, const CPoint&) override { log.push_back("observer.down"); }

private:
    static std::string Name(CView* view)
    {
        CProbeView* probe = dynamic_cast<CProbeView*>(view);
        return probe ? probe->name : "?";
    }
    std::vector<std::string>& log;
};

}  // namespace

TEST_F(ViewTree, ChildrenSeeTheirParentsCoordinates)
{
    CViewContainer* outer = new CViewContainer(CRect(20, 10, 180, 90), frame);
    CViewContainer* inner = new CViewContainer(CRect(30, 5, 120, 60), frame);
    CProbeView* probe = AddProbe(inner, CRect(10, 10, 40, 30), "p");
    outer->addView(inner);  // added before the outer container is attached: learns its frame later
    frame->addView(outer);
    EXPECT_EQ(probe->getFrame(), frame);

    // (65,27) minus outer's origin (20,10) minus inner's origin (30,5) is (15,12): probes get
    // points in the same coordinates as their rect, here (10,10,40,30), so the point is inside.
    Down(20 + 30 + 15, 10 + 5 + 12);
    EXPECT_EQ(log, (std::vector<std::string>{"p.down:15,12:2"}));

    // The two conversions undo each other, so the round trip ends where it began.
    CPoint p(65, 27);
    probe->frameToLocal(p);
    EXPECT_EQ(p, CPoint(15, 12));
    probe->localToFrame(p);
    EXPECT_EQ(p, CPoint(65, 27));
}

TEST_F(ViewTree, TopmostChildGetsThePressAndNotHandledDoesNotFallThrough)
{
    AddProbe(frame, CRect(0, 0, 100, 100), "below");
    // Added last, top is hit first; its NotHandled answer is what the frame returns, and the press
    // is not offered to below.
    CProbeView* top = AddProbe(frame, CRect(50, 0, 150, 100), "top", kMouseEventNotHandled);
    Down(60, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"top.down:60,10:2"}));
    EXPECT_EQ(lastResult, kMouseEventNotHandled);

    // Invisible or mouse-disabled views are passed over.
    log.clear();
    top->setMouseEnabled(false);
    Down(60, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"below.down:60,10:2"}));
    log.clear();
    top->setMouseEnabled(true);
    top->setVisible(false);
    Down(60, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"below.down:60,10:2"}));
}

TEST_F(ViewTree, HandledPressCapturesMovesAndTheRelease)
{
    struct Case
    {
        CMouseEventResult answer;
        std::vector<std::string> expected;
    };
    // Only kMouseEventHandled keeps the view captured; the other two answers end the gesture with
    // the press itself.
    const Case cases[] = {
        {kMouseEventHandled, {"p.down:10,10:2", "p.moved:300,-20:2", "p.up:300,-20:2"}},
        {kMouseDownEventHandledButDontNeedMovedOrUpEvents, {"p.down:10,10:2"}},
        {kMouseEventNotImplemented, {"p.down:10,10:2"}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        CProbeView* probe = AddProbe(frame, CRect(0, 0, 50, 50), "p", c.answer);
        Down(10, 10);
        // Outside the view and the window: still the captured view's.
        Move(300, -20);
        Up(300, -20);
        // Hover messages aside, the press's view saw only these.
        std::vector<std::string> seen;
        for (const std::string& line : log)
            if (line.find("entered") == std::string::npos && line.find("exited") == std::string::npos)
                seen.push_back(line);
        EXPECT_EQ(seen, c.expected) << c.answer;
        // Each case adds a fresh probe and removes it again, so earlier probes never sit under
        // later presses.
        frame->removeView(probe);
    }
}

TEST_F(ViewTree, AMoveAnsweredOtherwiseEndsTheCapture)
{
    CProbeView* probe = AddProbe(frame, CRect(0, 0, 50, 50), "p");
    Down(10, 10);
    // The answer changes only after the press, so capture starts and the next move's NotHandled
    // ends it; the release then reaches nobody.
    probe->moveAnswer = kMouseEventNotHandled;
    Move(12, 10);
    EXPECT_EQ(frame->getMouseDownView(), nullptr);
    log.clear();
    Up(12, 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(ViewTree, HoverEntersFirstThenDeliversMovesWithNoButtons)
{
    CRecordingObserver observer(log);
    frame->setMouseObserver(&observer);
    AddProbe(frame, CRect(0, 0, 50, 50), "a");
    AddProbe(frame, CRect(60, 0, 100, 50), "b");
    // Buttons given with the moves are not passed on: the probes log 0 even while the left button
    // and Shift are set.
    Move(10, 10, kShift);
    Move(11, 10, kLButton | kShift);
    Move(70, 10, 0);
    // Leaving the frame ends the hover in b with the point given here.
    frame->onMouseExited(*std::make_unique<CPoint>(120, 10), 0);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "observer.moved:10,10", "a.entered:10,10:0", "observer.entered:a",  // not delivered as a move
                       "observer.moved:11,10", "a.moved:11,10:0",                       // buttons 0
                       "observer.moved:70,10", "a.exited:70,10:0", "observer.exited:a", "b.entered:70,10:0",
                       "observer.entered:b",
                       "b.exited:120,10:0", "observer.exited:b",
                   }));
    frame->setMouseObserver(nullptr);
}

TEST_F(ViewTree, APressEndsHoverAndTellsTheObserverFirst)
{
    CRecordingObserver observer(log);
    frame->setMouseObserver(&observer);
    AddProbe(frame, CRect(0, 0, 50, 50), "a");
    Move(10, 10, 0);
    log.clear();
    // A press on the hovered view first ends the hover, telling the view and then the observer,
    // before the observer and the view see the press.
    Down(12, 12);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exited:12,12:2", "observer.exited:a", "observer.down",
                                             "a.down:12,12:2"}));
    frame->setMouseObserver(nullptr);
}

TEST_F(ViewTree, RemovingTheCapturedOrHoveredViewDuringDispatchIsSafe)
{
    class CSelfRemover : public CProbeView
    {
    public:
        using CProbeView::CProbeView;
        // Logs the move, then forgets itself through removeView, so the frame must drop its
        // capture while still inside this dispatch.
        CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override
        {
            CProbeView::onMouseMoved(where, buttons);
            getFrame()->removeView(this, true);
            return kMouseEventHandled;
        }
    };
    CSelfRemover* probe = new CSelfRemover(CRect(0, 0, 50, 50), "p");
    probe->log = &log;
    frame->addView(probe);
    Down(10, 10);
    Move(11, 10);  // removes itself while captured
    EXPECT_EQ(frame->getMouseDownView(), nullptr);
    Up(11, 10);
    // No view is left, so this move and the release above reach nothing.
    Move(12, 10, 0);
    EXPECT_EQ(frame->getNbViews(), 0);

    // A hovered view inside a container that goes away.
    CViewContainer* box = new CViewContainer(CRect(0, 0, 100, 100), frame);
    AddProbe(box, CRect(0, 0, 50, 50), "h");
    frame->addView(box);
    Move(10, 10, 0);
    // Nothing is checked after this: the following move and exit run after the hovered probe was
    // destroyed with its container.
    frame->removeView(box, true);
    Move(20, 20, 0);
    frame->onMouseExited(*std::make_unique<CPoint>(300, 300), 0);
}

TEST_F(ViewTree, ModifierClicksGoToTheListenerFirst)
{
    class CTestControl : public CControl
    {
    public:
        using CControl::CControl;
        // Clears the dirty flag so painting leaves the control clean.
        void draw(CDrawContext*) override { setDirty(false); }
        CMouseEventResult onMouseDown(CPoint&, const long&) override
        {
            ++downs;
            return kMouseEventHandled;
        }
        int downs = 0;
    };
    CRecordingListener listener;
    CTestControl* control = new CTestControl(CRect(0, 0, 50, 50), &listener, 7);
    frame->addView(control);
    struct Case
    {
        long buttons;
        long answer;
        bool askedListener;
        bool reachedControl;
    };
    // Only a plain left press goes straight to the control; Alt, the right button, Apple or Shift
    // with Control ask the listener first, and the press reaches the control only when the
    // listener answers 0.
    const Case cases[] = {
        {kLButton, 1, false, true},           {kLButton | kAlt, 1, true, false},
        {kLButton | kAlt, 0, true, true},     {kRButton, 1, true, false},
        {kLButton | kApple, 1, true, false},  {kLButton | kShift | kControl, 1, true, false},
    };
    for (const Case& c : cases)
    {
        listener.calls.clear();
        listener.modifierAnswer = c.answer;
        control->downs = 0;
        Down(10, 10, c.buttons);
        Up(10, 10, c.buttons);
        EXPECT_EQ(!listener.calls.empty(), c.askedListener) << std::hex << c.buttons;
        EXPECT_EQ(control->downs == 1, c.reachedControl) << std::hex << c.buttons;
    }
}

TEST_F(ViewTree, GetViewAtSkipsHiddenViewsButNotDisabledOnes)
{
    CProbeView* a = AddProbe(frame, CRect(0, 0, 50, 50), "a");
    CViewContainer* box = new CViewContainer(CRect(40, 0, 100, 50), frame);
    CProbeView* inside = AddProbe(box, CRect(0, 0, 20, 20), "inside");
    frame->addView(box);
    // Disabling the mouse does not hide a from getViewAt, unlike the hit test used for presses.
    a->setMouseEnabled(false);
    EXPECT_EQ(frame->getViewAt(CPoint(10, 10)), a);
    EXPECT_EQ(frame->getViewAt(CPoint(45, 10)), box);
    // Without the second argument the search stops at the container; with true it descends to the
    // child under the point, (45,10) in the frame being (5,10) inside box.
    EXPECT_EQ(frame->getViewAt(CPoint(45, 10), true), inside);
    EXPECT_EQ(frame->getViewAt(CPoint(90, 40), true), nullptr);  // a container with nothing there
    EXPECT_EQ(frame->getViewAt(CPoint(50, 50)), box);             // mouseable areas are inclusive
    box->setVisible(false);
    // Once box is hidden, the point falls to a, whose area reaches x 50.
    EXPECT_EQ(frame->getViewAt(CPoint(45, 10)), a);
}

TEST_F(ViewTree, FocusChangesCallLooseFocusAndAPressClearsIt)
{
    class CFocusProbe : public CProbeView
    {
    public:
        using CProbeView::CProbeView;
        void looseFocus() override { log->push_back(name + ".looseFocus"); }
    };
    CFocusProbe* a = new CFocusProbe(CRect(0, 0, 50, 50), "a");
    a->log = &log;
    a->setWantsFocus(true);
    frame->addView(a);
    CProbeView* b = AddProbe(frame, CRect(60, 0, 100, 50), "b");
    frame->setFocusView(a);
    // Setting the same view again is not a change, so nothing loses focus here.
    frame->setFocusView(a);
    EXPECT_TRUE(log.empty());
    // Paint first so that a's dirty flag after the press comes from losing focus.
    frame->idle();
    Down(70, 10);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(log.front(), "a.looseFocus");
    EXPECT_TRUE(a->isDirty());  // it wants focus, so it is redrawn without it
    (void)b;
}

TEST_F(ViewTree, ModalViewTakesPressesAndWheelAlone)
{
    CProbeView* below = AddProbe(frame, CRect(0, 0, 200, 100), "below");
    CProbeView* modal = new CProbeView(CRect(50, 20, 150, 80), "modal");
    modal->log = &log;
    ASSERT_TRUE(frame->setModalView(modal));
    // A second modal view is refused while one is set.
    EXPECT_FALSE(frame->setModalView(below));
    Down(10, 10);  // outside the modal view: nobody
    Up(10, 10);
    Down(60, 30);
    Up(60, 30);
    // The wheel outside the modal view's area still reaches the modal view, and below gets no
    // event at all.
    frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"modal.down:60,30:2", "modal.up:60,30:2", "modal.wheel1:10,10:0"}));
    ASSERT_TRUE(frame->setModalView(nullptr));
    EXPECT_FALSE(modal->isAttached());
    modal->forget();  // removing the modal view gave the reference back
}

TEST_F(ViewTree, WheelGoesUnderThePointerNotDuringCaptureAndInvertsOnlyMarkedEvents)
{
    CProbeView* probe = AddProbe(frame, CRect(0, 0, 50, 50), "p");
    struct Case
    {
        bool invertMode;
        long buttons;
        const char* expected;
    };
    // With invert mode on, the marked event keeps its sign; with it off, a kWheelInverted event
    // has its distance negated. The flag is passed on in the logged buttons either way.
    const Case cases[] = {
        {true, 0, "p.wheel1.5:10,10:0"},
        {true, kWheelInverted, "p.wheel1.5:10,10:800"},
        {false, 0, "p.wheel1.5:10,10:0"},
        {false, kWheelInverted, "p.wheel-1.5:10,10:800"},
    };
    for (const Case& c : cases)
    {
        log.clear();
        frame->setWheelInvertMode(c.invertMode);
        EXPECT_TRUE(frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, 1.5f, c.buttons));
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], c.expected);
    }
    // The X axis reaches the plain wheel call negated.
    log.clear();
    frame->onWheel(CPoint(10, 10), kMouseWheelAxisX, 1.f, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"p.wheel-1:10,10:0"}));
    // While a view holds the mouse, nobody gets the wheel.
    log.clear();
    Down(10, 10);
    // While the press holds the capture the frame refuses the wheel; the log then holds only the
    // press and the release.
    EXPECT_FALSE(frame->onWheel(CPoint(10, 10), kMouseWheelAxisY, 1.f, 0));
    Up(10, 10);
    EXPECT_EQ(log.size(), 2u);
    (void)probe;
}

TEST_F(ViewTree, DirtyViewsAreDrawnOnceAtTheNextIdleAndOnlyThere)
{
    CProbeView* a = AddProbe(frame, CRect(0, 0, 50, 50), "a");
    CProbeView* b = AddProbe(frame, CRect(100, 0, 150, 50), "b");
    frame->idle();
    // Counts start from zero after a first paint, so only the draws caused below are counted.
    a->draws = b->draws = 0;

    a->setDirty();
    a->setDirty();
    a->invalid();
    EXPECT_EQ(a->draws, 0);  // nothing is drawn outside a paint pass
    // Two setDirty calls and an invalid on the same view end in one draw covering just its rect.
    frame->idle();
    EXPECT_EQ(a->draws, 1);
    EXPECT_EQ(b->draws, 0);
    ASSERT_EQ(frame->getLastPaintedRects().size(), 1u);
    EXPECT_EQ(frame->getLastPaintedRects()[0], CRect(0, 0, 50, 50));

    frame->idle();
    EXPECT_EQ(a->draws, 1);  // clean: nothing more
}

TEST_F(ViewTree, OverlappingInvalidationsMergeAndManyBecomeOneBox)
{
    frame->idle();
    frame->invalidRect(CRect(0, 0, 10, 10));
    frame->invalidRect(CRect(5, 5, 20, 20));
    frame->invalidRect(CRect(100, 50, 110, 60));
    frame->idle();
    // The first two overlap and merge into their bounding box (0,0,20,20); the third is apart and
    // stays separate.
    EXPECT_EQ(frame->getLastPaintedRects(), (std::vector<CRect>{CRect(0, 0, 20, 20), CRect(100, 50, 110, 60)}));

    for (int i = 0; i < 20; ++i)
        frame->invalidRect(CRect(i * 10, 0, i * 10 + 5, 5));
    frame->idle();
    EXPECT_EQ(frame->getLastPaintedRects(), (std::vector<CRect>{CRect(0, 0, 195, 5)}));
}

TEST_F(ViewTree, HidingAViewRepaintsWhatItCovered)
{
    frame->setBackgroundColor(MakeCColor(0, 0, 255));
    CProbeView* probe = AddProbe(frame, CRect(10, 10, 30, 30), "p");
    probe->colour = MakeCColor(255, 0, 0);
    frame->idle();
    // Before hiding, the pixel shows the probe's red; after, the frame's blue background is
    // painted back, and the hidden probe is not drawn again.
    EXPECT_EQ(Pixel(frame, 20, 20), 0xFFFF0000u);
    probe->setVisible(false);
    frame->idle();
    EXPECT_EQ(Pixel(frame, 20, 20), 0xFF0000FFu);
    EXPECT_EQ(probe->draws, 1);
}

TEST_F(ViewTree, ClosedFramesDoNotPaint)
{
    CProbeView* probe = AddProbe(frame, CRect(0, 0, 50, 50), "p");
    frame->idle();
    probe->draws = 0;
    probe->setDirty();
    // A closed frame skips the paint but the probe stays dirty, so reopening draws it once.
    frame->setOpenFlag(false);
    frame->idle();
    EXPECT_EQ(probe->draws, 0);
    frame->setOpenFlag(true);
    frame->idle();
    EXPECT_EQ(probe->draws, 1);
}

TEST_F(ViewTree, TypeTestsFollowTheClassChain)
{
    struct Case
    {
        CView* view;
        std::vector<const char*> yes;
        std::vector<const char*> no;
    };
    CAnimKnob* knob = new CAnimKnob(CRect(0, 0, 10, 10), nullptr, 0, nullptr);
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 10, 10), nullptr, 0);
    CTextEdit* edit = new CTextEdit(CRect(0, 0, 10, 10), nullptr, 0);
    // isTypeOf accepts the view's own class and every class it derives from, and rejects classes
    // outside that chain.
    const Case cases[] = {
        {knob, {"CAnimKnob", "CKnob", "CControl", "CView"}, {"CViewContainer", "CMovieBitmap"}},
        {menu, {"COptionMenu", "CParamDisplay", "CControl", "CView"}, {"CTextLabel"}},
        {edit, {"CTextEdit", "CParamDisplay", "CControl"}, {"COptionMenu"}},
        {frame, {"CFrame", "CViewContainer", "CView"}, {"CControl"}},
    };
    for (const Case& c : cases)
    {
        for (const char* name : c.yes)
            EXPECT_TRUE(c.view->isTypeOf(name)) << name;
        for (const char* name : c.no)
            EXPECT_FALSE(c.view->isTypeOf(name)) << name;
    }
    // A copy keeps the most derived type but is not attached to anything.
    CView* copy = knob->newCopy();
    EXPECT_TRUE(copy->isTypeOf("CAnimKnob"));
    EXPECT_FALSE(copy->isAttached());
    copy->forget();
    // None of these views was added to the frame, so the test forgets each one itself.
    knob->forget();
    menu->forget();
    edit->forget();
}
