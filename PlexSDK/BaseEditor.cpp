/*
 * Hosts the plug-in's editor window. It builds the frame over a background bitmap, creates the
 * parameter controls and read-outs and records them by parameter index, and carries values both
 * ways: control gestures go to the effect and the host, and effect changes reach the controls.
 * Changes recorded in the inbox are applied only from the top-level idle, not from the library's
 * nested idle or a re-entered idle. Besides the controls, the editor owns a shared numeric edit
 * box, a status line that can be hidden while the editor keeps a reference to it, and the version
 * text. The Add methods are meant to be called only while the frame exists, since they bind into
 * it and read the effect.
 */
#include "BaseEditor.h"

#include <cstdio>

#include "BaseControls.h"
#include "PlexSDK/VSTWrapper/VstWrapper.h"

using namespace VSTGUI;

namespace {

constexpr int PARAMETER_BUFFER = 256;
constexpr CCoord EDIT_BOX_HALF_WIDTH = 35;   // the box is 70 x 22, centred on the control
constexpr CCoord EDIT_BOX_HALF_HEIGHT = 11;
constexpr const char* DEFAULT_VERSION_TEXT = "Version v1.02 (x64)";

AudioEffect* WrapperOf(CBaseEffect* effect)
{
    // A null effect gives a null wrapper, so the base editor is built with no effect.
    return effect ? static_cast<AudioEffect*>(effect->GetWrapper()) : nullptr;
}

}  // namespace

CBaseEditor::CBaseEditor(CBaseEffect* effect) : AEffGUIEditor(WrapperOf(effect)), baseEffect(effect) {}

CBaseEditor::~CBaseEditor()
{
    // Closes first so the frame and every view it holds are released before the background bitmap
    // is dropped.
    if (frame)
        close();
    if (background)
        background->forget();
    background = nullptr;
}

bool CBaseEditor::open(void* parentWindow)
{
    // A frame is built only when a background was loaded beforehand; without one the editor still
    // reports itself open. The edit box is created at zero size with tag -1 and is placed over a
    // control only on a double click.
    AEffGUIEditor::open(parentWindow);
    if (background)
    {
        frame = new CFrame(CRect(0, 0, background->getWidth(), background->getHeight()), parentWindow, this);
        frame->setBackground(background);
        frame->setMouseObserver(this);
        editBox = new CInPlaceEdit(CRect(0, 0, 0, 0), this, -1);
        frame->addView(editBox);
    }
    editorOpen = true;
    return true;
}

void CBaseEditor::close()
{
    // A hidden status line is not in the frame, so deleting the frame would not release it. It has
    // to be released here, first.
    ReleaseHiddenStatusBar();
    delete frame;  // releases every view: controls, read-outs, status line, edit box
    frame = nullptr;
    editorOpen = false;
    // Every stored control and read-out pointer is cleared, because the frame deletion freed them
    // all.
    for (int i = 0; i < MAX_PARAMETERS; ++i)
    {
        controls[i] = nullptr;
        readOuts[i] = nullptr;
    }
    statusBar = nullptr;
    versionText = nullptr;
    editBox = nullptr;
    AEffGUIEditor::close();
}

void CBaseEditor::idle()
{
    // The library's nested idle runs inside an event, and a host may idle us from inside our own
    // call to it: neither applies anything, so no control changes under the event it handles.
    if (nestedIdle || inIdle)
    {
        AEffGUIEditor::idle();
        return;
    }
    // Marks the outer idle so that a host idling the editor again from within it takes the branch
    // above.
    inIdle = true;
    if (editorOpen)
        ApplyRecordedChanges();
    AEffGUIEditor::idle();
    if (statusBar)
        statusBar->idle();
    inIdle = false;
}

void CBaseEditor::doIdleStuff()
{
    nestedIdle = true;
    AEffGUIEditor::doIdleStuff();
    nestedIdle = false;
}

