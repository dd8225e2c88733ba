// The rack's node panel: dragging a node through the platform's pointer records, the order the
// panel keeps and reports, the slides, and what a user sees mid-drag.
#include <gtest/gtest.h>

#include <cairo/cairo.h>

#include <string>
#include <vector>

#include "Sources/GUI/NodePanel.h"
#include "tests/gui/GuiTestSupport.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

constexpr int kNodes = 4;
constexpr int kNodeWidth = 50;
constexpr int kNodeHeight = 40;
// The panel sits at this offset in the frame; pointer records are in frame coordinates.
constexpr int kPanelX = 20;
// The panel covers (20, 10) to (220, 50) of the 240 by 60 frame: four 50-wide slots side by side.
constexpr int kPanelY = 10;

// At rest and dragged colour of each node id (0xRRGGBB).
const unsigned kRest[kNodes] = {0xC03030, 0x30A030, 0x3050C0, 0xC0A020};
// These colours are drawn into the strip and read back by the pixel checks, so each colour tells
// both which node it is and whether it is dragged.
const unsigned kDragged[kNodes] = {0xFF8080, 0x80FF80, 0x80A0FF, 0xFFF080};

void Fill(cairo_t* cr, unsigned colour, double x, double y, double w, double h)
{
    // Each 0..255 channel is scaled to cairo's 0..1. For example, 0xC03030 gives 192/255 ≈ 0.753
    // red and 48/255 ≈ 0.188 green and blue.
    cairo_set_source_rgb(cr, ((colour >> 16) & 255) / 255.0, ((colour >> 8) & 255) / 255.0, (colour & 255) / 255.0);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

// The node strip: one column per id, at rest on top, dragged below; id + 1 white marks each.
void WriteNodeStrip(const std::string& path)
{
    // A 200 by 80 image: columns at x = 50·id, row 0 at rest and row 1 dragged. Each cell is a
    // dark 2-pixel frame around its colour.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kNodes * kNodeWidth, 2 * kNodeHeight);
    cairo_t* cr = cairo_create(surface);
    for (int id = 0; id < kNodes; ++id)
        for (int row = 0; row < 2; ++row)
        {
            const double x = id * kNodeWidth, y = row * kNodeHeight;
            Fill(cr, 0x202020, x, y, kNodeWidth, kNodeHeight);
            Fill(cr, row ? kDragged[id] : kRest[id], x + 2, y + 2, kNodeWidth - 4, kNodeHeight - 4);
            for (int mark = 0; mark <= id; ++mark)
                Fill(cr, 0xFFFFFF, x + 8 + mark * 9, y + 16, 6, 8);
        }
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
}

uint32_t Opaque(unsigned rgb)
{
    // Adds a full alpha byte, e.g. 0xC03030 becomes 0xFFC03030, the form the pixel checks compare
    // against.
    return 0xFF000000u | rgb;
}

class CRecordingOwner : public INodePanelListener
{
public:
    // Counts each order report. The tests expect one per drop and none for SetNodeOrder.
    void OnNodeOrderChanged() override { ++changes; }
    int changes = 0;
};

class CRecordingDragListener : public INodeDragListener
{
public:
    void OnDragStart(void*) override { calls.push_back("start"); }
    void OnDragEnd(void*) override { calls.push_back("end"); }
    void OnDrag(void*) override { calls.push_back("drag"); }
    void OnStartAnimation(void*) override { calls.push_back("slide"); }
    void OnStopAnimation(void*) override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

class NodePanel : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // The strip is written once per test process; later tests load the same file by name.
        static bool written = false;
        if (!written)
            WriteNodeStrip(ArtFolder() + "/RackNodes.png");
        written = true;
        bitmap = new CBitmap("RackNodes.png");
        ASSERT_TRUE(bitmap->isLoaded());
        frame = new CFrame(CRect(0, 0, 240, 60), nullptr, nullptr);
        frame->setBackgroundColor(MakeCColor(40, 40, 40));
        int ids[kNodes] = {0, 1, 2, 3};
        panel = new CNodePanel(CRect(kPanelX, kPanelY, kPanelX + kNodes * kNodeWidth, kPanelY + kNodeHeight), &owner, frame,
                               bitmap, kNodes, ids);
        frame->addView(panel);
        frame->idle();
    }
    void TearDown() override
    {
        // The frame and its views go first; then the fixture's own reference to the bitmap is
        // released.
        delete frame;
        bitmap->forget();
        CGuiTest::TearDown();
    }

    std::vector<int> Order() const
    {
        // Prefilled with -1, so any slot the panel does not fill shows as -1.
        std::vector<int> ids(kNodes, -1);
        panel->GetNodeOrder(ids.data());
        return ids;
    }
    CCoord LeftOf(int id) const { return panel->GetNodeView(id)->getViewSize().left; }
    // Presses at the middle of a node, moves the pointer by dx (in two moves, as X delivers a
    // drag) and, unless told not to, releases it there.
    void Drag(int id, int dx, bool release = true)
    {
        // Node 0 at rest is pressed at (45, 30) in the frame: 20 + 0 + 25 across and 10 + 20 down.
        const long x = kPanelX + LeftOf(id) + kNodeWidth / 2, y = kPanelY + kNodeHeight / 2;
        CInputTranslator& input = frame->getPlatformInput();
        input.handle(Press(x, y));
        input.handle(Motion(x + dx / 2, y, kXButton1Mask));
        input.handle(Motion(x + dx, y, kXButton1Mask));
        if (release)
            input.handle(Release(x + dx, y));
    }

    CRecordingOwner owner;
    CBitmap* bitmap = nullptr;
    CFrame* frame = nullptr;
    CNodePanel* panel = nullptr;
};

}  // namespace

