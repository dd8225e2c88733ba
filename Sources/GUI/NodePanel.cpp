/*
 * Implements the draggable node row. Each CNodeView handles its own mouse events and reports drag
 * start, move and end to its listener, which is the CNodePanel that created it. The panel keeps
 * the display order in a list apart from its child views. It reorders that list as a dragged node
 * passes slot middles and slides every other node to x = position * node width. Sliding is
 * immediate, and the start and stop animation reports only bracket it. Dropping a node snaps it
 * into its slot and tells the panel's owner.
 */
#include "NodePanel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace VSTGUI;

namespace {

bool Handled(CMouseEventResult result)
{
    // Either result means a child view of the node took the event, so the node neither drags nor
    // moves its anchor.
    return result == kMouseEventHandled || result == kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

}  // namespace

CNodeView::CNodeView(int nodeId, const CRect& size, CFrame* frame, CViewContainer* panel,
                     INodeDragListener* dragListener, CBitmap* bitmap)
    : CViewContainer(size, frame, bitmap), container(panel), listener(dragListener), id(nodeId)
{
}

CMessageResult CNodeView::notify(CBaseObject*, const char*)
{
    return kMessageNotified;
}

CMouseEventResult CNodeView::onMouseDown(CPoint& where, const long& buttons)
{
    const CMouseEventResult result = CViewContainer::onMouseDown(where, buttons);
    if (Handled(result))
        return result;
    if (buttons & kLButton)
    {
        // Only a left press starts a drag. The node is then removed without being released (the
        // false) and added again at the end of the child list.
        dragging = true;
        // Last added is drawn on top.
        if (container && container->removeView(this, false))
            container->addView(this);
        if (listener)
            listener->OnDragStart(this);
    }
    // The anchor is set for any button, so a right press still returns handled but moves nothing.
    anchor = where;
    return kMouseEventHandled;
}

CMouseEventResult CNodeView::onMouseMoved(CPoint& where, const long& buttons)
{
    const CMouseEventResult result = CViewContainer::onMouseMoved(where, buttons);
    if (Handled(result))
        return result;
    if (!dragging)
        return kMouseEventHandled;
    // Without a container, the node's own right edge bounds the drag. dx is clamped so the node
    // stays between 0 and the panel width: with left 120, right 180 and width 420, a move of -200
    // becomes -120 (left 0) and a move of +300 becomes 240 (right 420).
    const CCoord panelWidth = container ? container->getWidth() : size.right;
    CCoord dx = where.h - anchor.h;
    dx = std::max(dx, -size.left);
    dx = std::min(dx, panelWidth - size.right);
    // The anchor moves by the applied dx, not the mouse's, so after hitting an edge the node moves
    // back only once the mouse comes back past where the node stopped.
    anchor.h += dx;
    CRect r(size);
    r.left += dx;
    r.right += dx;
    // Place also moves the mouseable area, so hit testing follows the node.
    Place(r);
    if (listener)
        listener->OnDrag(this);
    return kMouseEventHandled;
}

CMouseEventResult CNodeView::onMouseUp(CPoint& where, const long& buttons)
{
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    if (Handled(result))
        return result;
    // Only a drag that began with a left press is reported as ended; the flag is cleared on every
    // release.
    if (dragging && listener)
        listener->OnDragEnd(this);
    dragging = false;
    return kMouseEventHandled;
}

bool CNodeView::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CNodeView") == 0)
        return true;
    return CViewContainer::isTypeOf(s);
}

void CNodeView::drawBackgroundRect(CDrawContext* context, CRect&)
{
    if (!pBackground)
        return;
    const CCoord width = size.width();
    // The source column is id * width, and the source row is the bottom half while dragging. For
    // id 2, width 60 and a bitmap 80 high, the source is (120, 40) while dragged and (120, 0) at
    // rest. The column follows the id, not the slot, so a node keeps its image wherever it sits.
    const CCoord half = pBackground->getHeight() / 2;
    CRect dest(0, 0, width, half);
    pBackground->draw(context, dest, CPoint(id * width, dragging ? half : 0));
    setDirty(false);
}

void CNodeView::SlideTo(int x)
{
    if (listener)
        listener->OnStartAnimation(this);
    CRect r(size);
    // Offsetting moves both edges, so the width is kept.
    r.offset(x - size.left, 0);
    Place(r);
    // The whole container is invalidated so that the gap the node left is redrawn as well.
    if (container)
        container->invalid();
}

void CNodeView::DoAnimation()
{
    if (listener)
        listener->OnStopAnimation(this);
}

void CNodeView::Place(CRect r)
{
    setViewSize(r);
    setMouseableArea(r);
}

// Null ids or a count of 0 or less make an empty panel, and the width division is skipped when
// there are no nodes.
CNodePanel::CNodePanel(const CRect& size, INodePanelListener* panelListener, CFrame* frame, CBitmap* bitmap,
                       int count, int* ids)
    : CViewContainer(size, frame, bitmap),
      listener(panelListener),
      nodeCount(ids && count > 0 ? count : 0),
      nodeWidth(bitmap && nodeCount > 0 ? (int)(bitmap->getWidth() / nodeCount) : 0),
      nodeHeight(bitmap ? (int)(bitmap->getHeight() / 2) : 0)
{
    for (int i = 0; i < nodeCount; ++i)
    {
        // Every node gets the panel as both container and drag listener, and node i starts at x =
        // i * nodeWidth.
        CNodeView* node = new CNodeView(ids[i], CRect(i * nodeWidth, 0, (i + 1) * nodeWidth, nodeHeight), frame,
                                        this, this, bitmap);
        nodes.push_back(node);
        addView(node);
    }
}