void CBaseEditor::ApplyRecordedChanges()
{
    // A full refresh covers every parameter, so the queued indices are drained and thrown away
    // rather than applied twice.
    if (inbox.TakeRefreshAll())
    {
        inbox.TakeParameters([](int) {});
        UpdateAllControls();
    }
    else if (baseEffect)
        inbox.TakeParameters(
            [this](int index) { OnSetParameter(index, baseEffect->GetParameterScaled(index, false, false)); });
    // A negative status means no mouse hover was recorded since the last idle.
    const int status = inbox.TakeStatus();
    if (status >= 0)
        OnControlMouseMove(status);
}

bool CBaseEditor::setKnobMode(VstInt32 mode)
{
    knobMode = mode;
    return true;
}

void CBaseEditor::LoadBackground(const char* name, bool apply)
{
    if (background)
        background->forget();
    // The editor rectangle takes the bitmap's size, with its origin at 0,0.
    background = new CBitmap(name);
    rect.top = 0;
    rect.left = 0;
    rect.right = (short)background->getWidth();
    rect.bottom = (short)background->getHeight();
    if (apply && frame)
        frame->setBackground(background);
}

void CBaseEditor::UpdateBackground()
{
    if (frame && background)
        frame->setBackground(background);
}

bool CBaseEditor::ResizeFrame(int width, int height)
{
    if (!frame)
        return false;
    // The origin is kept; only the width and height change.
    CRect size = frame->getViewSize();
    size.right = size.left + width;
    size.bottom = size.top + height;
    frame->setViewSize(size, true);
    frame->invalid();
    return true;
}

void CBaseEditor::UpdateAllControls()
{
    if (!baseEffect)
        return;
    for (int i = 0; i < baseEffect->GetNumParameters(); ++i)
        OnSetParameter(i, baseEffect->GetParameterScaled(i, false, false));
}

void CBaseEditor::valueChanged(CControl* control)
{
    if (!control)
        return;
    const long tag = control->getTag();
    float value = control->getValue();
    // Option menus carry their own tags and never write a parameter here. For every other
    // parameter control the effect is set, its own handler runs and the host gets the automation
    // value, in that order.
    if (IsParameter(tag) && !control->isTypeOf("COptionMenu"))
    {
        const int index = (int)tag;
        baseEffect->SetParameterScaled(index, value);
        baseEffect->OnSetParameter(index, value);
        baseEffect->HostSetParameterAutomated(index, value);
        if (control->isTypeOf("CStepAnimKnob"))
        {
            // The knob jumps to the whole step the parameter stored.
            value = baseEffect->GetParameterScaled(index, false, false);
            OnSetParameter(index, value);
        }
        // A read-out that was dragged or picked from a list also moves the control it is bound to,
        // so both show the new value.
        if (control->isTypeOf("CBaseReadOut"))
        {
            OnSetParameter(index, value);
            if (CControl* bound = controls[index])
            {
                bound->setValue(value);
                if (bound->isDirty())
                    bound->invalid();
            }
        }
        // Selectors and sliders are sent back through OnSetParameter so that their read-out
        // follows.
        if (control->isTypeOf("CBaseHorizontalSelector") || control->isTypeOf("CBaseVerticalSelector") ||
            control->isTypeOf("CBaseVerticalSlider") || control->isTypeOf("CBaseHorizontalSlider"))
            OnSetParameter(index, value);
    }
    // Runs for every tag. SetParameterStatus ignores tags that are not parameters.
    SetParameterStatus(tag);
}

void CBaseEditor::OnSetParameter(int index, float value)
{
    if (!frame || !editorOpen || !IsParameter(index))
        return;
    CControl* control = controls[index];
    // A control that has no parent view is not drawn, so it is skipped, and so is its read-out.
    if (control && control->getParentView())
    {
        control->setValue(value);
        if (CBaseReadOut* readOut = readOuts[index])
        {
            readOut->setValue(value);
            readOut->setDirty(true);
        }
    }
    // Keeps an open edit box in step when the parameter it is editing changes from elsewhere.
    if (editBox && editBox->GetEditedIndex() == index)
        editBox->UpdateValue();
}

