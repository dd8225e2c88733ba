/*
 * CFrame is the root view container: it owns a cairo ARGB back buffer that all views draw into
 * and, when given a parent window, a platform window that shows it. Invalidation appends
 * rectangles to pending; paintPending merges them, draws them and queues them in toPresent, and
 * present copies toPresent to the window, while exposure only queues presenting. Mouse and key
 * input from the platform's translator goes to the modal view first when one is set, otherwise to
 * the container, with the frame tracking hover, focus, mouse-down, modal and active text edit
 * views. onViewRemoved clears any of these that lies inside a removed view.
 */
#include "Frame.h"

#include <cstring>

#include "Platform/gui/controls/TextEdit.h"
#include "Platform/gui/draw/DrawContext.h"
#include "Platform/gui/draw/FontDesc.h"
#include "Platform/gui/platform/ModalWindow.h"
#include "Platform/gui/platform/PlatformFrame.h"
#include "Platform/gui/platform/PopupDriver.h"
#include "Platform/os/Clock.h"

namespace VSTGUI {

namespace {

// Past this many separate rectangles a paint pass repaints their bounding box instead.
constexpr size_t kMaxPaintRects = 16;

std::vector<CRect> MergeRects(std::vector<CRect> rects)
{
    // Each pass unites the first overlapping pair and restarts, because a union can overlap rects
    // already checked. Example: (0,0,10,10), (5,5,20,20), (30,30,40,40) becomes (0,0,20,20) and
    // (30,30,40,40).
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
            {
                if (!rects[i].rectOverlap(rects[j]))
                    continue;
                rects[i].unite(rects[j]);
                rects.erase(rects.begin() + (long)j);
                merged = true;
                break;
            }
    }
    if (rects.size() > kMaxPaintRects)
    {
        // More than kMaxPaintRects disjoint rects collapse into their bounding box, trading extra
        // painted area for fewer draw passes.
        CRect all(rects.front());
        for (const CRect& r : rects)
            all.unite(r);
        rects.assign(1, all);
    }
    return rects;
}

}  // namespace

CFrame::CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor)
    : CViewContainer(size, nullptr), pEditor(editor), pSystemWindow(parentWindow), input(this)
{
    // The frame is its own parent frame and is attached to no container.
    CView::attached(nullptr);
    pParentFrame = this;
    pDefaultFont = new CFontDesc("Arial", 10, 0);

    const int width = size.width() > 0 ? (int)size.width() : 0;
    const int height = size.height() > 0 ? (int)size.height() : 0;
    // The size is clamped at zero, the buffer filled opaque black, and the whole frame invalidated
    // so the first paint covers every pixel.
    backBuffer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    {
        cairo_t* cr = cairo_create(backBuffer);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    pContext = new CDrawContext(this, backBuffer);
    invalid();

    // Without a parent window the frame stays windowless: drawing into the back buffer and
    // writePNG still work, and isWindowed is false.
    if (parentWindow)
        platform.reset(detail::CreateX11Platform(this, parentWindow, width, height));
}

CFrame::~CFrame()
{
    // The modal view is detached and the cursor reset while the platform still exists; views are
    // removed before the platform, and the context and back buffer go last.
    if (pModalView)
        setModalView(nullptr);
    setCursor(kCursorDefault);
    removeAll(true);
    platform.reset();
    pContext->forget();
    pContext = nullptr;
    cairo_surface_destroy(backBuffer);
    backBuffer = nullptr;
    pDefaultFont->forget();
    pDefaultFont = nullptr;
}

bool CFrame::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CFrame") == 0)
        return true;
    return CViewContainer::isTypeOf(s);
}

bool CFrame::isWindowed() const
{
    return platform && platform->isAlive();
}

unsigned long CFrame::getTicks() const
{
    if (ticksFunction)
        return ticksFunction();
    os::IClock& clock = os::Clock();
    const os::CTimebase base = clock.Timebase();
    // Ticks are scaled to nanoseconds by the timebase, with a zero denominator treated as 1, then
    // to milliseconds. Example: 3,000,000 ticks at 1/1 gives 3,000,000 ns, so 3.
    const double nanoseconds = (double)clock.Ticks() * base.numerator / (base.denominator ? base.denominator : 1);
    return (unsigned long)(nanoseconds / 1e6);
}

