/*
 * Implements the container: an ordered child list drawn first to last and searched last to first,
 * so the last child is on top. Painting shifts the context offset and clip into the container's
 * own coordinates and then restores them, while invalidation shifts the other way and climbs to
 * the frame. A press captures the child that handled it in pMouseDownView, and that child alone
 * then gets the moves and the release. removeView tells the frame and clears the capture before
 * the child is dropped, and children are attached and detached together with the container.
 */
#include "ViewContainer.h"

#include <algorithm>
#include <cstring>

#include "Frame.h"
#include "Platform/gui/controls/Control.h"
#include "Platform/gui/draw/Bitmap.h"
#include "Platform/gui/draw/DrawContext.h"

namespace VSTGUI {

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background)
    : CView(size), backgroundColor(kBlackCColor)
{
    // Set directly because the container is not attached yet; this gives it a frame before any
    // parent exists.
    pParentFrame = frame;
    pBackground = background;
    // CView(size) takes no background, so the reference is taken here; ~CView gives it back.
    if (pBackground)
        pBackground->remember();
}

CViewContainer::CViewContainer(const CViewContainer& other)
    : CView(other), backgroundColor(other.backgroundColor), backgroundOffset(other.backgroundOffset)
{
    // CView's copy constructor has already remembered the background. The children are deep copies
    // that stay unattached until this copy is attached.
    pParentFrame = other.pParentFrame;
    for (CView* child : other.children)
        addView(child->newCopy());
}

CViewContainer::~CViewContainer()
{
    // Each child is removed and forgotten, topmost first.
    removeAll(true);
}

bool CViewContainer::addView(CView* view)
{
    // A null before means the view is appended, which makes it the topmost.
    return addView(view, static_cast<CView*>(nullptr));
}

bool CViewContainer::addView(CView* view, CRect& area, bool mouseEnabled)
{
    if (!view || view->isAttached())
        return false;
    view->setMouseEnabled(mouseEnabled);
    view->setMouseableArea(area);
    return addView(view);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    if (!view || view->isAttached() || isChild(view))
        return false;
    // When before is not a child, find yields end and the view is appended.
    auto position = before ? std::find(children.begin(), children.end(), before) : children.end();
    children.insert(position, view);
    // An unattached container only stores the view; attached() links it later.
    if (isAttached())
    {
        view->attached(this);
        view->invalid();
    }
    return true;
}