void CBaseEditor::SetParameterStatus(long index)
{
    if (!IsParameter(index) || !statusBar)
        return;
    char name[PARAMETER_BUFFER] = {};
    char value[PARAMETER_BUFFER] = {};
    baseEffect->GetParameterName((int)index, name);
    baseEffect->GetParameterTextValue((int)index, value);
    const std::string text = std::string(name) + " = " + value;
    // Reuses the bar's own message time, so a parameter status clears on the same schedule as the
    // bar's other messages.
    statusBar->setText(text.c_str(), statusBar->GetMessageTime());
}

// Press and release bracket a gesture for the host as one begin/end edit on the control's tag.
void CBaseEditor::OnControlMouseDown(long tag, bool)
{
    if (baseEffect)
        baseEffect->HostBeginEdit((int)tag);
}

void CBaseEditor::OnControlMouseUp(long tag, bool)
{
    if (baseEffect)
        baseEffect->HostEndEdit((int)tag);
}

void CBaseEditor::OnControlMouseMove(long tag)
{
    SetParameterStatus(tag);
}

void CBaseEditor::OnControlReset(long tag)
{
    if (!IsParameter(tag))
        return;
    const int index = (int)tag;
    // The reset is reported to the host as one complete edit. The value is then read back from the
    // effect, so the control and the status line show the default the effect actually stored.
    baseEffect->HostBeginEdit(index);
    baseEffect->ResetParameter(index);
    const float value = baseEffect->GetParameterScaled(index, false, false);
    baseEffect->HostSetParameterAutomated(index, value);
    baseEffect->HostEndEdit(index);
    OnSetParameter(index, value);
    SetParameterStatus(index);
}

void CBaseEditor::OnControlDoubleClick(long tag)
{
    if (!IsParameter(tag) || !controls[tag] || !editBox)
        return;
    const CParameterInfo* info = baseEffect->GetParameterInfo((int)tag);
    // Stepped parameters never get the edit box.
    if (!info || info->curve == kCurveStepped)
        return;
    // The box is 70 by 22, centred on the control. For example, a control at (100,50)-(140,90) has
    // its centre at (120,70), giving a box of (85,59)-(155,81). Inside a container at left 10, top
    // 20, that box moves to (95,79)-(165,101).
    const CRect& area = controls[tag]->getViewSize();
    const CCoord cx = area.left + (area.right - area.left) / 2;
    const CCoord cy = area.top + (area.bottom - area.top) / 2;
    CRect box(cx - EDIT_BOX_HALF_WIDTH, cy - EDIT_BOX_HALF_HEIGHT, cx + EDIT_BOX_HALF_WIDTH,
              cy + EDIT_BOX_HALF_HEIGHT);
    // Into frame coordinates through every enclosing container.
    for (CView* parent = controls[tag]->getParentView(); parent && parent->isTypeOf("CViewContainer");
         parent = parent->getParentView())
        box.offset(parent->getViewSize().left, parent->getViewSize().top);
    // The mouse area is set to the box as well as its size, so clicks inside the box go to it.
    editBox->setViewSize(box, true);
    editBox->setMouseableArea(box);
    editBox->Activate(tag);
}

void CBaseEditor::onMouseMoved(CFrame* f, const CPoint&)
{
    if (f)
        f->setCursor(kCursorWait);  // shown as the standard arrow
}

// Any click in the frame ends an open edit. The edit box applies the typed value only if Return
// ended it.
void CBaseEditor::onMouseDown(CFrame*, const CPoint&)
{
    if (editBox)
        editBox->Deactivate();
}

