// The base of every product editor. It binds framework controls to parameters by one rule, a
// control's tag is its parameter's index, turns control changes into parameter changes with host
// automation and edit gestures, and shows changes made elsewhere (host, MIDI, loads) at its next
// idle: other threads only record what moved.
#pragma once

#include <string>

#include "BaseEffect.h"
#include "EditorInbox.h"
#include "Platform/gui/aeffguieditor.h"

class CBaseReadOut;
class CStatusBar;
class CStaticText;
class CInPlaceEdit;
class CListMenuDelegate;
class CBaseAnimKnob;
class CBaseOnOffButton;
class CBaseListControl;
class CBaseHorizontalSelector;
class CBaseVerticalSelector;
class CBaseVerticalSlider;
class CBaseHorizontalSlider;

// Tags of the controls that show no parameter (parameters use their index, 0 to N-1).
enum
{
    TAG_SETTINGS_MENU = 1000,
    TAG_PREV_PRESET = 1001,
    TAG_NEXT_PRESET = 1002,
    TAG_MODULE_OPTION_MENU = 1003,
    TAG_PRODUCT_LINK = 1004,
    TAG_HOME_LINK = 1005,
    TAG_PEAK_METER = 10000,  // + 0 to 3: input left, input right, output left, output right
    TAG_OVERLOAD_LED = 50000,
    TAG_PRESET_MENU_BUTTON = 1002345,
};

// Mouse buttons and modifiers as the controls receive them. On X11, Control is MOUSE_CONTROL,
// Alt is MOUSE_OPTION and Super is MOUSE_COMMAND.
enum
{
    MOUSE_LEFT = 0x02,
    MOUSE_MIDDLE = 0x04,
    MOUSE_RIGHT = 0x08,
    MOUSE_SHIFT = 0x10,
    MOUSE_COMMAND = 0x20,
    MOUSE_OPTION = 0x40,
    MOUSE_CONTROL = 0x80,
    MOUSE_DOUBLE_CLICK = 0x400,
};

// A Control-click counts as a right click.
inline bool IsRightClick(long buttons)
{
    return (buttons & (MOUSE_RIGHT | MOUSE_CONTROL)) != 0;
}

class CBaseEditor : public AEffGUIEditor, public CControlListener, public VSTGUI::IMouseObserver
{
public:
    explicit CBaseEditor(CBaseEffect* effect);
    ~CBaseEditor() override;

    // The editor opcodes (GUI thread).
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() override { return editorOpen; }
    // Applies what other threads recorded, then the library's event and paint pass, then the
    // status line's clock.
    void idle() override;
    void doIdleStuff() override;
    // The host's edit gestures come from the gesture hooks only.
    void beginEdit(long) override {}
    void endEdit(long) override {}
    // Each editor has its own knob mode, so one instance never changes another's knobs.
    bool setKnobMode(VstInt32 mode) override;
    long getKnobMode() const override { return knobMode; }

    virtual void UpdateAllControls();
    void valueChanged(VSTGUI::CControl* control) override;
    // Gesture hooks, called by the framework controls with their own tag.
    virtual void OnControlMouseDown(long tag, bool right);
    virtual void OnControlDoubleClick(long tag);
    virtual void OnControlReset(long tag);
    virtual void OnControlMouseMove(long tag);
    virtual void OnControlMouseUp(long tag, bool flag);
    // GUI thread: shows a parameter's scaled value in its control, read-out and edit box.
    virtual void OnSetParameter(int index, float value);
    void onMouseEntered(VSTGUI::CView*, VSTGUI::CFrame*) override {}
    void onMouseExited(VSTGUI::CView*, VSTGUI::CFrame*) override {}
    void onMouseMoved(VSTGUI::CFrame* frame, const VSTGUI::CPoint& where) override;
    void onMouseDown(VSTGUI::CFrame* frame, const VSTGUI::CPoint& where) override;

    // Any thread; recorded only and applied at the next idle (OnSetParameter, OnControlMouseMove,
    // UpdateAllControls). The binding reports host and MIDI changes here, the model its loads.
    virtual void RecordParameterChange(int index) { inbox.PostParameter(index); }
    virtual void RecordStatusRequest(int index) { inbox.PostStatus(index); }
    virtual void RecordRefreshAll() { inbox.PostRefreshAll(); }

    // Window.
    void LoadBackground(const char* name, bool apply);
    void UpdateBackground();
    bool HasFrame() const { return frame != nullptr; }
    // Sets the frame's size, keeping its origin; false without a frame.
    bool ResizeFrame(int width, int height);

    void SetParameterStatus(long index);
    void CreateStatusBar(VSTGUI::CRect& rect, VSTGUI::CFontDesc* font, VSTGUI::CColor color, int timeMs);
    void SetStatusText(std::string text, int timeMs);
    void ShowStatusBar(bool show);
    void AddVersionText(VSTGUI::CViewContainer* container, VSTGUI::CRect& rect, VSTGUI::CFontDesc* font,
                        VSTGUI::CColor color, std::string text);
    void UpdateVersionText(std::string text);

