/*
 * Implements a plain VST 2 test effect and a VSTGUI editor built directly from library controls.
 * The effect passes audio through, keeps each block's peak in an atomic meter, and stores
 * parameter values in atomics. setParameter also forwards to the editor, which only records the
 * value and sets a bit in pendingMask. idle, on the GUI side, takes that mask, pushes pending
 * values into the matching controls and refreshes the meters and lamp. valueChanged logs every
 * control change in changes and sends parameter controls back to the host as automation.
 */
#include "TestEditor.h"

#include <cmath>
#include <cstdio>

#include "TestArt.h"

using namespace VSTGUI;

namespace guitest {

namespace {

// Turns 0..1 into a whole percent, so 0.456 gives "46 %". The text buffer must hold at least 256
// bytes.
void PercentText(float value, char* text)
{
    std::snprintf(text, 256, "%d %%", (int)std::lround(value * 100.f));
}

}  // namespace

// The editor registers itself with the effect through the AEffGUIEditor constructor, which is why
// the result of new is not kept here.
CTestGuiEffect::CTestGuiEffect(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, 1, kNumTestParameters)
{
    for (auto& value : values)
        value.store(0.f, std::memory_order_relaxed);
    setUniqueID(VstFourCC('V', 'x', 'G', 't'));
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing();
    new CTestEditor(this);
}

void CTestGuiEffect::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // The peak is the largest absolute sample over both channels and the whole block: samples 0.2
    // and -0.7 give 0.7. Only the latest block's peak is kept.
    float peak = 0.f;
    for (int channel = 0; channel < 2; ++channel)
        for (VstInt32 i = 0; i < sampleFrames; ++i)
        {
            outputs[channel][i] = inputs[channel][i];
            peak = std::fmax(peak, std::fabs(inputs[channel][i]));
        }
    meter.store(peak, std::memory_order_relaxed);
}

void CTestGuiEffect::setParameter(VstInt32 index, float value)
{
    // Out-of-range indices are ignored, so values and the editor's arrays are never indexed past
    // kNumTestParameters.
    if (index < 0 || index >= kNumTestParameters)
        return;
    values[index].store(value, std::memory_order_relaxed);
    if (CTestEditor* e = testEditor())
        e->setParameter(index, value);
}

float CTestGuiEffect::getParameter(VstInt32 index)
{
    if (index < 0 || index >= kNumTestParameters)
        return 0.f;
    return values[index].load(std::memory_order_relaxed);
}

CTestEditor* CTestGuiEffect::testEditor() const
{
    return static_cast<CTestEditor*>(editor);
}

CTestEditor::CTestEditor(AudioEffect* effect) : AEffGUIEditor(effect)
{
    for (auto& value : pendingValues)
        value.store(0.f, std::memory_order_relaxed);
    // rect gives the 480 × 300 size the host asks the editor for.
    rect.left = 0;
    rect.top = 0;
    rect.right = kEditorWidth;
    rect.bottom = kEditorHeight;
}

