// The frame: the root container of an editor, its back buffer and paint cycle, mouse capture,
// hover, focus and modal slots, and (when given a parent window) its X11 child window.
#pragma once

#include <cairo/cairo.h>

#include <functional>
#include <memory>
#include <vector>

#include "Platform/gui/platform/InputTranslator.h"
#include "ViewContainer.h"

namespace VSTGUI {

class CDrawContext;
class CFontDesc;
class CTextEdit;
class IPopupDriver;
class IModalWindowDriver;

namespace detail {
class IPlatformFrame;
}

class CFrame : public CViewContainer
{
public:
    // parentWindow: an X11 window id (as a pointer) to open a child window in; null: headless.
    CFrame(const CRect& size, void* parentWindow, VSTGUIEditorInterface* editor);
    ~CFrame() override;

    virtual bool isOpen() const { return bOpenFlag; }
    virtual void setOpenFlag(bool flag) { bOpenFlag = flag; }
    virtual bool getOpenFlag() const { return bOpenFlag; }
    // Dirty views become pending rectangles, which are painted and presented.
    virtual void idle();
    virtual void doIdleStuff();
    virtual unsigned long getTicks() const;
    virtual long getKnobMode() const;
    virtual void beginEdit(long index);
    virtual void endEdit(long index);
    virtual bool getCurrentMouseLocation(CPoint& where) const;
    virtual long getCurrentMouseButtons() const;
    virtual void setCursor(CCursorType type);
    virtual void setFocusView(CView* view);
    virtual CView* getFocusView() const { return pFocusView; }
    virtual bool setModalView(CView* view);
    virtual CView* getModalView() const { return pModalView; }
    virtual void onViewRemoved(CView* view);

    void invalid() override;
    void invalidRect(const CRect rect) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;
    VSTGUIEditorInterface* getEditor() const override { return pEditor; }
    virtual IMouseObserver* getMouseObserver() const { return pMouseObserver; }
    virtual void setMouseObserver(IMouseObserver* observer) { pMouseObserver = observer; }
    void* getSystemWindow() const { return pSystemWindow; }

    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseExited(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const long& buttons) override;
    long onKeyDown(VstKeyCode& keyCode) override;
    long onKeyUp(VstKeyCode& keyCode) override;
    bool removeView(CView* view, const bool& withForget = true) override;
    bool removeAll(const bool& withForget = true) override;

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return nullptr; }

    // Wheel events marked kWheelInverted are turned back unless this is true (the default).
    void setWheelInvertMode(bool mode) { bWheelInvertMode = mode; }
    bool getWheelInvertMode() const { return bWheelInvertMode; }
    // The default font the context is left at after every redraw ("Arial", 10).
    CFontDesc* getDefaultFont() const { return pDefaultFont; }

    // The back buffer (ARGB32) and its context.
    cairo_surface_t* getBackBuffer() const { return backBuffer; }
    CDrawContext* getDrawContext() const { return pContext; }
    bool writePNG(const char* file);

    // Painting without reading events: the nested idle of doIdleStuff and the popups.
    void paintPending();
    void paintAndPresent();
    // Repaints rect (the whole frame when null) and presents it.
    void redraw(const CRect* rect);
    // An Expose: present from the back buffer, never redraw views.
    void exposed(const CRect& rect);
    // Rectangles painted by the last paint pass, after merging.
    const std::vector<CRect>& getLastPaintedRects() const { return lastPainted; }

    // Test seams: clock, popup and modal window drivers, pointer record entry, last cursor asked for.
    void setTicksFunction(std::function<unsigned long()> ticks) { ticksFunction = std::move(ticks); }
    void setPopupDriver(IPopupDriver* driver) { popupDriver = driver; }
    IPopupDriver* getPopupDriver() const;
    void setModalWindowDriver(IModalWindowDriver* driver) { modalWindowDriver = driver; }
    IModalWindowDriver* getModalWindowDriver() const;
    CInputTranslator& getPlatformInput() { return input; }
    CCursorType getCursor() const { return cursor; }

    // Platform side.
    bool isWindowed() const;
    detail::IPlatformFrame* getPlatform() const { return platform.get(); }
    // Reads and dispatches window events; does nothing when re-entered.
    void pumpEvents();
    // The text field being edited, painted above every view.
    void setActiveTextEdit(CTextEdit* edit);
    CTextEdit* getActiveTextEdit() const { return pActiveTextEdit; }
    // A press inside the active text field moves its caret and goes no further.
    bool pressInActiveTextEdit(const CPoint& where);
    void takeKeyboardFocus();
    void releaseKeyboardFocus();

private:
    void hoverExit(const CPoint& where, const long& buttons);
    void present();

    VSTGUIEditorInterface* pEditor;
    void* pSystemWindow;
    IMouseObserver* pMouseObserver = nullptr;
    CView* pFocusView = nullptr;
    CView* pModalView = nullptr;
    CView* pMouseOverView = nullptr;
    CTextEdit* pActiveTextEdit = nullptr;
    CFontDesc* pDefaultFont = nullptr;
    bool bOpenFlag = true;
    bool bWheelInvertMode = true;
    bool bPumping = false;
    bool bInFocusChange = false;
    CCursorType cursor = kCursorDefault;

    cairo_surface_t* backBuffer = nullptr;
    CDrawContext* pContext = nullptr;
    std::vector<CRect> pending;
    std::vector<CRect> toPresent;
    std::vector<CRect> lastPainted;

    std::function<unsigned long()> ticksFunction;
    IPopupDriver* popupDriver = nullptr;
    IModalWindowDriver* modalWindowDriver = nullptr;
    CInputTranslator input;
    std::unique_ptr<detail::IPlatformFrame> platform;
};

}  // namespace VSTGUI
