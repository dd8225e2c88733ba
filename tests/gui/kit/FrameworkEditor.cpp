/*
 * Builds a small test effect whose editor is assembled from the framework's factory helpers and
 * controls. The effect constructor describes eleven parameters with their curves, ranges and text
 * formatters, then installs a CFrameworkEditor. open creates every view into frame and a nested
 * panel, drops its local bitmap references with forget, and ends with UpdateAllControls. close
 * nulls the cached view pointers before the base close. idle copies the effect's atomic levels
 * into the meters on each tick, and FrameworkPluginMain builds the wrapper and effect for a host.
 */
#include "FrameworkEditor.h"

#include "PlexSDK/Decorators.h"
#include "TestArt.h"

using namespace VSTGUI;

namespace guitest {

namespace {

// Maps the stepped Slope value to one of five labels through Decorators::ListText. The list order
// must match the 0..4 range given to kFwSlope in the constructor.
std::string SlopeText(CBaseEffect*, float value)
{
    static const char* const texts[] = {"Off", "6 dB", "12 dB", "24 dB", "48 dB"};
    return Decorators::ListText(texts, value);
}

const CColor kLegend = {200, 200, 200, 255};

// Adds a transparent grey label to container and returns it. container may be frame or a nested
// view such as inner, so area is in that container's own coordinates.
CTextLabel* Caption(CViewContainer* container, const CRect& area, const char* text, CFontDesc* font)
{
    CTextLabel* label = new CTextLabel(area, text);
    label->setFont(font);
    label->setFontColor(MakeCColor(150, 152, 156));
    label->setTransparency(true);
    container->addView(label);
    return label;
}

}  // namespace

CFrameworkEffect::CFrameworkEffect(CVstWrapper* wrapper) : CBaseEffect(wrapper)
{
    // Levels start at zero so idle shows silent meters until something stores a level.
    for (auto& level : levels)
        level.store(0.f, std::memory_order_relaxed);
    using namespace Decorators;
    // The first two numbers after the name match the header's ranges as minimum and maximum, and
    // the third lies inside that range. For example, Gain runs -20..10 with 0, and Release runs
    // 5..500 with 50 on a log curve. The trailing 50, 1 are the same for every parameter.
    SetParameterInfo(kFwPower, kCurveStepped, "Power", 0, 1, 1, _onOff2str, 50, 1);
    SetParameterInfo(kFwGain, kCurveLinear, "Gain", -20, 10, 0, _dB2str, 50, 1);
    SetParameterInfo(kFwRatio, kCurveLog, "Ratio", 1, 20, 4, _ratio2str, 50, 1);
    SetParameterInfo(kFwRelease, kCurveLog, "Release", 5, 500, 50, _ms2str, 50, 1);
    // Mode, Steps, Position and Character pass nullptr instead of a text formatter.
    SetParameterInfo(kFwMode, kCurveStepped, "Mode", 0, 5, 2, nullptr, 50, 1);
    SetParameterInfo(kFwSlope, kCurveStepped, "Slope", 0, 4, 3, SlopeText, 50, 1);
    SetParameterInfo(kFwSteps, kCurveStepped, "Steps", 0, 3, 2, nullptr, 50, 1);
    SetParameterInfo(kFwMix, kCurveLinear, "Mix", 0, 100, 100, _percent2str, 50, 1);
    SetParameterInfo(kFwWidth, kCurveLinear, "Width", 0, 100, 50, _percent2str, 50, 1);
    SetParameterInfo(kFwPosition, kCurveStepped, "Position", 0, 2, 1, nullptr, 50, 1);
    SetParameterInfo(kFwCharacter, kCurveStepped, "Character", 0, 2, 0, nullptr, 50, 1);
    // The editor is created only after every parameter is described. Editor() recovers it with a
    // static_cast, which holds because this constructor is what installs a CFrameworkEditor.
    SetEditor(new CFrameworkEditor(this));
}

CFrameworkEditor* CFrameworkEffect::Editor() const
{
    return static_cast<CFrameworkEditor*>(GetEditor());
}

// The font is created here rather than in open, so it survives open/close cycles. The destructor's
// forget releases it.
CFrameworkEditor::CFrameworkEditor(CBaseEffect* effect) : CBaseEditor(effect), font(new CFontDesc("Arial", 10, 0))
{
    LoadBackground("fw_background.png", false);
}

CFrameworkEditor::~CFrameworkEditor()
{
    font->forget();
}

bool CFrameworkEditor::open(void* parentWindow)
{
    // Stops early when the base open fails or leaves no frame, so nothing below runs without a
    // frame to add views to.
    if (!CBaseEditor::open(parentWindow) || !frame)
        return false;
    CBitmap* knobStrip = new CBitmap("test_knob.png");
    CBitmap* onOff = new CBitmap("test_onoff.png");
    CBitmap* hswitch = new CBitmap("test_hswitch.png");
    CBitmap* vswitch = new CBitmap("test_vswitch.png");
    CBitmap* handleV = new CBitmap("test_handle_v.png");
    CBitmap* handleH = new CBitmap("test_handle_h.png");
    CBitmap* ledOn = new CBitmap("test_vu_v_on.png");
    CBitmap* ledOff = new CBitmap("test_vu_v_off.png");
    CBitmap* peakStrip = new CBitmap("fw_peak.png");
    CBitmap* lampStrip = new CBitmap("test_lamp.png");
    CBitmap* menuArt = new CBitmap("fw_menu_button.png");

    power = AddOnOffButton(frame, 10, 5, kFwPower, onOff, COnOffButton::kPreListenerUpdate);
    CTextLabel* title = new CTextLabel(CRect(60, 5, 320, 25), "Editor framework test");
    title->setFont(kNormalFontBig);
    title->setFontColor(kLegend);
    title->setHoriAlign(kLeftText);
    title->setTransparency(true);
    frame->addView(title);
    // The button gets its submenu from CSettingsMenu::Create, and the local reference is forgotten
    // right after addEntry. valueChanged routes this button's tag to CSettingsMenu::Callback.
    settings = new CBaseMenuButton(CRect(440, 5, 470, 25), this, TAG_SETTINGS_MENU, menuArt, kMultipleCheckStyle);
    COptionMenu* options = CSettingsMenu::Create(this);
    settings->addEntry(options, "Options");
    options->forget();
    frame->addView(settings);

    // Each entry pairs a left x with a parameter index and the member that receives the new knob.
    // One loop then builds caption, read-out and knob for Gain at 20, Ratio at 95 and Mode at 170.
    struct CKnobPlace
    {
        int x;
        int index;
        CBaseAnimKnob** knob;
    };
    for (const CKnobPlace& k : {CKnobPlace{20, kFwGain, &gain}, CKnobPlace{95, kFwRatio, &ratio},
                                CKnobPlace{170, kFwMode, &mode}})
    {
        // The caption spans x-10 to x+58, for example 10..78 for Gain. It sits above the knob at y
        // 54 and the read-out at y 106..122.
        char name[256] = {};
        baseEffect->GetParameterName(k.index, name);
        Caption(frame, CRect(k.x - 10, 38, k.x + 58, 50), name, font);
        CBaseReadOut* readOut = new CBaseReadOut(CRect(k.x - 10, 106, k.x + 58, 122), font, kLegend);
        *k.knob = AddKnob(frame, k.x, 54, k.index, kKnobFrames, knobStrip, readOut);
    }
    // A knob two containers deep: its edit box must still land on it.
    panel = new CViewContainer(CRect(245, 36, 345, 146), frame);
    panel->setBackgroundColor(MakeCColor(36, 38, 42));
    // inner's rect is relative to panel, so in frame coordinates it covers 255..335 by 46..136.
    // The Release caption and knob below use inner's coordinates.
    CViewContainer* inner = new CViewContainer(CRect(10, 10, 90, 100), frame);
    inner->setBackgroundColor(MakeCColor(44, 46, 51));
    panel->addView(inner);
    frame->addView(panel);
    Caption(inner, CRect(0, 2, 80, 14), "Release", font);
    release = AddKnob(inner, 16, 18, kFwRelease, kKnobFrames, knobStrip,
                      new CBaseReadOut(CRect(0, 70, 80, 86), font, kLegend));

    for (int channel = 0; channel < 2; ++channel)
    {
        // Channel 0 sits at x 368 and channel 1 at 384. Each peak strip lies 32 to the right (400
        // and 416), so all four meters fall inside the well that fw_background.png draws at
        // 366..430.
        const CCoord x = 368 + 16 * channel;
        leds[channel] = new CDecibelMeter(CRect(x, 40, x + 12, 140), ledOn, ledOff, 100, 0.f, -48.f, false, kVertical);
        leds[channel]->setDecreaseStepValue(0.08f);
        peaks[channel] = new CMultiDecibelMeter(CRect(x + 32, 40, x + 42, 140), this, TAG_PEAK_METER + channel,
                                                kPeakFrames, 100, peakStrip, CPoint(0, 0), 0.f, -48.f, false);
    }
    // Tag -1, with 5 frames of 24 pixels, matching the strip that Lamp writes to test_lamp.png.
    lamp = new CBaseVuMeter(CRect(442, 116, 466, 140), this, -1, 5, 24, lampStrip);

    Caption(frame, CRect(20, 162, 110, 174), "Slope", font);
    CRect slopeArea(20, 178, 110, 196);
    // Slope gets the editor's own slopeDelegate member. Steps passes nullptr, which the header
    // describes as the default popup.
    slope = AddListControl(frame, slopeArea, kFwSlope, true, font, kLegend, &slopeDelegate);
    Caption(frame, CRect(125, 162, 215, 174), "Steps", font);
    CRect stepsArea(125, 178, 215, 196);
    steps = AddListControl(frame, stepsArea, kFwSteps, false, font, kLegend, nullptr);
    CRect mixArea(250, 170, 350, 190);
    mix = AddHorizontalSlider(frame, mixArea, kFwMix, handleH);
    position = AddHorizontalSelector(frame, 250, 210, kFwPosition, 3, hswitch);
    CRect widthArea(370, 160, 390, 260);
    width = AddVerticalSlider(frame, widthArea, kFwWidth, handleV);
    character = AddVerticalSelector(frame, 420, 180, kFwCharacter, 3, vswitch);

    // Both rows run 25 to 9 pixels above the bottom, that is y 295..311 in the 320-high frame.
    // This keeps them inside the dark band the background draws from y 286.
    CRect statusArea(14, kFrameworkHeight - 25, 306, kFrameworkHeight - 9);
    CreateStatusBar(statusArea, font, kLegend, 1500);
    CRect versionArea(330, kFrameworkHeight - 25, 470, kFrameworkHeight - 9);
    AddVersionText(frame, versionArea, font, MakeCColor(120, 122, 126), "");

    for (int channel = 0; channel < 2; ++channel)
    {
        frame->addView(leds[channel]);
        frame->addView(peaks[channel]);
    }
    frame->addView(lamp);
    // The same eleven bitmaps created at the top of open each get one forget here, after every
    // view that uses them exists.
    for (CBitmap* b : {knobStrip, onOff, hswitch, vswitch, handleV, handleH, ledOn, ledOff, peakStrip, lampStrip,
                       menuArt})
        b->forget();
    // Called only after every control has been created; SetLinearKnobMode follows it.
    UpdateAllControls();
    SetLinearKnobMode(true);
    return true;
}

void CFrameworkEditor::close()
{
    // Cleared before the base close, so the header's rule that these are null while closed holds
    // by the time the base runs.
    power = nullptr;
    gain = ratio = release = mode = nullptr;
    slope = steps = nullptr;
    mix = nullptr;
    width = nullptr;
    position = nullptr;
    character = nullptr;
    leds[0] = leds[1] = nullptr;
    peaks[0] = peaks[1] = nullptr;
    lamp = nullptr;
    settings = nullptr;
    panel = nullptr;
    CBaseEditor::close();
}

void CFrameworkEditor::idle()
{
    // Meters are touched only while the editor is open with a frame. Each level is read relaxed,
    // as a lone float with nothing published alongside it.
    if (editorOpen && frame)
    {
        auto* effect = static_cast<CFrameworkEffect*>(baseEffect);
        for (int channel = 0; channel < 2; ++channel)
        {
            const float level = effect->levels[channel].load(std::memory_order_relaxed);
            leds[channel]->setValue(level);
            peaks[channel]->setValue(level);
        }
        // The lamp lights only when the left level exceeds 1.0: 1.2 gives 1, and exactly 1.0 gives
        // 0. The right channel never affects it.
        lamp->setValue(effect->levels[0].load(std::memory_order_relaxed) > 1.f ? 1.f : 0.f);
    }
    CBaseEditor::idle();
}

void CFrameworkEditor::valueChanged(CControl* control)
{
    // The settings button is dispatched by its tag, passing the chosen entry index, before the
    // base handler also sees the change.
    if (control && control->getTag() == TAG_SETTINGS_MENU)
        CSettingsMenu::Callback(static_cast<COptionMenu*>(control)->getCurrent(), this);
    CBaseEditor::valueChanged(control);
}

AEffect* FrameworkPluginMain(audioMasterCallback audioMaster)
{
    // The product the test program plays sets N; it must hold the table.
    if (CurrentProduct().numParameters < kNumFwParameters)
        return nullptr;
    // The wrapper is created first because the effect's constructor takes it. getAeffect gives the
    // handle that FrameworkEffectOf later unwraps back to this effect.
    auto* wrapper = new CVstWrapper(audioMaster);
    wrapper->SetBaseEffect(new CFrameworkEffect(wrapper));
    return wrapper->getAeffect();
}

}  // namespace guitest