void CBaseEditor::CreateStatusBar(CRect& area, CFontDesc* font, CColor color, int timeMs)
{
    if (!frame)
        return;
    // removeView with forget releases a bar that is in the frame. If that fails, the bar is the
    // hidden one the editor holds, and it is released here instead.
    if (statusBar && !frame->removeView(statusBar, true))
        ReleaseHiddenStatusBar();
    statusBar = new CStatusBar(frame, area, font, color, timeMs);
    frame->addView(statusBar);
}

void CBaseEditor::SetStatusText(std::string text, int timeMs)
{
    if (statusBar)
        statusBar->setText(text.c_str(), timeMs);
}

void CBaseEditor::ShowStatusBar(bool show)
{
    if (!statusBar || !frame)
        return;
    // Shown again on top of the other views. While hidden the editor holds the frame's reference.
    frame->removeView(statusBar, false);
    // Removing without releasing and then adding again brings the bar above every other view.
    if (show)
        frame->addView(statusBar);
}

void CBaseEditor::ReleaseHiddenStatusBar()
{
    // Only a bar with no parent is the editor's own reference to drop. A bar still in the frame is
    // left for the frame to release.
    if (statusBar && !statusBar->getParentView())
        statusBar->forget();
    statusBar = nullptr;
}

void CBaseEditor::AddVersionText(CViewContainer* container, CRect& area, CFontDesc* font, CColor color,
                                 std::string text)
{
    if (!container)
        container = frame;
    if (!container)
        return;
    versionText = new CStaticText(area, nullptr, 0);
    if (font)
        versionText->setFont(font);
    versionText->setHoriAlign(kLeftText);
    versionText->setFontColor(color);
    versionText->setFrameColor(kTransparentCColor);
    versionText->setBackColor(kTransparentCColor);
    UpdateVersionText(text);
    container->addView(versionText);
}

void CBaseEditor::UpdateVersionText(std::string text)
{
    // An empty text falls back to the built-in version string.
    if (text.empty())
        text = DEFAULT_VERSION_TEXT;
    if (versionText)
        versionText->setText(text.c_str());
    if (frame)
        frame->invalid();
}

void CBaseEditor::BindControl(CViewContainer* container, CControl* control, int index)
{
    // Callers pass an index already checked by TargetFor. The control gets the parameter's current
    // value, and its default comes from the parameter's default converted to the scaled form.
    controls[index] = control;
    control->setValue(baseEffect->GetParameterScaled(index, false, false));
    control->setDefaultValue(baseEffect->UnscaledValueToScaled(index, baseEffect->GetParameterInfo(index)->defaultValue));
    container->addView(control);
}

void CBaseEditor::BindReadOut(CViewContainer* container, CBaseReadOut* readOut, int index)
{
    readOuts[index] = readOut;
    // The read-out is tied to whatever control is stored for the index at this moment, so the
    // control should be bound first.
    readOut->SetRefControl(controls[index]);
    readOut->setValue(baseEffect->GetParameterScaled(index, false, false));
    readOut->setDefaultValue(baseEffect->UnscaledValueToScaled(index, baseEffect->GetParameterInfo(index)->defaultValue));
    container->addView(readOut);
}

CViewContainer* CBaseEditor::TargetFor(CViewContainer* container, int index, bool hasArt) const
{
    if (!container)
        container = frame;
    // A null container falls back to the frame. The result is null when there is no art or the
    // index is not a parameter, and every Add method then creates nothing.
    return container && hasArt && IsParameter(index) ? container : nullptr;
}

template <class Make>
CControl* CBaseEditor::AddStrip(CViewContainer* container, int x, int y, int index, int frames, CBitmap* bitmap,
                                CBaseReadOut* readOut, Make make)
{
    container = TargetFor(container, index, bitmap != nullptr);
    if (!container)
        return nullptr;
    // n images of a vertical strip, each h high.
    const long n = frames > 0 ? frames : 1;
    const CCoord h = bitmap->getHeight() / n;
    CControl* control = make(CRect(x, y, x + bitmap->getWidth(), y + h), n, h);
    BindControl(container, control, index);
    if (readOut)
        BindReadOut(container, readOut, index);
    return control;
}