bool CViewContainer::removeView(CView* view, const bool& withForget)
{
    auto found = std::find(children.begin(), children.end(), view);
    if (!view || found == children.end())
        return false;
    // Invalidated while still attached, so the repaint still reaches the frame.
    view->invalid();
    if (CFrame* frame = getFrame())
        frame->onViewRemoved(view);
    clearMouseDownView(view);
    // The list may have changed inside the calls above.
    found = std::find(children.begin(), children.end(), view);
    if (found != children.end())
        children.erase(found);
    if (view->isAttached())
        view->removed(this);
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(const bool& withForget)
{
    // Each call erases the current back element, which is always a child, so the loop ends.
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(CView* view) const
{
    return view && std::find(children.begin(), children.end(), view) != children.end();
}

CView* CViewContainer::getView(long index) const
{
    if (index < 0 || index >= (long)children.size())
        return nullptr;
    return children[(size_t)index];
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const
{
    CPoint local(where);
    local.offset(-size.left, -size.top);
    // The mouseable area decides the hit, not the view size. The first visible hit ends the
    // search, and in deep mode a hit container takes the search further down.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->isVisible() || !local.isInside(child->getMouseableArea()))
            continue;
        if (deep)
            if (CViewContainer* container = dynamic_cast<CViewContainer*>(child))
                return container->getViewAt(local, deep);
        return child;
    }
    return nullptr;
}

void CViewContainer::setBackgroundColor(const CColor color)
{
    backgroundColor = color;
    setDirty();
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, CRect& updateRect)
{
    if (pBackground)
    {
        CRect dest(updateRect);
        // updateRect is in own coordinates and is bounded to the container's extent. Example: size
        // 100x80, update (-5,10,50,60) and offset (3,4) give dest (0,10,50,60) and source (3,14).
        dest.bound(CRect(0, 0, size.width(), size.height()));
        CPoint source(dest.left + backgroundOffset.h, dest.top + backgroundOffset.v);
        drawBitmap(context, pBackground, dest, source);
    }
    else if (!bTransparencyEnabled || backgroundColor.alpha != 255)
    {
        context->setFillColor(backgroundColor);
        context->setFrameColor(backgroundColor);
        context->drawRect(CRect(0, 0, size.width(), size.height()), kDrawFilledAndStroked);
    }
}

void CViewContainer::draw(CDrawContext* context)
{
    // size is used as the update rect, so the whole container is drawn.
    drawRect(context, size);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    const CPoint savedOffset = context->offset;
    CRect savedClip;
    context->getClipRect(savedClip);

    CRect local(updateRect);
    // Example: size (100,50,300,250) and update (0,0,150,100) are bounded to (100,50,150,100),
    // which becomes (0,0,50,50) in own coordinates.
    local.bound(size);
    local.offset(-size.left, -size.top);
    context->offset.offset(size.left, size.top);
    context->setClipRect(local);
    CRect clip;
    // The clip is read back, so the background and children use the clip the context actually
    // holds.
    context->getClipRect(clip);
    drawBackgroundRect(context, clip);

    // Index loop: a child's draw may not change the list, but be safe if it does.
    for (size_t i = 0; i < children.size(); ++i)
    {
        CView* child = children[i];
        if (!child->isVisible() || !child->checkUpdate(clip))
            continue;
        CRect area(child->getViewSize());
        area.bound(clip);
        if (area.isEmpty())
            continue;
        // Each child is clipped to its own part of the update area; later children paint over
        // earlier ones.
        context->setClipRect(area);
        child->drawRect(context, area);
    }

    // Restored so the siblings of this container still draw in the parent's coordinates.
    context->offset = savedOffset;
    context->setClipRect(savedClip);
    setDirty(false);
}

bool CViewContainer::isDirty() const
{
    if (bDirty)
        return true;
    const CRect own(0, 0, size.width(), size.height());
    for (CView* child : children)
    {
        if (!child->isDirty())
            continue;
        CRect r(child->getViewSize());
        r.bound(own);
        // A dirty child that lies wholly outside the container, or has no area, does not make it
        // dirty.
        if (r.width() > 0 && r.height() > 0)
            return true;
    }
    return false;
}

bool CViewContainer::invalidateDirtyViews()
{
    // A hidden container invalidates nothing, even for dirty children.
    if (!bVisible)
        return true;
    if (bDirty)
    {
        // A dirty container invalidates its whole rectangle, so its children need no separate
        // pass.
        invalid();
        return true;
    }
    for (size_t i = 0; i < children.size(); ++i)
    {
        CView* child = children[i];
        if (!child->isVisible() || !child->isDirty())
            continue;
        if (CViewContainer* container = dynamic_cast<CViewContainer*>(child))
            container->invalidateDirtyViews();
        else
            child->invalid();
    }
    return true;
}

void CViewContainer::invalid()
{
    // Skips this class's invalidRect: size is already in parent coordinates and must not be
    // shifted again.
    CView::invalidRect(size);
}

void CViewContainer::invalidRect(const CRect rect)
{
    CRect r(rect);
    // Shifted from own to parent coordinates and then bounded to the container. Example: a child
    // at (10,10,30,30) in a container at (100,50,300,250) becomes (110,60,130,80).
    r.offset(size.left, size.top);
    r.bound(size);
    if (!r.isEmpty())
        CView::invalidRect(r);
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const long& buttons)
{
    // Every press starts with no capture, even one that no child takes.
    pMouseDownView = nullptr;
    CPoint local(where);
    local.offset(-size.left, -size.top);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        // Only the topmost child hit gets the press, even when it then returns not handled.
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        if (CControl* control = dynamic_cast<CControl*>(child))
        {
            CControlListener* listener = control->getListener();
            // A press with a modifier or the right button goes to the control's listener first.
            if (listener && (buttons & (kAlt | kShift | kControl | kApple | kRButton)))
                if (listener->controlModifierClicked(control, buttons) != 0)
                    return kMouseEventHandled;
        }
        // The handlers may change the list: nothing after this call walks it again.
        const CMouseEventResult result = child->onMouseDown(local, buttons);
        // isChild stops the capture when the handler has removed the child.
        if (result == kMouseEventHandled && isChild(child))
            pMouseDownView = child;
        return result;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const long& buttons)
{
    if (!pMouseDownView)
        return kMouseEventNotHandled;
    CPoint local(where);
    local.offset(-size.left, -size.top);
    CView* view = pMouseDownView;
    const CMouseEventResult result = view->onMouseMoved(local, buttons);
    if (result != kMouseEventHandled)
    {
        // Capture ends when the view stops handling moves, unless the handler has already put
        // another view in the slot.
        if (pMouseDownView == view)
            pMouseDownView = nullptr;
        return kMouseEventNotHandled;
    }
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const long& buttons)
{
    if (!pMouseDownView)
        return kMouseEventNotHandled;
    CPoint local(where);
    local.offset(-size.left, -size.top);
    CView* view = pMouseDownView;
    // The release is reported as handled whatever the view returns.
    view->onMouseUp(local, buttons);
    if (pMouseDownView == view)
        pMouseDownView = nullptr;
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    // A one-axis wheel event is treated as vertical.
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const long& buttons)
{
    // Only direct children are searched, with where in the parent's coordinates, as getViewAt
    // expects.
    CView* view = getViewAt(where, false);
    if (!view)
        return false;
    CPoint local(where);
    local.offset(-size.left, -size.top);
    return view->onWheel(local, axis, distance, buttons);
}

long CViewContainer::onKeyDown(VstKeyCode& keyCode)
{
    // Topmost first; the copy lets handlers add or remove children, and isChild skips those
    // already removed.
    const std::vector<CView*> snapshot(children.rbegin(), children.rend());
    for (CView* child : snapshot)
    {
        if (!isChild(child))
            continue;
        const long result = child->onKeyDown(keyCode);
        if (result != -1)
            return result;
    }
    return -1;
}

long CViewContainer::onKeyUp(VstKeyCode& keyCode)
{
    const std::vector<CView*> snapshot(children.rbegin(), children.rend());
    for (CView* child : snapshot)
    {
        if (!isChild(child))
            continue;
        const long result = child->onKeyUp(keyCode);
        if (result != -1)
            return result;
    }
    return -1;
}

void CViewContainer::takeFocus()
{
    // Every child still present is told, in list order, not just the first one that answers.
    const std::vector<CView*> snapshot(children);
    for (CView* child : snapshot)
        if (isChild(child))
            child->takeFocus();
}

void CViewContainer::looseFocus()
{
    const std::vector<CView*> snapshot(children);
    for (CView* child : snapshot)
        if (isChild(child))
            child->looseFocus();
}

bool CViewContainer::attached(CView* parent)
{
    // The container attaches first so that each child takes its frame from it.
    if (!CView::attached(parent))
        return false;
    for (CView* child : children)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Children are detached while this container is still attached, and then the container itself.
    for (CView* child : children)
        child->removed(this);
    return CView::removed(parent);
}

bool CViewContainer::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CViewContainer") == 0)
        return true;
    return CView::isTypeOf(s);
}

void CViewContainer::clearMouseDownView(CView* view)
{
    // Removing a container that holds the captured view also ends the capture.
    if (pMouseDownView && view && pMouseDownView->isInside(view))
        pMouseDownView = nullptr;
}

}  // namespace VSTGUI