bool CTestEditor::open(void* parentWindow)
{
    AEffGUIEditor::open(parentWindow);
    CBitmap* background = new CBitmap("test_background.png");
    frame = new CFrame(CRect(0, 0, kEditorWidth, kEditorHeight), parentWindow, this);
    frame->setBackground(background);
    background->forget();

    CBitmap* knobStrip = new CBitmap("test_knob.png");
    CBitmap* plain = new CBitmap("test_knob_plain.png");
    CBitmap* onOffArt = new CBitmap("test_onoff.png");
    CBitmap* kickArt = new CBitmap("test_kick.png");
    CBitmap* vswitchArt = new CBitmap("test_vswitch.png");
    CBitmap* hswitchArt = new CBitmap("test_hswitch.png");
    CBitmap* sliderV = new CBitmap("test_slider_v.png");
    CBitmap* sliderH = new CBitmap("test_slider_h.png");
    CBitmap* handleV = new CBitmap("test_handle_v.png");
    CBitmap* handleH = new CBitmap("test_handle_h.png");
    CBitmap* vuOn = new CBitmap("test_vu_v_on.png");
    CBitmap* vuOff = new CBitmap("test_vu_v_off.png");
    CBitmap* vuHOn = new CBitmap("test_vu_h_on.png");
    CBitmap* vuHOff = new CBitmap("test_vu_h_off.png");
    CBitmap* lampArt = new CBitmap("test_lamp.png");
    CBitmap* pressed = new CBitmap("test_menu_pressed.png");

    const CColor legend = {200, 200, 200, 255};
    title = new CTextLabel(CRect(10, 6, 300, 26), "GUI library test editor");
    title->setFont(kNormalFontBig);
    title->setFontColor(legend);
    title->setHoriAlign(kLeftText);
    title->setTransparency(true);
    frame->addView(title);

    // kKnobFrames frames, each kKnobSize high, matching the strip KnobStrip writes to
    // test_knob.png.
    knob = new CAnimKnob(CRect(20, 40, 20 + kKnobSize, 40 + kKnobSize), this, kParamKnob, kKnobFrames, kKnobSize,
                         knobStrip);
    frame->addView(knob);
    // The display is not linked to the knob by its tag alone. idle and valueChanged copy the
    // knob's value into it explicitly.
    display = new CParamDisplay(CRect(14, 92, 74, 108));
    display->setTag(kParamKnob);
    display->setStringConvert(PercentText);
    display->setFont(kNormalFontSmall);
    display->setFontColor(legend);
    display->setBackColor(MakeCColor(20, 21, 23));
    display->setFrameColor(MakeCColor(70, 72, 76));
    frame->addView(display);

    plainKnob = new CKnob(CRect(90, 40, 90 + kKnobSize, 40 + kKnobSize), this, kParamPlainKnob, plain, nullptr);
    plainKnob->setColorHandle(MakeCColor(240, 230, 200));
    plainKnob->setColorShadowHandle(MakeCColor(20, 20, 20));
    plainKnob->setInsetValue(6);
    plainKnob->setTransparency(true);
    frame->addView(plainKnob);

    onOff = new COnOffButton(CRect(160, 44, 200, 64), this, kParamOnOff, onOffArt);
    frame->addView(onOff);
    kick = new CKickButton(CRect(160, 76, 200, 96), this, kTagKick, kickArt);
    frame->addView(kick);
    // Three sub-bitmaps of 60 rows, matching test_vswitch.png's three 20×60 frames.
    verticalSwitch = new CVerticalSwitch(CRect(220, 40, 240, 100), this, kParamVSwitch, 3, 60, 3, vswitchArt);
    frame->addView(verticalSwitch);
    horizontalSwitch = new CHorizontalSwitch(CRect(252, 40, 312, 60), this, kParamHSwitch, 3, 20, 3, hswitchArt);
    frame->addView(horizontalSwitch);
    // The handle travels from 36 to 124, the slider's top to its bottom minus the 12-pixel handle.
    verticalSlider = new CVerticalSlider(CRect(330, 36, 350, 136), this, kParamVSlider, 36, 136 - 12, handleV,
                                         sliderV);
    frame->addView(verticalSlider);
    horizontalSlider = new CHorizontalSlider(CRect(362, 40, 462, 60), this, kParamHSlider, 362, 462 - 12, handleH,
                                             sliderH);
    frame->addView(horizontalSlider);
    lamp = new CMovieBitmap(CRect(400, 80, 424, 104), this, -1, 5, 24, lampArt);
    frame->addView(lamp);
    verticalMeter = new CVuMeter(CRect(440, 70, 452, 170), vuOn, vuOff, 10);
    frame->addView(verticalMeter);

    textEdit = new CTextEdit(CRect(20, 130, 150, 150), this, kTagTextEdit, "Edit me");
    textEdit->setFont(kNormalFont);
    textEdit->setFontColor(legend);
    textEdit->setBackColor(MakeCColor(12, 13, 14));
    textEdit->setFrameColor(MakeCColor(90, 94, 100));
    textEdit->setHoriAlign(kLeftText);
    frame->addView(textEdit);

    // valueChanged's COptionMenu check keeps this menu's changes from being automated to the host.
    menu = new COptionMenu(CRect(170, 130, 300, 150), this, kParamMenu, nullptr, pressed, kCheckStyle);
    menu->addEntry("Sine");
    menu->addEntry("Square");
    menu->addEntry("-");
    menu->addEntry("Saw");
    // The submenu has no listener. Its local reference is dropped right after it is added to menu.
    COptionMenu* more = new COptionMenu(CRect(0, 0, 0, 0), nullptr, -1);
    more->addEntry("Noise");
    more->addEntry("Pulse");
    menu->addEntry(more, "More");
    more->forget();
    menu->setFontColor(legend);
    menu->setBackColor(MakeCColor(30, 32, 35));
    menu->setFrameColor(MakeCColor(90, 94, 100));
    menu->setValue(0);
    frame->addView(menu);

    CTextLabel* label = new CTextLabel(CRect(20, 180, 220, 200), "Shadowed label", nullptr, kShadowText);
    label->setFont(kNormalFont);
    label->setFontColor(legend);
    label->setShadowColor(MakeCColor(0, 0, 0));
    label->setTransparency(true);
    label->setHoriAlign(kLeftText);
    frame->addView(label);

    horizontalMeter = new CVuMeter(CRect(20, 210, 220, 222), vuHOn, vuHOff, 10, kHorizontal);
    frame->addView(horizontalMeter);

    // A nested container: a knob and its read-out inside a panel of their own.
    panel = new CViewContainer(CRect(250, 180, 470, 238), frame);
    panel->setBackgroundColor(MakeCColor(36, 38, 42));
    smallKnob = new CAnimKnob(CRect(10, 5, 58, 53), this, kParamSmallKnob, kKnobFrames, kKnobSize, knobStrip);
    panel->addView(smallKnob);
    CTextLabel* panelLabel = new CTextLabel(CRect(66, 5, 210, 53), "Nested container");
    panelLabel->setFont(kNormalFontSmall);
    panelLabel->setFontColor(legend);
    panelLabel->setTransparency(true);
    panel->addView(panelLabel);
    frame->addView(panel);

    for (CBitmap* bitmap : {knobStrip, plain, onOffArt, kickArt, vswitchArt, hswitchArt, sliderV, sliderH, handleV,
                            handleH, vuOn, vuOff, vuHOn, vuHOff, lampArt, pressed})
        bitmap->forget();

    // Controls start from the effect's stored values, and indices with no control from controlFor
    // are skipped. The display then follows the knob.
    for (int i = 0; i < kNumTestParameters; ++i)
        if (CControl* control = controlFor(i))
            control->setValue(effect->getParameter(i));
    display->setValue(knob->getValue());
    return true;
}

