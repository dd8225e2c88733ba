// A view holding child views. Children's rectangles are in the container's own coordinates;
// the last added child is the topmost.
#pragma once

#include <vector>

#include "View.h"

namespace VSTGUI {

class CViewContainer : public CView
{
public:
    CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = 0);
    CViewContainer(const CViewContainer& other);
    ~CViewContainer() override;

    virtual bool addView(CView* view);
    virtual bool addView(CView* view, CRect& mouseableArea, bool mouseEnabled = true);
    virtual bool addView(CView* view, CView* before);
    virtual bool removeView(CView* view, const bool& withForget = true);
    virtual bool removeAll(const bool& withForget = true);
    virtual bool isChild(CView* view) const;
    virtual long getNbViews() const { return (long)children.size(); }
    virtual CView* getView(long index) const;
    // p in the coordinates of this container's rectangle (its parent's).
    virtual CView* getViewAt(const CPoint& where, bool deep = false) const;

    virtual void setBackgroundColor(const CColor color);
    virtual CColor getBackgroundColor() const { return backgroundColor; }
    virtual void setBackgroundOffset(const CPoint& p) { backgroundOffset = p; }
    virtual const CPoint& getBackgroundOffset() const { return backgroundOffset; }
    // update in the container's own coordinates.
    virtual void drawBackgroundRect(CDrawContext* context, CRect& updateRect);
    virtual bool invalidateDirtyViews();

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    bool isDirty() const override;
    void invalid() override;
    void invalidRect(const CRect rect) override;

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    long onKeyUp(VstKeyCode& keyCode) override;
    void takeFocus() override;
    void looseFocus() override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CViewContainer(*this); }

    // The child holding the mouse since a press it answered as handled, or null.
    CView* getMouseDownView() const { return pMouseDownView; }
    // Drops the capture slot when it holds `view` or a view inside it.
    void clearMouseDownView(CView* view);

protected:
    std::vector<CView*> children;
    CColor backgroundColor;
    CPoint backgroundOffset;
    CView* pMouseDownView = nullptr;
};

}  // namespace VSTGUI