long CFrame::getKnobMode() const
{
    return pEditor ? pEditor->getKnobMode() : (long)kCircularMode;
}

void CFrame::beginEdit(long index)
{
    if (pEditor)
        pEditor->beginEdit(index);
}

void CFrame::endEdit(long index)
{
    if (pEditor)
        pEditor->endEdit(index);
}

void CFrame::doIdleStuff()
{
    if (pEditor)
        pEditor->doIdleStuff();
}

bool CFrame::getCurrentMouseLocation(CPoint& where) const
{
    long buttons = 0;
    // When the query is unavailable or fails, the translator's last position is used, so the
    // result is always true.
    if (isWindowed() && platform->queryPointer(where, buttons))
        return true;
    where = input.lastPoint();
    return true;
}

long CFrame::getCurrentMouseButtons() const
{
    CPoint where;
    long buttons = 0;
    if (isWindowed() && platform->queryPointer(where, buttons))
        return buttons;
    return input.lastButtons();
}

void CFrame::setCursor(CCursorType type)
{
    // Setting the current cursor again makes no platform call.
    if (type == cursor)
        return;
    cursor = type;
    if (isWindowed())
        platform->setCursor(type);
}

IPopupDriver* CFrame::getPopupDriver() const
{
    // An explicitly set driver wins, then the platform's, then a shared static fallback, so
    // callers always get a non-null driver.
    if (popupDriver)
        return popupDriver;
    if (isWindowed())
        return platform->popupDriver();
    static CDismissPopupDriver dismiss;
    return &dismiss;
}

IModalWindowDriver* CFrame::getModalWindowDriver() const
{
    if (modalWindowDriver)
        return modalWindowDriver;
    if (isWindowed())
        return platform->modalWindowDriver();
    static CNoModalWindowDriver none;
    return &none;
}

void CFrame::setFocusView(CView* view)
{
    if (view == pFocusView)
        return;
    CView* old = pFocusView;
    pFocusView = view;
    // Both old and new focus views redraw if they show focus; looseFocus runs after pFocusView
    // changes, so the old view sees itself unfocused.
    if (view && view->wantsFocus())
        view->setDirty();
    if (old && old->wantsFocus())
        old->setDirty();
    if (old)
        old->looseFocus();
}

bool CFrame::setModalView(CView* view)
{
    if (view)
    {
        // Only one modal view at a time, and it must not already be attached; removing it passes
        // withForget false, so the frame does not release it.
        if (pModalView || view->isAttached())
            return false;
        if (!addView(view))
            return false;
        pModalView = view;
        return true;
    }
    if (pModalView)
    {
        CView* modal = pModalView;
        pModalView = nullptr;
        CViewContainer::removeView(modal, false);
    }
    return true;
}

void CFrame::onViewRemoved(CView* view)
{
    if (!view)
        return;
    // isInside matches the removed view or anything within it, so no tracked pointer is left
    // referring to a removed view.
    if (pMouseOverView && pMouseOverView->isInside(view))
        pMouseOverView = nullptr;
    if (pFocusView && pFocusView->isInside(view))
        pFocusView = nullptr;
    if (pMouseDownView && pMouseDownView->isInside(view))
        pMouseDownView = nullptr;
    if (pModalView && pModalView->isInside(view))
        pModalView = nullptr;
    if (pActiveTextEdit && static_cast<CView*>(pActiveTextEdit)->isInside(view))
    {
        // The active edit is cleared before cancelEdit runs, so code reached from cancelEdit sees
        // no active edit.
        CTextEdit* edit = pActiveTextEdit;
        pActiveTextEdit = nullptr;
        edit->cancelEdit();
    }
}

bool CFrame::removeView(CView* view, const bool& withForget)
{
    return CViewContainer::removeView(view, withForget);
}

