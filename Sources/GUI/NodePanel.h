// The rack's row of module nodes, reordered by dragging. Every node is drawn from one bitmap
// strip: one column per node id, the top half at rest, the bottom half while dragged. A dragged
// node follows the mouse horizontally inside the panel, the others slide out of its way, and the
// panel's owner hears of the new order when the node is dropped. GUI thread only.
#pragma once

#include <list>

#include "Platform/gui/vstgui.h"

// How a node reports to its panel; each call passes the node itself.
class INodeDragListener
{
public:
    virtual void OnDragStart(void* node) = 0;
    virtual void OnDragEnd(void* node) = 0;
    virtual void OnDrag(void* node) = 0;
    virtual void OnStartAnimation(void* node) = 0;
    virtual void OnStopAnimation(void* node) = 0;

protected:
    ~INodeDragListener() = default;
};

// How the panel reports to its owner, after every drop (the order may be unchanged).
class INodePanelListener
{
public:
    virtual void OnNodeOrderChanged() = 0;

protected:
    ~INodePanelListener() = default;
};

class CNodeView : public VSTGUI::CViewContainer
{
public:
    CNodeView(int id, const VSTGUI::CRect& size, VSTGUI::CFrame* frame, VSTGUI::CViewContainer* container,
              INodeDragListener* listener, VSTGUI::CBitmap* bitmap);
    CNodeView(const CNodeView& other) = default;
    ~CNodeView() override = default;

    VSTGUI::CMessageResult notify(VSTGUI::CBaseObject* sender, const char* message) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CNodeView(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    // Reports that the node's slide has stopped: every slide arrives in the step SlideTo runs.
    virtual void DoAnimation();
    // Slides to x, arriving at once.
    void SlideTo(int x);

    int GetId() const { return id; }
    bool IsDragging() const { return dragging; }

private:
    friend class CNodePanel;

    // Moves the node (and where it takes the mouse) to r.
    void Place(VSTGUI::CRect r);

    VSTGUI::CViewContainer* container;
    INodeDragListener* listener;
    int id;
    bool dragging = false;
    VSTGUI::CPoint anchor;
};

class CNodePanel : public VSTGUI::CViewContainer, public INodeDragListener
{
public:
    // count nodes, node i with id ids[i], side by side from the left; a node is the bitmap's
    // width / count wide and half its height high.
    CNodePanel(const VSTGUI::CRect& size, INodePanelListener* listener, VSTGUI::CFrame* frame,
               VSTGUI::CBitmap* bitmap, int count, int* ids);
    CNodePanel(const CNodePanel& other);

    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CNodePanel(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    void OnDragStart(void* node) override;
    void OnDragEnd(void* node) override;
    void OnDrag(void* node) override;
    void OnStartAnimation(void* node) override;
    void OnStopAnimation(void* node) override;

    // One animation step for every node; the owner calls it at its own pace.
    void DoAnimation();
    CNodeView* GetNodeView(int id) const;
    // The ids in display order (at most the node count).
    void GetNodeOrder(int* ids) const;
    // Display order by id; a node whose id is missing drops out of the order.
    void SetNodeOrder(int* ids);
    // Slides every node but `except` to its slot.
    void AdjustViewsPos(CNodeView* except);

    int GetNodeWidth() const { return nodeWidth; }
    int GetNodeHeight() const { return nodeHeight; }

private:
    // Moves the node in the display order to the slot its left edge is over.
    void MoveToSlotUnder(CNodeView* node);

    INodePanelListener* listener;
    int nodeCount;
    std::list<CNodeView*> nodes;
    int nodeWidth;
    int nodeHeight;
};