CBaseAnimKnob* CBaseEditor::AddKnob(CViewContainer* container, int x, int y, int index, int frames, CBitmap* bitmap,
                                    CBaseReadOut* readOut)
{
    return static_cast<CBaseAnimKnob*>(
        AddStrip(container, x, y, index, frames, bitmap, readOut, [&](const CRect& area, long n, CCoord h) {
            // Stepped parameters get the knob that moves by whole steps on the wheel.
            if (baseEffect->GetParameterInfo(index)->curve == kCurveStepped)
                return static_cast<CBaseAnimKnob*>(new CStepAnimKnob(area, this, index, n, h, bitmap, CPoint(0, 0)));
            return new CBaseAnimKnob(area, this, index, n, h, bitmap, CPoint(0, 0));
        }));
}

CBaseOnOffButton* CBaseEditor::AddOnOffButton(CViewContainer* container, int x, int y, int index, CBitmap* bitmap,
                                              long style)
{
    container = TargetFor(container, index, bitmap != nullptr);
    if (!container)
        return nullptr;
    // The bitmap holds the off and on images stacked, so the button is half its height.
    const CRect area(x, y, x + bitmap->getWidth(), y + bitmap->getHeight() / 2);
    CBaseOnOffButton* button = new CBaseOnOffButton(area, this, index, bitmap, style);
    BindControl(container, button, index);
    return button;
}

CBaseListControl* CBaseEditor::AddListControl(CViewContainer* container, CRect& area, int index, bool popupOnClick,
                                              CFontDesc* font, CColor color, CListMenuDelegate* delegate)
{
    container = TargetFor(container, index, true);
    if (!container)
        return nullptr;
    CBaseListControl* list = new CBaseListControl(area, this, index, popupOnClick, font, color, delegate);
    BindControl(container, list, index);
    return list;
}

template <class Selector>
Selector* CBaseEditor::AddSelector(CViewContainer* container, int x, int y, int index, int frames, CBitmap* bitmap,
                                   CBaseReadOut* readOut)
{
    return static_cast<Selector*>(
        AddStrip(container, x, y, index, frames, bitmap, readOut, [&](const CRect& area, long n, CCoord h) {
            return new Selector(area, this, index, n, h, n, bitmap, CPoint(0, 0));  // one position per image
        }));
}

CBaseHorizontalSelector* CBaseEditor::AddHorizontalSelector(CViewContainer* container, int x, int y, int index,
                                                            int frames, CBitmap* bitmap, CBaseReadOut* readOut)
{
    return AddSelector<CBaseHorizontalSelector>(container, x, y, index, frames, bitmap, readOut);
}

CBaseVerticalSelector* CBaseEditor::AddVerticalSelector(CViewContainer* container, int x, int y, int index,
                                                        int frames, CBitmap* bitmap, CBaseReadOut* readOut)
{
    return AddSelector<CBaseVerticalSelector>(container, x, y, index, frames, bitmap, readOut);
}

template <class Slider>
Slider* CBaseEditor::AddSlider(CViewContainer* container, CRect& area, int index, CBitmap* handle, bool vertical)
{
    container = TargetFor(container, index, handle != nullptr);
    if (!container)
        return nullptr;
    // The handle travels over the rectangle less its own extent; the minimum at the bottom (left).
    auto* slider = vertical ? new Slider(area, this, index, area.top, area.bottom - handle->getHeight(), handle,
                                         nullptr, CPoint(0, 0), kBottom)
                            : new Slider(area, this, index, area.left, area.right - handle->getWidth(), handle,
                                         nullptr, CPoint(0, 0), kLeft);
    slider->setFreeClick(true);
    BindControl(container, slider, index);
    return slider;
}

CBaseVerticalSlider* CBaseEditor::AddVerticalSlider(CViewContainer* container, CRect& area, int index,
                                                    CBitmap* handle)
{
    return AddSlider<CBaseVerticalSlider>(container, area, index, handle, true);
}