void CTestEditor::close()
{
    // Deleting the frame takes its views with it. Every cached pointer is therefore nulled so idle
    // and controlFor cannot reach freed views.
    delete frame;
    frame = nullptr;
    knob = nullptr;
    plainKnob = nullptr;
    onOff = nullptr;
    kick = nullptr;
    verticalSwitch = nullptr;
    horizontalSwitch = nullptr;
    verticalSlider = nullptr;
    horizontalSlider = nullptr;
    verticalMeter = nullptr;
    horizontalMeter = nullptr;
    lamp = nullptr;
    display = nullptr;
    title = nullptr;
    textEdit = nullptr;
    menu = nullptr;
    panel = nullptr;
    smallKnob = nullptr;
    AEffGUIEditor::close();
}

// Only these eight parameters have a control; any other index, including kParamMenu, returns
// nullptr.
CControl* CTestEditor::controlFor(int index) const
{
    switch (index)
    {
    case kParamKnob:
        return knob;
    case kParamPlainKnob:
        return plainKnob;
    case kParamOnOff:
        return onOff;
    case kParamVSwitch:
        return verticalSwitch;
    case kParamHSwitch:
        return horizontalSwitch;
    case kParamVSlider:
        return verticalSlider;
    case kParamHSlider:
        return horizontalSlider;
    case kParamSmallKnob:
        return smallKnob;
    default:
        return nullptr;
    }
}

void CTestEditor::setParameter(VstInt32 index, float value)
{
    if (index < 0 || index >= kNumTestParameters)
        return;
    pendingValues[index].store(value, std::memory_order_relaxed);
    // The value is stored before the bit is set with release order, so idle's acquire exchange
    // sees the value for every bit it takes. A second call before idle just overwrites the value.
    // There is one mask bit per parameter, so kNumTestParameters must stay below the width of
    // unsigned.
    pendingMask.fetch_or(1u << index, std::memory_order_release);
}

void CTestEditor::idle()
{
    if (frame)
    {
        // exchange(0) takes and clears all pending bits at once. A setParameter landing after it
        // is picked up on the next idle.
        const unsigned mask = pendingMask.exchange(0, std::memory_order_acquire);
        for (int i = 0; i < kNumTestParameters; ++i)
            if (mask & (1u << i))
                if (CControl* control = controlFor(i))
                {
                    control->setValue(pendingValues[i].load(std::memory_order_relaxed));
                    if (i == kParamKnob)
                        display->setValue(control->getValue());
                }
        const float level = static_cast<CTestGuiEffect*>(effect)->meter.load(std::memory_order_relaxed);
        verticalMeter->setValue(level);
        horizontalMeter->setValue(level);
        // The lamp follows the on/off button's value, not a parameter.
        lamp->setValue(onOff->getValue() != 0.f ? 1.f : 0.f);
    }
    AEffGUIEditor::idle();
}

void CTestEditor::valueChanged(CControl* control)
{
    if (!control)
        return;
    const long tag = control->getTag();
    // Every change is logged, including tag -1 and non-parameter tags, before any filtering.
    changes.emplace_back(tag, control->getValue());
    // Only tags in the parameter range that are not option menus are sent to the host as
    // automation.
    if (tag >= 0 && tag < kNumTestParameters && !control->isTypeOf("COptionMenu"))
        effect->setParameterAutomated((VstInt32)tag, control->getValue());
    if (tag == kParamKnob && display)
        display->setValue(control->getValue());
}

AEffect* TestGuiPluginMain(audioMasterCallback audioMaster)
{
    // The editor is created inside the effect's constructor, so the returned handle already has
    // its editor.
    CTestGuiEffect* effect = new CTestGuiEffect(audioMaster);
    return effect->getAeffect();
}

}  // namespace guitest