bool CFrame::removeAll(const bool& withForget)
{
    return CViewContainer::removeAll(withForget);
}

void CFrame::invalid()
{
    invalidRect(CRect(0, 0, size.width(), size.height()));
}

void CFrame::invalidRect(const CRect rect)
{
    CRect r(rect);
    // Clipped to the frame; rects that end up empty are dropped.
    r.bound(CRect(0, 0, size.width(), size.height()));
    if (!r.isEmpty())
        pending.push_back(r);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect)
{
    const CRect savedPaint = context->getPaintRect();
    CRect area(updateRect);
    area.bound(savedPaint);
    if (!area.isEmpty())
    {
        context->setPaintRect(area);
        // Offset is zeroed because frame coordinates are root coordinates; the active text edit is
        // drawn last, over the views, with clipping reset.
        const CPoint savedOffset = context->offset;
        context->offset = CPoint(0, 0);
        CViewContainer::drawRect(context, area);
        if (pActiveTextEdit)
        {
            context->resetClipRect();
            pActiveTextEdit->drawEditField(context);
        }
        context->offset = savedOffset;
        context->setPaintRect(savedPaint);
    }
    // The default font is restored on every call, including when nothing was drawn.
    context->setFont(pDefaultFont, 0, -1);
}

void CFrame::paintPending()
{
    if (pending.empty())
        return;
    std::vector<CRect> rects;
    // Swapping out pending first means invalidations raised while drawing go to the next pass
    // instead of this one.
    rects.swap(pending);
    lastPainted = MergeRects(std::move(rects));
    for (const CRect& r : lastPainted)
    {
        drawRect(pContext, r);
        toPresent.push_back(r);
    }
    // Flushing makes cairo's drawing land in the pixel memory before the platform copies it.
    cairo_surface_flush(backBuffer);
}

void CFrame::present()
{
    if (toPresent.empty())
        return;
    // toPresent can hold painted and exposed rects from several passes, so it is merged again; it
    // is cleared even when windowless, so it cannot keep growing.
    if (isWindowed())
        platform->present(MergeRects(toPresent));
    toPresent.clear();
}

void CFrame::paintAndPresent()
{
    // One work scope spans painting and presenting, so the platform's error trap covers both.
    detail::CPlatformWork work(platform.get());
    paintPending();
    present();
}

void CFrame::idle()
{
    // Until the frame is open, idle neither paints nor presents.
    if (!bOpenFlag)
        return;
    invalidateDirtyViews();
    paintAndPresent();
}

void CFrame::redraw(const CRect* rect)
{
    if (rect)
        invalidRect(*rect);
    else
        invalid();
    paintAndPresent();
}

void CFrame::exposed(const CRect& rect)
{
    CRect r(rect);
    r.bound(CRect(0, 0, size.width(), size.height()));
    // The back buffer already holds the pixels, so exposure only queues presenting and repaints
    // nothing.
    if (!r.isEmpty())
        toPresent.push_back(r);
}

void CFrame::pumpEvents()
{
    // bPumping makes a re-entrant call from inside an event handler return at once.
    if (bPumping || !isWindowed())
        return;
    detail::CPlatformWork work(platform.get());
    bPumping = true;
    platform->pumpEvents();
    bPumping = false;
}

bool CFrame::writePNG(const char* file)
{
    if (!file || !backBuffer)
        return false;
    cairo_surface_flush(backBuffer);
    return cairo_surface_write_to_png(backBuffer, file) == CAIRO_STATUS_SUCCESS;
}

void CFrame::setActiveTextEdit(CTextEdit* edit)
{
    pActiveTextEdit = edit;
}

bool CFrame::pressInActiveTextEdit(const CPoint& where)
{
    if (!pActiveTextEdit)
        return false;
    return pActiveTextEdit->pressInEditField(where);
}

void CFrame::takeKeyboardFocus()
{
    if (isWindowed())
        platform->takeKeyboardFocus();
}

void CFrame::releaseKeyboardFocus()
{
    // Checks platform rather than isWindowed, so the platform's focus state is cleared even after
    // its window is gone.
    if (platform)
        platform->releaseKeyboardFocus();
}

