// The framework's controls: thin subclasses of the GUI library's controls that report every
// gesture to their editor (CBaseEditor, their listener) with their tag, plus a stepped knob,
// parameter text controls, a timed status line, decibel meters and the numeric edit box.
#pragma once

#include <atomic>

#include "Platform/gui/vstgui.h"

class CBaseEditor;

// Fills and decodes the popup of a list control. The delegate belongs to whoever made it and
// must outlive the control.
class CListMenuDelegate
{
public:
    virtual ~CListMenuDelegate() = default;
    // Adds the entries below the title and separator the list control has put in; current is
    // the parameter's value in its own unit, truncated.
    virtual void InitMenu(void* effect, VSTGUI::COptionMenu* menu, int current) = 0;
    // The parameter's new value in its own unit for the entry at index (separators not counted,
    // the title being 0) of the menu with this tag.
    virtual int GetResult(void* effect, long tag, long index) = 0;
};

class CBaseAnimKnob : public VSTGUI::CAnimKnob
{
public:
    CBaseAnimKnob(const VSTGUI::CRect& size, CControlListener* listener, long tag, VSTGUI::CBitmap* background,
                  const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CBaseAnimKnob(const VSTGUI::CRect& size, CControlListener* listener, long tag, long subPixmaps,
                  VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* background,
                  const VSTGUI::CPoint& offset = VSTGUI::CPoint(0, 0));
    CBaseAnimKnob(const CBaseAnimKnob& other);

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseAnimKnob(*this); }

protected:
    bool rightClick = false;
};

// One whole step per four wheel events, counted across every stepped knob of the process.
class CStepAnimKnob : public CBaseAnimKnob
{
public:
    using CBaseAnimKnob::CBaseAnimKnob;

    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CStepAnimKnob(*this); }

    // Test seam: the shared counter back to its state at load.
    static void ResetWheelSkipCounter() { wheelSkipCounter.store(0, std::memory_order_relaxed); }

private:
    static std::atomic<int> wheelSkipCounter;
};

// Selectors and sliders share one gesture rule: a right click only reports, Option resets, a
// double click asks for the edit box, anything else goes to the library control.
template <class Library>
class CReportingControl : public Library
{
public:
    using Library::Library;

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;

protected:
    long downButtons = 0;
};

class CBaseHorizontalSelector : public CReportingControl<VSTGUI::CHorizontalSwitch>
{
public:
    using CReportingControl::CReportingControl;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseHorizontalSelector(*this); }
};

class CBaseVerticalSelector : public CReportingControl<VSTGUI::CVerticalSwitch>
{
public:
    using CReportingControl::CReportingControl;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseVerticalSelector(*this); }
};

class CBaseVerticalSlider : public CReportingControl<VSTGUI::CVerticalSlider>
{
public:
    using CReportingControl::CReportingControl;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseVerticalSlider(*this); }
};

class CBaseHorizontalSlider : public CReportingControl<VSTGUI::CHorizontalSlider>
{
public:
    using CReportingControl::CReportingControl;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseHorizontalSlider(*this); }
};

// Right clicks report the gesture and do not toggle.
class CBaseOnOffButton : public VSTGUI::COnOffButton
{
public:
    using COnOffButton::COnOffButton;

    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseOnOffButton(*this); }

protected:
    long downButtons = 0;
};

// An option menu drawn as a two-image bitmap strip: normal above, pressed (popup open) below.
class CBaseMenuButton : public VSTGUI::COptionMenu
{
public:
    CBaseMenuButton(const VSTGUI::CRect& size, CControlListener* listener, long tag, VSTGUI::CBitmap* bitmap,
                    long style);

    void draw(VSTGUI::CDrawContext* context) override;
    // Replaces the strip.
    void setBackground(VSTGUI::CBitmap* bitmap) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseMenuButton(*this); }
};

// A parameter's value text; dragged vertically, or a popup list of its steps.
class CBaseListControl : public VSTGUI::CParamDisplay
{
public:
    CBaseListControl(const VSTGUI::CRect& size, CControlListener* listener, long tag, bool popupOnClick,
                     VSTGUI::CFontDesc* font, VSTGUI::CColor color, CListMenuDelegate* delegate);

    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    virtual void RunPopupMenu();
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseListControl(*this); }

    // 200 pixels of upward drag cover the whole range.
    static constexpr float kDragRange = 200.f;