CBaseHorizontalSlider* CBaseEditor::AddHorizontalSlider(CViewContainer* container, CRect& area, int index,
                                                        CBitmap* handle)
{
    return AddSlider<CBaseHorizontalSlider>(container, area, index, handle, false);
}

void CBaseEditor::AddReadOutDisplay(CViewContainer* container, int index, CBaseReadOut* readOut)
{
    if ((container = TargetFor(container, index, readOut != nullptr)))
        BindReadOut(container, readOut, index);
}

void CBaseEditor::RemoveControl(CViewContainer* container, int index)
{
    if (!container || !IsParameter(index))
        return;
    // Removing with forget releases the views. Both slots are then cleared, so later updates skip
    // this index.
    if (controls[index])
        container->removeView(controls[index], true);
    if (readOuts[index])
        container->removeView(readOuts[index], true);
    controls[index] = nullptr;
    readOuts[index] = nullptr;
}

// Only visibility changes. The views stay bound and go on receiving values.
void CBaseEditor::HideControl(CViewContainer*, int index)
{
    if (!IsParameter(index))
        return;
    if (controls[index])
        controls[index]->setVisible(false);
    if (readOuts[index])
        readOuts[index]->setVisible(false);
}

void CBaseEditor::ShowControl(CViewContainer* container, int index)
{
    if (!container || !IsParameter(index))
        return;
    for (CView* view : {static_cast<CView*>(controls[index]), static_cast<CView*>(readOuts[index])})
    {
        if (!view)
            continue;
        view->setVisible(true);
        // Added again, so it is drawn above its siblings.
        if (container->removeView(view, false))
            container->addView(view);
    }
}

void CBaseEditor::UpdateControl(int index)
{
    if (!IsParameter(index))
        return;
    // Marks the views for redraw without changing their values.
    if (controls[index])
        controls[index]->setDirty();
    if (readOuts[index])
        readOuts[index]->setDirty();
}

CMenuItem* CBaseEditor::ShowPopupMenu(CViewContainer* container, CControl* control, COptionMenu* menu, long& tag,
                                      long& index)
{
    if (!control || !menu)
        return nullptr;
    // Both outputs are -1 unless an entry was chosen.
    tag = -1;
    index = -1;
    if (!container)
        container = frame;
    CFrame* menuFrame = container ? container->getFrame() : nullptr;
    if (!menuFrame)
        return nullptr;
    CPoint where;
    menuFrame->getCurrentMouseLocation(where);
    // The menu opens at the mouse, as a 1-pixel area in the control's coordinates.
    control->frameToLocal(where);
    CRect at(where.h, where.v, where.h + 1, where.v + 1);
    menu->setViewSize(at, false);
    menu->setMouseableArea(at);
    if (!container->addView(menu))
        return nullptr;
    // Taking focus runs the popup. The menu is then removed without being released, so the caller
    // still holds it.
    menu->takeFocus();
    container->removeView(menu, false);

    long position = -1;
    // The chosen entry may be in a submenu; its tag and index come from the menu that actually
    // holds it.
    COptionMenu* owner = menu->getLastItemMenu(position);
    if (!owner)
        return nullptr;
    tag = owner->getTag();
    index = owner->getCurrentIndex(false);
    return owner->getCurrent();
}

void CBaseEditor::EnableMouseWheel(bool on)
{
    // Only controls that are knobs have a wheel to switch; empty slots are skipped.
    for (CControl* control : controls)
        if (control && control->isTypeOf("CKnob"))
            static_cast<CKnob*>(control)->enableMouseWheel(on);
}

void CBaseEditor::SetMouseWheelInvertMode(bool mode)
{
    if (frame)
        frame->setWheelInvertMode(mode);
}

void CBaseEditor::SetLinearKnobMode(bool linear)
{
    // Goes through setKnobMode, so the mode is only stored in knobMode.
    setKnobMode(linear ? kLinearMode : kCircularMode);
}