void CFrame::hoverExit(const CPoint& where, const long& buttons)
{
    CView* view = pMouseOverView;
    if (!view)
        return;
    // Cleared before the callbacks, so a re-entrant hoverExit does nothing.
    pMouseOverView = nullptr;
    CPoint local(where);
    view->frameToLocal(local);
    view->onMouseExited(local, buttons);
    if (pMouseObserver)
        pMouseObserver->onMouseExited(view, this);
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const long& buttons)
{
    // A press drops mouse-down, focus and hover first; with a modal view, presses outside it go
    // unhandled and nothing else receives them.
    pMouseDownView = nullptr;
    if (pFocusView)
        setFocusView(nullptr);
    if (pMouseOverView)
        hoverExit(where, buttons);
    if (pMouseObserver)
        pMouseObserver->onMouseDown(this, where);
    if (pModalView)
    {
        CView* modal = pModalView;
        if (!modal->isVisible() || !modal->hitTest(where, buttons))
            return kMouseEventNotHandled;
        CPoint local(where);
        const CMouseEventResult result = modal->onMouseDown(local, buttons);
        // The modal view becomes the mouse-down view only if its handler left it modal.
        if (result == kMouseEventHandled && pModalView == modal)
            pMouseDownView = modal;
        return result;
    }
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const long& buttons)
{
    return CViewContainer::onMouseUp(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const long& buttons)
{
    if (pMouseObserver)
        pMouseObserver->onMouseMoved(this, where);
    if (pModalView)
    {
        CPoint local(where);
        return pModalView->onMouseMoved(local, buttons);
    }
    // When the container does not handle the move, the frame tracks hover: a new view gets exit
    // then enter and NotHandled is returned; the same view gets the move with no buttons.
    const CMouseEventResult result = CViewContainer::onMouseMoved(where, buttons);
    if (result != kMouseEventNotHandled)
        return result;

    CView* view = getViewAt(where, true);
    if (view != pMouseOverView)
    {
        if (pMouseOverView)
            hoverExit(where, 0);
        if (view)
        {
            pMouseOverView = view;
            CPoint local(where);
            view->frameToLocal(local);
            long none = 0;
            view->onMouseEntered(local, none);
            // The observer hears of the enter only if the enter handler did not change the hover
            // view.
            if (pMouseObserver && pMouseOverView == view)
                pMouseObserver->onMouseEntered(view, this);
        }
        return kMouseEventNotHandled;
    }
    if (!view)
        return kMouseEventNotHandled;
    CPoint local(where);
    view->frameToLocal(local);
    return view->onMouseMoved(local, 0);
}

CMouseEventResult CFrame::onMouseExited(CPoint& where, const long& buttons)
{
    hoverExit(where, buttons);
    return kMouseEventHandled;
}

bool CFrame::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

bool CFrame::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance, const long& buttons)
{
    float d = distance;
    // The sign flips when the event is marked inverted and the frame is not in invert mode; while
    // a view holds the mouse down, wheel events are refused.
    if (!bWheelInvertMode && (buttons & kWheelInverted))
        d = -d;
    if (pMouseDownView)
        return false;
    if (pModalView)
        return pModalView->onWheel(where, axis, d, buttons);
    return CViewContainer::onWheel(where, axis, d, buttons);
}

long CFrame::onKeyDown(VstKeyCode& keyCode)
{
    long result = -1;
    // -1 means unhandled; the focus view is asked first, then the modal view.
    if (pFocusView)
        result = pFocusView->onKeyDown(keyCode);
    if (result == -1 && pModalView)
        result = pModalView->onKeyDown(keyCode);
    return result;
}

long CFrame::onKeyUp(VstKeyCode& keyCode)
{
    long result = -1;
    if (pFocusView)
        result = pFocusView->onKeyUp(keyCode);
    if (result == -1 && pModalView)
        result = pModalView->onKeyUp(keyCode);
    return result;
}

}  // namespace VSTGUI