protected:
    CListMenuDelegate* delegate;
    VSTGUI::CPoint downPoint;
    float downValue = 0.f;
    bool popupOnClick;
    bool popupEnabled = true;
};

// Shows the value text of the control it is bound to, with that control's tag and listener.
class CBaseReadOut : public CBaseListControl
{
public:
    CBaseReadOut(const VSTGUI::CRect& size, VSTGUI::CFontDesc* font, VSTGUI::CColor color);
    CBaseReadOut(const CBaseReadOut& other);

    void SetRefControl(VSTGUI::CControl* control);
    VSTGUI::CControl* GetRefControl() const { return refControl; }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseReadOut(*this); }

protected:
    VSTGUI::CControl* refControl = nullptr;
};

// A text line that clears itself a while after it was set.
class CStatusBar : public VSTGUI::CTextLabel
{
public:
    CStatusBar(VSTGUI::CFrame* frame, VSTGUI::CRect& rect, VSTGUI::CFontDesc* font, VSTGUI::CColor color,
               int timeMs);

    using CTextLabel::setText;
    // A time of 0 or less keeps the text for 100 seconds.
    virtual void setText(const char* text, int timeMs);
    // Counts the message time down by the frame's clock; clears the text when it has run out.
    void idle();
    int GetMessageTime() const { return messageTime; }
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CStatusBar(*this); }

    static constexpr int kKeepMs = 100000;

protected:
    VSTGUI::CFrame* statusFrame;
    unsigned long lastTick;
    int messageTime;
    int remaining;
};

// A linear level (1.0 = 0 dB) mapped to 0..1 over maxDb..minDb, inverted on request.
float DecibelMeterValue(float level, float maxDb, float minDb, bool inverted);

class CDecibelMeter : public VSTGUI::CVuMeter
{
public:
    CDecibelMeter(const VSTGUI::CRect& size, VSTGUI::CBitmap* onBitmap, VSTGUI::CBitmap* offBitmap, long nbLed,
                  float maxDb, float minDb, bool inverted, long style);
    CDecibelMeter(const CDecibelMeter& other);

    void setValue(float level) override;
    void setTag(long val) override { tag = val; }
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CDecibelMeter(*this); }

protected:
    float maxDb;
    float minDb;
    bool inverted;
};

class CMultiDecibelMeter : public VSTGUI::CMovieBitmap
{
public:
    CMultiDecibelMeter(const VSTGUI::CRect& size, CControlListener* listener, long tag, long subPixmaps,
                       VSTGUI::CCoord heightOfOneImage, VSTGUI::CBitmap* bitmap, const VSTGUI::CPoint& offset,
                       float maxDb, float minDb, bool inverted);

    void setValue(float level) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    // Reports whether Option was held at release.
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CMultiDecibelMeter(*this); }

protected:
    float maxDb;
    float minDb;
    bool inverted;
};

class CStaticText : public VSTGUI::CParamDisplay
{
public:
    CStaticText(const VSTGUI::CRect& size, VSTGUI::CBitmap* background = 0, const long style = 0);
    CStaticText(const CStaticText& other);

    // At most 255 characters are kept.
    void setText(const char* text);
    const char* getText() const { return text; }
    void draw(VSTGUI::CDrawContext* context) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CStaticText(*this); }

protected:
    void drawText(VSTGUI::CDrawContext* context, const char* string, VSTGUI::CBitmap* newBack = 0) override;

    char text[256] = {};
};

// A strip meter that reports the mouse over it.
class CBaseVuMeter : public VSTGUI::CMovieBitmap
{
public:
    using CMovieBitmap::CMovieBitmap;

    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CBaseVuMeter(*this); }
};

// The numeric edit box: one per open editor, placed over a control and typed into.
class CInPlaceEdit : public VSTGUI::CTextEdit
{
public:
    CInPlaceEdit(const VSTGUI::CRect& size, CControlListener* listener, long tag);
    CInPlaceEdit(const CInPlaceEdit& other);

    void Init();
    void Activate(long index);
    // Shows the edited parameter's value in its own unit.
    void UpdateValue();
    void Deactivate();
    // Applies the typed value only when the edit ended with Return.
    void looseFocus() override;
    void ApplyValue();
    long GetEditedIndex() const { return editedIndex; }
    bool isTypeOf(const char* s) const override;
    VSTGUI::CView* newCopy() const override { return new CInPlaceEdit(*this); }

protected:
    long editedIndex = -1;
};