// The container copies the nodes; the copy's order and the copied nodes' reports must name the
// copy's own nodes and the copy, or a drag in the copy would move another panel's views.
CNodePanel::CNodePanel(const CNodePanel& other)
    : CViewContainer(other),
      INodeDragListener(other),
      listener(other.listener),
      nodeCount(other.nodeCount),
      nodeWidth(other.nodeWidth),
      nodeHeight(other.nodeHeight)
{
    for (CNodeView* node : other.nodes)
    {
        // The node's index among other's children picks the child at the same index in this copy;
        // a child that is not a CNodeView is skipped.
        long index = 0;
        while (index < other.getNbViews() && other.getView(index) != node)
            ++index;
        CView* copy = getView(index);
        if (!copy || !copy->isTypeOf("CNodeView"))
            continue;
        CNodeView* copied = static_cast<CNodeView*>(copy);
        if (copied->container == &other)
            copied->container = this;
        if (copied->listener == &other)
            copied->listener = this;
        nodes.push_back(copied);
    }
}

bool CNodePanel::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CNodePanel") == 0)
        return true;
    return CViewContainer::isTypeOf(s);
}

void CNodePanel::drawBackgroundRect(CDrawContext*, CRect&)
{
    // The panel draws nothing of its own, so only the nodes show.
    setDirty(false);
}

void CNodePanel::OnDragStart(void*) {}

void CNodePanel::OnStartAnimation(void*) {}

void CNodePanel::OnStopAnimation(void*) {}

void CNodePanel::OnDrag(void* node)
{
    if (!node)
        return;
    CNodeView* view = static_cast<CNodeView*>(node);
    // The order is updated first, so AdjustViewsPos slides the other nodes into their new slots
    // while the dragged node stays under the mouse.
    MoveToSlotUnder(view);
    AdjustViewsPos(view);
}

void CNodePanel::OnDragEnd(void* node)
{
    if (!node)
        return;
    MoveToSlotUnder(static_cast<CNodeView*>(node));
    // Passing nullptr snaps the dropped node as well. setDirty then redraws every node, so the
    // dropped one switches back to its rest image.
    AdjustViewsPos(nullptr);
    if (listener)
        listener->OnNodeOrderChanged();
    for (CNodeView* view : nodes)
        view->setDirty();
}

void CNodePanel::MoveToSlotUnder(CNodeView* node)
{
    const int width = nodeWidth;
    const int last = std::min(nodeCount, (int)nodes.size()) - 1;
    // Width 0 or no nodes gives no slot. With width 60, a left edge at 95 gives (30 + 95) / 60 =
    // slot 2, and one at 85 gives slot 1.
    if (width <= 0 || last < 0)
        return;
    // The slot whose middle the node's left edge has passed.
    const int slot = std::clamp((int)((width / 2 + node->getViewSize().left) / width), 0, last);
    const auto old = std::find(nodes.begin(), nodes.end(), node);
    if (old == nodes.end())
        return;
    const int position = (int)std::distance(nodes.begin(), old);
    const auto at = std::next(nodes.begin(), slot);
    // std::list iterators survive insertion, so the node is inserted at its new slot first and the
    // old entry is erased after. Moving right, it goes after the node at the slot, because erasing
    // the old entry shifts that node left: A in [A,B,C,D] moved to slot 2 gives [B,C,A,D]. The
    // same slot inserts the node before itself and leaves the order unchanged.
    nodes.insert(slot > position ? std::next(at) : at, node);
    nodes.erase(old);
}

void CNodePanel::AdjustViewsPos(CNodeView* except)
{
    int x = 0;
    for (CNodeView* node : nodes)
    {
        if (node != except)
            node->SlideTo(x);
        // x advances for the excepted node too, so the others keep their slots around it.
        x += nodeWidth;
    }
    invalid();
}

void CNodePanel::DoAnimation()
{
    // Nothing happens while the panel is not attached to a frame.
    if (!getFrame())
        return;
    for (CNodeView* node : nodes)
        node->DoAnimation();
}

CNodeView* CNodePanel::GetNodeView(int id) const
{
    for (CNodeView* node : nodes)
        if (node->GetId() == id)
            return node;
    return nullptr;
}

void CNodePanel::GetNodeOrder(int* ids) const
{
    if (!ids)
        return;
    int i = 0;
    // ids needs room for nodeCount entries.
    for (auto it = nodes.begin(); it != nodes.end() && i < nodeCount; ++it)
        ids[i++] = (*it)->GetId();
}

void CNodePanel::SetNodeOrder(int* ids)
{
    if (!ids)
        return;
    std::list<CNodeView*> ordered;
    // Exactly nodeCount ids are read. For each id in turn, the nodes with that id are appended,
    // and then every node slides to its new slot.
    for (int i = 0; i < nodeCount; ++i)
        for (CNodeView* node : nodes)
            if (node->GetId() == ids[i])
                ordered.push_back(node);
    nodes = ordered;
    AdjustViewsPos(nullptr);
}