    // Factories: the control goes into its parameter's slot with the parameter's value and
    // default, the editor as its listener, and into the container (the frame when null), which
    // owns it. x and y are its top-left corner in the container. They answer the control, or null
    // (and take nothing) without an effect, a bitmap or a valid index.
    CBaseAnimKnob* AddKnob(VSTGUI::CViewContainer* container, int x, int y, int index, int frames,
                           VSTGUI::CBitmap* bitmap, CBaseReadOut* readOut = nullptr);
    CBaseOnOffButton* AddOnOffButton(VSTGUI::CViewContainer* container, int x, int y, int index,
                                     VSTGUI::CBitmap* bitmap, long style);
    CBaseListControl* AddListControl(VSTGUI::CViewContainer* container, VSTGUI::CRect& rect, int index,
                                     bool popupOnClick, VSTGUI::CFontDesc* font, VSTGUI::CColor color,
                                     CListMenuDelegate* delegate);
    CBaseHorizontalSelector* AddHorizontalSelector(VSTGUI::CViewContainer* container, int x, int y, int index,
                                                   int frames, VSTGUI::CBitmap* bitmap,
                                                   CBaseReadOut* readOut = nullptr);
    CBaseVerticalSelector* AddVerticalSelector(VSTGUI::CViewContainer* container, int x, int y, int index,
                                               int frames, VSTGUI::CBitmap* bitmap, CBaseReadOut* readOut = nullptr);
    CBaseVerticalSlider* AddVerticalSlider(VSTGUI::CViewContainer* container, VSTGUI::CRect& rect, int index,
                                           VSTGUI::CBitmap* handle);
    CBaseHorizontalSlider* AddHorizontalSlider(VSTGUI::CViewContainer* container, VSTGUI::CRect& rect, int index,
                                               VSTGUI::CBitmap* handle);
    void AddReadOutDisplay(VSTGUI::CViewContainer* container, int index, CBaseReadOut* readOut);

    void RemoveControl(VSTGUI::CViewContainer* container, int index);
    void HideControl(VSTGUI::CViewContainer* container, int index);
    void ShowControl(VSTGUI::CViewContainer* container, int index);
    void UpdateControl(int index);

    // Runs menu modally at the mouse; answers the chosen entry (tag and index: its menu's tag and
    // its position there, separators not counted), or null with both -1.
    VSTGUI::CMenuItem* ShowPopupMenu(VSTGUI::CViewContainer* container, VSTGUI::CControl* control,
                                     VSTGUI::COptionMenu* menu, long& tag, long& index);
    void EnableMouseWheel(bool on);
    void SetMouseWheelInvertMode(bool mode);
    void SetLinearKnobMode(bool linear);

    CBaseEffect* GetEffect() const { return baseEffect; }
    VSTGUI::CControl* GetControl(int index) const { return IsParameter(index) ? controls[index] : nullptr; }
    CBaseReadOut* GetReadOut(int index) const { return IsParameter(index) ? readOuts[index] : nullptr; }
    CStatusBar* GetStatusBar() const { return statusBar; }
    CStaticText* GetVersionText() const { return versionText; }
    CInPlaceEdit* GetEditBox() const { return editBox; }
    VSTGUI::CBitmap* GetBackground() const { return background; }

protected:
    bool IsParameter(long index) const
    {
        return baseEffect && index >= 0 && index < baseEffect->GetNumParameters();
    }
    // The container a factory adds to (the frame when none is given), or null when the control
    // cannot be made.
    VSTGUI::CViewContainer* TargetFor(VSTGUI::CViewContainer* container, int index, bool hasArt) const;
    // A control on a vertical strip of frames images, made by make(rectangle, images, height).
    template <class Make>
    VSTGUI::CControl* AddStrip(VSTGUI::CViewContainer* container, int x, int y, int index, int frames,
                               VSTGUI::CBitmap* bitmap, CBaseReadOut* readOut, Make make);
    template <class Selector>
    Selector* AddSelector(VSTGUI::CViewContainer* container, int x, int y, int index, int frames,
                          VSTGUI::CBitmap* bitmap, CBaseReadOut* readOut);
    template <class Slider>
    Slider* AddSlider(VSTGUI::CViewContainer* container, VSTGUI::CRect& area, int index, VSTGUI::CBitmap* handle,
                      bool vertical);
    // The common step of the factories: slot, value, default, container.
    void BindControl(VSTGUI::CViewContainer* container, VSTGUI::CControl* control, int index);
    void BindReadOut(VSTGUI::CViewContainer* container, CBaseReadOut* readOut, int index);
    // What other threads recorded, applied on the GUI thread.
    void ApplyRecordedChanges();
    // A status line hidden by ShowStatusBar(false) belongs to the editor, not to the frame.
    void ReleaseHiddenStatusBar();

    VSTGUI::CBitmap* background = nullptr;
    CBaseEffect* baseEffect;
    bool editorOpen = false;
    VSTGUI::CControl* controls[MAX_PARAMETERS] = {};
    CBaseReadOut* readOuts[MAX_PARAMETERS] = {};
    CStatusBar* statusBar = nullptr;
    CStaticText* versionText = nullptr;
    CInPlaceEdit* editBox = nullptr;
    long knobMode = VSTGUI::kCircularMode;
    CEditorInbox<MAX_PARAMETERS> inbox;

private:
    // Set while the library's nested idle runs inside an event: nothing is applied then.
    bool nestedIdle = false;
    bool inIdle = false;
};