TEST_F(NodePanel, LaysTheNodesOutFromTheStrip)
{
    EXPECT_EQ(panel->GetNodeWidth(), kNodeWidth);
    EXPECT_EQ(panel->GetNodeHeight(), kNodeHeight);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
    for (int id = 0; id < kNodes; ++id)
    {
        EXPECT_EQ(panel->GetNodeView(id)->getViewSize(),
                  CRect(id * kNodeWidth, 0, (id + 1) * kNodeWidth, kNodeHeight));
        // x+40 lies inside the inner colour, left of the frame at 48..50, and y+5 is above the
        // marks.
        EXPECT_EQ(Pixel(frame, kPanelX + id * kNodeWidth + 40, kPanelY + 5), Opaque(kRest[id])) << id;
    }
    EXPECT_EQ(panel->GetNodeView(7), nullptr);
    EXPECT_TRUE(panel->isTypeOf("CNodePanel") && panel->isTypeOf("CViewContainer"));
    EXPECT_TRUE(panel->GetNodeView(0)->isTypeOf("CNodeView") && !panel->isTypeOf("CNodeView"));
}

TEST_F(NodePanel, TheFirstNodeDraggedPastTheSecondsMiddleTakesItsSlot)
{
    // The node is held, not dropped. Node 0's left edge moves from 0 to 74, so its centre at 99 is
    // over slot 1 (50 to 100).
    Drag(0, 74, false);
    frame->idle();
    EXPECT_TRUE(panel->GetNodeView(0)->IsDragging());
    EXPECT_EQ(LeftOf(0), 74);  // follows the pointer
    EXPECT_EQ(LeftOf(1), 0);   // made room
    // The order changes while the node is held, but the owner hears nothing until the drop.
    EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_EQ(owner.changes, 0);
    // The dragged node is drawn from the lower row, over the node it passes.
    EXPECT_EQ(panel->getView(panel->getNbViews() - 1), panel->GetNodeView(0));
    EXPECT_EQ(Pixel(frame, kPanelX + 74 + 5, kPanelY + 5), Opaque(kDragged[0]));
    EXPECT_EQ(Pixel(frame, kPanelX + 20, kPanelY + 5), Opaque(kRest[1]));
    EXPECT_TRUE(MatchesGolden(frame, "node-panel-drag"));

    // Released at 45 + 74 = 119, where the held drag reached. The node then settles on slot 1's
    // left edge, 50.
    frame->getPlatformInput().handle(Release(kPanelX + 25 + 74, kPanelY + 20));
    frame->idle();
    EXPECT_FALSE(panel->GetNodeView(0)->IsDragging());
    EXPECT_EQ(LeftOf(0), 50);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(Pixel(frame, kPanelX + 50 + 40, kPanelY + 5), Opaque(kRest[0]));
    EXPECT_TRUE(MatchesGolden(frame, "node-panel-dropped"));
}

