/*
 * Implements the base view: a reference-counted background bitmap, a dirty flag, invalidation that
 * climbs parent containers up to the frame, coordinate conversion along the parent chain, and
 * default event handlers that report nothing handled. attached and removed set and clear the
 * parent links that invalidRect and getEditor depend on. Until a container attaches the view,
 * invalidRect does nothing and getEditor returns null.
 */
#include "View.h"

#include <cstring>

#include "Frame.h"
#include "Platform/gui/draw/Bitmap.h"

namespace VSTGUI {

CView::CView(const CRect& size) : size(size), mouseableArea(size)
{
    // Paired with the -1 call in the destructor; the copy constructor makes the same +1 call.
    detail::CountLive(detail::kLiveView, 1);
}

// The copy starts unattached, with no parent view or frame, because bAttached and the parent links
// are not copied; the shared background takes one more reference.
CView::CView(const CView& v)
    : CBaseObject(v),
      size(v.size),
      mouseableArea(v.mouseableArea),
      bDirty(v.bDirty),
      bMouseEnabled(v.bMouseEnabled),
      bTransparencyEnabled(v.bTransparencyEnabled),
      bWantsFocus(v.bWantsFocus),
      bVisible(v.bVisible),
      pBackground(v.pBackground)
{
    detail::CountLive(detail::kLiveView, 1);
    if (pBackground)
        pBackground->remember();
}

CView::~CView()
{
    if (pBackground)
        pBackground->forget();
    detail::CountLive(detail::kLiveView, -1);
}

void CView::draw(CDrawContext* context)
{
    if (pBackground)
        drawBitmap(context, pBackground, size);
    // Any derived draw that calls this clears the dirty flag, so the next idle pass skips the
    // view.
    setDirty(false);
}

void CView::drawBitmap(CDrawContext* context, CBitmap* bitmap, const CRect& dest, const CPoint& source) const
{
    if (bTransparencyEnabled)
        bitmap->drawTransparent(context, dest, source);
    else
        bitmap->draw(context, dest, source);
}

void CView::drawRect(CDrawContext* context, const CRect&)
{
    draw(context);
}

bool CView::checkUpdate(const CRect& updateRect) const
{
    return updateRect.rectOverlap(size);
}

void CView::invalidRect(const CRect rect)
{
    // Views that are hidden or not yet attached send nothing upward, so their repaints are
    // dropped.
    if (!bAttached || !bVisible)
        return;
    if (pParentView)
        pParentView->invalidRect(rect);
    else if (pParentFrame && pParentFrame != (const void*)this)
        pParentFrame->invalidRect(rect);
}

void CView::invalid()
{
    setDirty(false);
    // size is in parent coordinates, which is what the parent's invalidRect expects.
    invalidRect(size);
}

void CView::setVisible(bool state)
{
    // What the view covered is repainted when it hides.
    if (bVisible && !state)
        invalidRect(size);
    bVisible = state;
    setDirty();
}

CMouseEventResult CView::onMouseDown(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const long&)
{
    return kMouseEventNotImplemented;
}

bool CView::hitTest(const CPoint& where, const long)
{
    return where.isInside(mouseableArea);
}

bool CView::onWheel(const CPoint&, const float&, const long&)
{
    return false;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance, const long& buttons)
{
    if (axis == kMouseWheelAxisX)
        return onWheel(where, -distance, buttons);
    return onWheel(where, distance, buttons);
}

long CView::onKeyDown(VstKeyCode&)
{
    return -1;
}

long CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

void CView::setViewSize(CRect& rect, bool inv)
{
    // mouseableArea is left as it was, so hitTest still uses the old area.
    size = rect;
    if (inv)
        setDirty();
}

// Only ancestors' origins are subtracted, not this view's own, so the result is in the same space
// as size. Example: one parent at (100,50); the frame point (120,70) becomes (20,20).
CPoint& CView::frameToLocal(CPoint& point) const
{
    for (const CView* parent = pParentView; parent; parent = parent->pParentView)
        point.offset(-parent->size.left, -parent->size.top);
    return point;
}

CPoint& CView::localToFrame(CPoint& point) const
{
    for (const CView* parent = pParentView; parent; parent = parent->pParentView)
        point.offset(parent->size.left, parent->size.top);
    return point;
}

void CView::setBackground(CBitmap* background)
{
    // The new bitmap is remembered before the old one is forgotten, so setting the same bitmap
    // again never drops its count to zero in between.
    if (background)
        background->remember();
    if (pBackground)
        pBackground->forget();
    pBackground = background;
    setDirty();
}

bool CView::attached(CView* parent)
{
    if (bAttached)
        return false;
    pParentView = parent;
    // The frame is taken from the parent at the time of attaching; with a null parent the frame
    // stays null.
    pParentFrame = parent ? parent->getFrame() : nullptr;
    bAttached = true;
    return true;
}

bool CView::removed(CView*)
{
    if (!bAttached)
        return false;
    pParentView = nullptr;
    pParentFrame = nullptr;
    bAttached = false;
    return true;
}

VSTGUIEditorInterface* CView::getEditor() const
{
    return pParentFrame ? pParentFrame->getEditor() : nullptr;
}

bool CView::isTypeOf(const char* s) const
{
    // A null name never matches.
    return s && std::strcmp(s, "CView") == 0;
}

bool CView::isInside(const CView* ancestor) const
{
    // Starts at this view, so a view counts as inside itself.
    for (const CView* v = this; v; v = v->pParentView)
        if (v == ancestor)
            return true;
    return false;
}

}  // namespace VSTGUI
