// The view: a rectangle in its parent container's coordinates that draws itself and takes
// mouse, wheel and key events. Also the listener, observer and editor interfaces.
#pragma once

#include "Platform/gui/base/BaseObject.h"
#include "Platform/vst2/AEffect.h"

namespace VSTGUI {

class CFrame;
class CDrawContext;
class CBitmap;
class CControl;
class CView;

// Default editor hooks: all of them do nothing and getKnobMode returns 0. frame is protected and
// only read here, so a subclass must fill it for getFrame to return anything.
class VSTGUIEditorInterface
{
public:
    virtual ~VSTGUIEditorInterface() = default;
    virtual void doIdleStuff() {}
    virtual long getKnobMode() const { return 0; }
    virtual void beginEdit(long) {}
    virtual void endEdit(long) {}
    CFrame* getFrame() const { return frame; }

protected:
    CFrame* frame = nullptr;
};

// Entering and leaving must be implemented; moves and presses are optional and do nothing by
// default.
class IMouseObserver
{
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual void onMouseMoved(CFrame*, const CPoint&) {}
    virtual void onMouseDown(CFrame*, const CPoint&) {}
};

// A rectangle in parent coordinates. It reaches its frame and editor only through the links that
// attached fills in, and removed clears them again.
class CView : public CBaseObject
{
public:
    CView(const CRect& size);
    CView(const CView& view);
    ~CView() override;
    // Copies are made only through the copy constructor, which newCopy uses.
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext* context);
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    // Both updateRect and size are in the parent's coordinates; any overlap means the view must be
    // drawn.
    virtual bool checkUpdate(const CRect& updateRect) const;

    virtual bool isDirty() const { return bDirty; }
    // The container's invalidateDirtyViews turns a set flag into an invalidated rectangle; draw
    // clears it.
    virtual void setDirty(const bool val = true) { bDirty = val; }
    virtual void invalidRect(const CRect rect);
    virtual void invalid();

    virtual void setVisible(bool state);
    bool isVisible() const { return bVisible; }

    virtual CMouseEventResult onMouseDown(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseEntered(CPoint& where, const long& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const long& buttons);
    // The base test checks only whether where lies in mouseableArea and ignores buttons; where is
    // in parent coordinates.
    virtual bool hitTest(const CPoint& where, const long buttons = -1);
    virtual bool onWheel(const CPoint& where, const float& distance, const long& buttons);
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const long& buttons);

    virtual void setMouseEnabled(const bool enable = true) { bMouseEnabled = enable; }
    virtual bool getMouseEnabled() const { return bMouseEnabled; }
    // Kept in the same coordinates as size, but not moved when the size changes.
    virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    virtual CRect& getMouseableArea(CRect& rect) const
    {
        rect = mouseableArea;
        return rect;
    }
    virtual const CRect& getMouseableArea() const { return mouseableArea; }

    // -1 means not handled; a container keeps offering the key to other children until one returns
    // anything else.
    virtual long onKeyDown(VstKeyCode& keyCode);
    virtual long onKeyUp(VstKeyCode& keyCode);

    // With invalid true the view is only marked dirty; nothing is invalidated straight away.
    virtual void setViewSize(CRect& rect, bool invalid = true);
    virtual CRect& getViewSize(CRect& rect) const
    {
        rect = size;
        return rect;
    }
    virtual const CRect& getViewSize() const { return size; }
    CCoord getWidth() const { return size.width(); }
    CCoord getHeight() const { return size.height(); }
    virtual CPoint& frameToLocal(CPoint& point) const;
    virtual CPoint& localToFrame(CPoint& point) const;

    // The base view takes and drops focus with no effect.
    virtual void takeFocus() {}
    virtual void looseFocus() {}
    virtual bool wantsFocus() const { return bWantsFocus; }
    virtual void setWantsFocus(bool state) { bWantsFocus = state; }

    virtual void setBackground(CBitmap* background);
    virtual CBitmap* getBackground() const { return pBackground; }
    virtual void setTransparency(bool val) { bTransparencyEnabled = val; }
    virtual bool getTransparency() const { return bTransparencyEnabled; }

    // Returns false and changes nothing when the view is already attached; removed likewise
    // returns false when it is not.
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);
    bool isAttached() const { return bAttached; }
    CView* getParentView() const { return pParentView; }
    CFrame* getFrame() const { return pParentFrame; }
    virtual VSTGUIEditorInterface* getEditor() const;

    virtual bool isTypeOf(const char* s) const;
    // The copy is unattached and needs adding to a container.
    virtual CView* newCopy() const { return new CView(*this); }

    // True when this view is `ancestor` or lies inside it.
    bool isInside(const CView* ancestor) const;

protected:
    // Draws the bitmap's part at source into dest, blended when the view is transparent.
    void drawBitmap(CDrawContext* context, CBitmap* bitmap, const CRect& dest,
                    const CPoint& source = CPoint(0, 0)) const;

    // In the parent container's coordinates, as is mouseableArea.
    CRect size;
    CRect mouseableArea;
    // Filled by attached from the parent. A container's constructor sets it directly, which lets
    // getEditor work before attaching.
    CFrame* pParentFrame = nullptr;
    CView* pParentView = nullptr;
    bool bDirty = false;
    bool bMouseEnabled = true;
    bool bTransparencyEnabled = false;
    bool bWantsFocus = false;
    bool bVisible = true;
    // A counted reference: remembered when set or copied and forgotten on replacement or
    // destruction.
    CBitmap* pBackground = nullptr;

private:
    // Private so that only attached and removed change it; the other code reads it through
    // isAttached.
    bool bAttached = false;
};

}  // namespace VSTGUI

class CControlListener
{
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(VSTGUI::CControl* pControl) = 0;
    // A nonzero return makes the container's onMouseDown treat a modifier click as handled and
    // skip the control's own handler.
    virtual long controlModifierClicked(VSTGUI::CControl*, long) { return 0; }
    virtual void controlBeginEdit(VSTGUI::CControl*) {}
    virtual void controlEndEdit(VSTGUI::CControl*) {}
};