TEST_F(NodePanel, ReordersByTheSlotUnderTheDroppedNode)
{
    struct Case
    {
        int id;
        int dx;
        std::vector<int> order;
    };
    // The pressed node follows the pointer but stays within 0..150. For example, node 1 moved by
    // 110 would reach 160; it is held at 150 and lands in slot 3.
    const Case cases[] = {
        {2, 20, {0, 1, 2, 3}},     // dropped on its own slot
        {2, -24, {0, 1, 2, 3}},    // left edge 76: short of slot 1's middle
        {2, -26, {0, 2, 1, 3}},    // left edge 74: past it
        {0, 1000, {1, 2, 3, 0}},   // held at the right end
        {3, -1000, {3, 0, 1, 2}},  // held at the left end
        {3, 60, {0, 1, 2, 3}},     // cannot leave the panel
        {1, 110, {0, 2, 3, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("node " + std::to_string(c.id) + " by " + std::to_string(c.dx));
        int ids[kNodes] = {0, 1, 2, 3};
        panel->SetNodeOrder(ids);
        owner.changes = 0;
        Drag(c.id, c.dx);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(owner.changes, 1);  // every drop is reported
        for (int slot = 0; slot < kNodes; ++slot)
        {
            const CNodeView* node = panel->GetNodeView(c.order[slot]);
            EXPECT_EQ(node->getViewSize(), CRect(slot * kNodeWidth, 0, (slot + 1) * kNodeWidth, kNodeHeight));
            // After a drop every node is back on its slot, with a mouse area matching its size and
            // no drag flag left.
            EXPECT_EQ(node->getMouseableArea(), node->getViewSize());
            EXPECT_FALSE(node->IsDragging());
        }
    }
}

TEST_F(NodePanel, ARightPressNeitherDragsNorReorders)
{
    CInputTranslator& input = frame->getPlatformInput();
    input.handle(Press(kPanelX + 25, kPanelY + 20, 3));
    input.handle(Motion(kPanelX + 125, kPanelY + 20, kXButton3Mask));
    input.handle(Release(kPanelX + 125, kPanelY + 20, 3, kXButton3Mask));
    EXPECT_EQ(LeftOf(0), 0);
    EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(owner.changes, 0);
}

TEST_F(NodePanel, SetNodeOrderLaysOutByIdAndDropsMissingOnes)
{
    int reversed[kNodes] = {3, 2, 1, 0};
    panel->SetNodeOrder(reversed);
    EXPECT_EQ(Order(), (std::vector<int>{3, 2, 1, 0}));
    for (int id = 0; id < kNodes; ++id)
        EXPECT_EQ(LeftOf(id), (3 - id) * kNodeWidth);
    EXPECT_EQ(owner.changes, 0);  // only drops are reported
    frame->idle();
    EXPECT_TRUE(MatchesGolden(frame, "node-panel-reversed"));

    // 9 is no node id and 2 is left out. The order keeps 1, 0, 3, the fourth slot keeps its -1
    // prefill, and id 2 loses its view.
    int withoutTwo[kNodes] = {1, 9, 0, 3};
    panel->SetNodeOrder(withoutTwo);
    std::vector<int> order(kNodes, -1);
    panel->GetNodeOrder(order.data());
    EXPECT_EQ(order, (std::vector<int>{1, 0, 3, -1}));
    EXPECT_EQ(panel->GetNodeView(2), nullptr);
    // Null is accepted by either call and changes nothing; node 3 stays in slot 2.
    panel->SetNodeOrder(nullptr);
    panel->GetNodeOrder(nullptr);
    EXPECT_EQ(LeftOf(3), 2 * kNodeWidth);
}

TEST_F(NodePanel, ANodeReportsItsDragAndSlidesToItsListener)
{
    CRecordingDragListener listener;
    CViewContainer* holder = new CViewContainer(CRect(0, 0, 200, 40), frame);
    // A lone node outside any panel, at x 50..100 in its holder, reporting to the recording
    // listener.
    CNodeView* node = new CNodeView(1, CRect(50, 0, 100, 40), frame, holder, &listener, bitmap);
    holder->addView(node);
    frame->addView(holder);
    frame->idle();

    CPoint press(60, 10), move(80, 10), up(80, 10);
    EXPECT_EQ(node->onMouseDown(press, kLButton), kMouseEventHandled);
    EXPECT_EQ(node->onMouseMoved(move, kLButton), kMouseEventHandled);
    // The node moves with the pointer's 20 (60 to 80), so its left edge goes from 50 to 70.
    EXPECT_EQ(node->getViewSize().left, 70);
    EXPECT_EQ(node->onMouseUp(up, kLButton), kMouseEventHandled);
    // The slide reports "slide" and then "stop", after the drag's three calls.
    node->SlideTo(0);  // arrives at once
    EXPECT_EQ(node->getViewSize(), CRect(0, 0, 50, 40));
    node->DoAnimation();  // nothing pending
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"start", "drag", "end", "slide", "stop"}));
    EXPECT_EQ(node->notify(nullptr, "any"), kMessageNotified);
}

// A copy keeps the order and drags its own nodes, also once the original is gone.
TEST_F(NodePanel, ACopyOwnsItsNodes)
{
    int order[kNodes] = {2, 0, 1, 3};
    panel->SetNodeOrder(order);
    CNodePanel* copy = static_cast<CNodePanel*>(panel->newCopy());
    frame->removeView(panel, true);
    panel = copy;
    frame->addView(panel);
    EXPECT_EQ(Order(), (std::vector<int>{2, 0, 1, 3}));
    // Node 2 now sits in slot 0. Moved 74 to the right, its centre is at 99, inside slot 1, so it
    // swaps with node 0.
    Drag(2, 74);
    EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(owner.changes, 1);
    for (long i = 0; i < panel->getNbViews(); ++i)
        EXPECT_TRUE(panel->getView(i) == panel->GetNodeView(static_cast<CNodeView*>(panel->getView(i))->GetId()));
}
