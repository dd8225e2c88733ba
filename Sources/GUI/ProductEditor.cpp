/*
 * Builds a product's editor from its layout table and feeds it from the processing module while it
 * is open. open makes one view per layout row and places the meters last. It then sets the
 * controls, the analysis display and the mouse preferences from the effect and the plugin. close
 * clears every pointer the editor keeps into the frame before the base closes. Each idle decays
 * the module's meters, copies them into the fixed meter places, updates the peak hover text and
 * refreshes the shown analysis view. The shown view is one of up to DISPLAY_MODES views the editor
 * keeps, swapped in or out when the display type, the power or a display switch changes.
 */
#include "ProductEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "PlexSDK/BaseControls.h"
#include "PlexSDK/TopBar/TopBar.h"
#include "PlexSDK/utilities/FileUtils.h"
#include "Sources/GUI/View/DynamicsView.h"
#include "Sources/GUI/View/EqView.h"
#include "Sources/GUI/View/GoniometerView.h"
#include "Sources/GUI/View/OctaveBandView.h"
#include "Sources/GUI/View/SpectrumView.h"
#include "Sources/Plugin.h"
#include "Sources/Preferences.h"
#include "Sources/Processing/ProcessingModule.h"
#include "TesselDSP/Core/Util.h"

using namespace VSTGUI;

const CColor EDITOR_TEXT_COLOUR = {200, 200, 200, 255};
const char* const HOME_PAGE = "https://www.tesselforge.example/";

namespace {

// Below this linear peak (about -48 dB) a channel counts as silent and its holds are cleared.
constexpr float SILENT_PEAK = 0.004f;
// Hold values at or below this floor print as dashes in the hover text.
constexpr float METER_FLOOR_DB = -48.f;

float HoldDb(float value)
{
    // Every dB figure in the hover text goes through here, so all of them share the same floor.
    return TesselDSP::LevelDb(value, METER_FLOOR_DB);
}

// Puts item into the first empty one of count slots; false when all are taken.
template <class T>
bool TakeFreeSlot(T** slots, int count, T* item)
{
    // Fills the lowest empty slot. When the array is full, the item is left unplaced and the
    // caller decides its fate.
    for (int place = 0; place < count; ++place)
        if (!slots[place])
        {
            slots[place] = item;
            return true;
        }
    return false;
}

}  // namespace

std::string PeakHoverText(float peak, float rms)
{
    const float peakDb = HoldDb(peak), rmsDb = HoldDb(rms);
    // Dashes appear only when both values are at the floor; otherwise both are printed to two
    // decimals.
    if (peakDb <= METER_FLOOR_DB && rmsDb <= METER_FLOOR_DB)
        return "PEAK : --- | RMS : ---";
    char text[64];
    std::snprintf(text, sizeof(text), "PEAK : %.2fdB | RMS : %.2fdB", peakDb, rmsDb);
    return text;
}

CProductEditor::CProductEditor(CBaseEffect* effect, const CProductEditorSetup& s)
    : CBaseEditor(effect),
      setup(s),
      smallFont(new CFontDesc("Arial", kEditorFontSmall, 0)),
      largeFont(new CFontDesc("Arial", kEditorFontLarge, 0))
{
    LoadBackground(EDITOR_BACKGROUND, false);
}

CProductEditor::~CProductEditor()
{
    // A frame still present means close has not run, so it runs here, before the fonts are
    // released.
    if (frame)
        close();
    // The two fonts made in the constructor live as long as the editor and are released only here,
    // not in close.
    smallFont->forget();
    largeFont->forget();
}

CPlugin* CProductEditor::GetPlugin() const
{
    // The result is null when the effect is not a CPlugin, which makes GetModule null and turns
    // off metering and analysis.
    return dynamic_cast<CPlugin*>(baseEffect);
}

CProcessingModule* CProductEditor::GetModule() const
{
    CPlugin* plugin = GetPlugin();
    // A negative moduleId means the product has no module.
    return plugin && setup.moduleId >= 0 ? plugin->GetModule(setup.moduleId) : nullptr;
}

CListMenuDelegate* CProductEditor::DelegateFor(EListDelegate kind)
{
    switch (kind)
    {
    case EListDelegate::kSlope:
        // The delegates are members, so their pointers stay valid for the editor's lifetime; any
        // other kind gives a list control with no delegate.
        return &slopeDelegate;
    case EListDelegate::kHpf:
        return &hpfDelegate;
    default:
        return nullptr;
    }
}

bool CProductEditor::open(void* parentWindow)
{
    // open fails when the base fails, when the base leaves no frame, or when setup has no layout.
    if (!CBaseEditor::open(parentWindow) || !frame || !setup.layout)
        return false;
    // A control change that wanted the status line while the editor was closed is past.
    inbox.TakeStatus();
    // Every product loads the whole set, placed or not.
    CBitmap* bitmaps[EDITOR_BITMAP_COUNT];
    for (int i = 0; i < EDITOR_BITMAP_COUNT; ++i)
        bitmaps[i] = new CBitmap(EDITOR_BITMAPS[i]);
    // A bitmap is found by its file name in EDITOR_BITMAPS. A null or unknown name gives nullptr,
    // and the row is then built without a bitmap.
    auto bitmapNamed = [&](const char* name) -> CBitmap* {
        for (int i = 0; name && i < EDITOR_BITMAP_COUNT; ++i)
            if (std::string(EDITOR_BITMAPS[i]) == name)
                return bitmaps[i];
        return nullptr;
    };

    std::vector<CView*> pending;
    for (int r = 0; r < setup.layout->rowCount; ++r)
        MakeRow(setup.layout->rows[r], bitmapNamed(setup.layout->rows[r].bitmap), pending);
    // The meters go in last, in table order: at each place the RMS meter over the level meter
    // and the peak meter over both.
    for (CView* meter : pending)
        frame->addView(meter);
    // The editor releases its own reference to each bitmap once all rows exist, whether the bitmap
    // was placed or not.
    for (CBitmap* bitmap : bitmaps)
        bitmap->forget();

    UpdateAllControls();
    UpdateDisplay();
    if (const CPlugin* plugin = GetPlugin())
    {
        EnableMouseWheel(plugin->GetPreferences()->GetMouseWheel());
        // Wheel inversion is always turned off, whatever the preferences hold.
        SetMouseWheelInvertMode(false);
        SetLinearKnobMode(plugin->GetPreferences()->GetLinearKnobMode());
    }
    return true;
}

void CProductEditor::MakeRow(const CEditorLayoutRow& row, CBitmap* bitmap, std::vector<CView*>& pending)
{
    // With a bitmap, the rect is resolved from the bitmap's size; without one, the row's own
    // corners are used.
    const CLayoutRect r = bitmap ? ResolveRect(row, (int)bitmap->getWidth(), (int)bitmap->getHeight())
                                 : CLayoutRect{row.left, row.top, row.right, row.bottom};
    CRect area(r.left, r.top, r.right, r.bottom);
    // There is at least one frame. A bitmap 600 high with 30 frames gives images 20 high.
    const long frames = row.frames > 0 ? row.frames : 1;
    const CCoord imageHeight = bitmap ? bitmap->getHeight() / frames : 0;
    const int tag = (int)row.tag;
    switch (row.kind)
    {
    case EControlKind::kKickButton:
        frame->addView(new CKickButton(area, this, row.tag, nullptr, CPoint(0, 0)));
        break;
    case EControlKind::kTopBar:
        topBar = new CTopBar(this, baseEffect, area, row.presetWidth, row.presetHeight, largeFont,
                             EDITOR_TEXT_COLOUR, false, smallFont, EDITOR_TEXT_COLOUR, row.userFolder,
                             row.presetsSubPath, row.extension, tag);
        topBar->AddPluginOptions(CSettingsMenu::Create(this));
        frame->addView(topBar);
        break;
    case EControlKind::kStatusLine:
        CreateStatusBar(area, smallFont, EDITOR_TEXT_COLOUR, row.messageTimeMs);
        if (statusBar && row.alignment != kNoAlignment)
            statusBar->setHoriAlign((CHoriTxtAlign)row.alignment);
        SetStatusText("", -1);
        break;
    case EControlKind::kKnob:
        AddKnob(frame, row.left, row.top, tag, row.frames, bitmap);
        break;
    case EControlKind::kOnOffButton:
        AddOnOffButton(frame, row.left, row.top, tag, bitmap, row.style);
        break;
    case EControlKind::kListControl:
        AddListControl(frame, area, tag, row.popupOnClick, smallFont, EDITOR_TEXT_COLOUR, DelegateFor(row.delegate));
        break;
    case EControlKind::kMovieBitmap:
    {
        CMovieBitmap* movie = new CMovieBitmap(area, this, row.tag, frames, imageHeight, bitmap, CPoint(0, 0));
        movie->setValue(0.f);
        frame->addView(movie);
        // Only the first MAX_MOVIES movie bitmaps are kept, and the first of them is the one
        // SetMeters drives as the VU meter. Any further one gets kTagNone.
        if (!TakeFreeSlot(movies, MAX_MOVIES, movie))
            movie->setTag(kTagNone);
        break;
    }
    case EControlKind::kDynamicsView:
    case EControlKind::kSpectrumView:
    case EControlKind::kOctaveBandView:
    case EControlKind::kEqView:
    case EControlKind::kGoniometerView:
    {
        CView* view = nullptr;
        if (row.kind == EControlKind::kDynamicsView)
            view = new CDynamicsView(area, frame);
        else if (row.kind == EControlKind::kSpectrumView)
            view = new CSpectrumView(area, frame);
        else if (row.kind == EControlKind::kOctaveBandView)
            view = new COctaveBandView(area, frame);
        else if (row.kind == EControlKind::kEqView)
            view = new CEqView(area, frame, row.autoRange, row.sampleRate);
        else
            view = new CGoniometerView(area, frame);
        // Analysis views are not added to the frame here; UpdateDisplay adds one at a time. Slots
        // fill in layout order, so display type n shows the n-th view row. A view that finds no
        // free slot is released.
        if (!TakeFreeSlot(views, DISPLAY_MODES, view))
            view->forget();
        break;
    }
    case EControlKind::kLevelMeter:
    case EControlKind::kRmsMeter:
    {
        CDecibelMeter** column = row.kind == EControlKind::kLevelMeter ? levelMeters : rmsMeters;
        // There is one LED per pixel of bitmap height, or a single LED without a bitmap.
        const long leds = bitmap ? (long)bitmap->getHeight() : 1;
        CDecibelMeter* meter = new CDecibelMeter(area, bitmap, nullptr, leds, row.maxDb, row.minDb, row.inverted,
                                                 row.style);
        if (row.decreaseStep > 0.f)
            meter->setDecreaseStepValue(row.decreaseStep);
        meter->setValue(0.f);
        // The n-th meter row of a kind takes place n: input left, input right, output left, output
        // right, as SetMeters reads them. A meter beyond the places is still shown but is never
        // set.
        TakeFreeSlot(column, kMeterPlaces, meter);
        pending.push_back(meter);
        break;
    }
    case EControlKind::kPeakMeter:
    {
        // The peak meter reports to the editor under row.tag. The hover and click handling below
        // treat tags from TAG_PEAK_METER upward as meters.
        CMultiDecibelMeter* meter = new CMultiDecibelMeter(area, this, row.tag, frames, imageHeight, bitmap,
                                                           CPoint(0, 0), row.maxDb, row.minDb, row.inverted);
        meter->setValue(0.f);
        TakeFreeSlot(peakMeters, kMeterPlaces, meter);
        pending.push_back(meter);
        break;
    }
    case EControlKind::kOverloadLamp:
    {
        CMovieBitmap* lamp = new CMovieBitmap(area, this, row.tag, frames, imageHeight, bitmap, CPoint(0, 0));
        lamp->setValue(0.f);
        TakeFreeSlot(lamps, kMeterPlaces, lamp);
        pending.push_back(lamp);
        break;
    }
    }
}

void CProductEditor::close()
{
    // Every pointer into the frame is cleared, so that idle, SetMeters and UpdateDisplay find
    // nothing to touch once the frame is gone.
    topBar = nullptr;
    shownView = nullptr;
    for (CMovieBitmap*& movie : movies)
        movie = nullptr;
    for (CView*& view : views)
    {
        // An attached view goes with the frame; the others are the editor's.
        if (view && !(frame && frame->isChild(view)))
            view->forget();
        view = nullptr;
    }
    for (int place = 0; place < kMeterPlaces; ++place)
    {
        levelMeters[place] = rmsMeters[place] = nullptr;
        peakMeters[place] = nullptr;
        lamps[place] = nullptr;
    }
    CBaseEditor::close();
}

void CProductEditor::idle()
{
    // When the editor is closed, only the base idle runs.
    if (!editorOpen)
    {
        CBaseEditor::idle();
        return;
    }
    if (CProcessingModule* module = GetModule())
    {
        // The hover text reads the peaks before MeterDecay lowers them by the elapsed time.
        if (hoveredMeter >= TAG_PEAK_METER)
            ShowHoveredMeter(module);
        module->MeterDecay(timing.GetElapsedMs());
        SetMeters(module);
    }
    idleDisplay();
    CBaseEditor::idle();
}

void CProductEditor::ShowHoveredMeter(CProcessingModule* m)
{
    const float present[kMeterHolds] = {m->GetInPeakL(),  m->GetInPeakR(),  m->GetInRmsL(),  m->GetInRmsR(),
                                        m->GetOutPeakL(), m->GetOutPeakR(), m->GetOutRmsL(), m->GetOutRmsR()};
    // holds keep the highest value seen since the last clear, in the order of present. first to
    // first + 3 are therefore peak L, peak R, RMS L and RMS R of one side.
    for (int i = 0; i < kMeterHolds; ++i)
        holds[i] = std::max(holds[i], present[i]);
    // A side whose two peaks both fall below SILENT_PEAK has all four of its holds cleared, so its
    // text returns to dashes after silence.
    if (present[kHoldInPeakL] < SILENT_PEAK && present[kHoldInPeakR] < SILENT_PEAK)
        for (int i = kHoldInPeakL; i <= kHoldInRmsR; ++i)
            holds[i] = 0.f;
    if (present[kHoldOutPeakL] < SILENT_PEAK && present[kHoldOutPeakR] < SILENT_PEAK)
        for (int i = kHoldOutPeakL; i <= kHoldOutRmsR; ++i)
            holds[i] = 0.f;
    // A hovered tag up to TAG_PEAK_METER + kMeterInRight shows the input holds; any higher tag
    // shows the output holds.
    const int first = hoveredMeter <= TAG_PEAK_METER + kMeterInRight ? kHoldInPeakL : kHoldOutPeakL;
    const float peak = std::max(holds[first], holds[first + 1]);
    const float rms = std::max(holds[first + 2], holds[first + 3]);
    // The text turns red when the held peak is above 0 dB; OnControlMouseMove sets the normal
    // colour back.
    if (statusBar)
        statusBar->setFontColor(HoldDb(peak) > 0.f ? kRedCColor : EDITOR_TEXT_COLOUR);
    // The text stays for the status bar's message time, or 0 when there is no status bar.
    SetStatusText(PeakHoverText(peak, rms), statusBar ? statusBar->GetMessageTime() : 0);
}

void CProductEditor::SetMeters(CProcessingModule* m)
{
    const float level[kMeterPlaces] = {m->GetInMeterL(), m->GetInMeterR(), m->GetOutMeterL(), m->GetOutMeterR()};
    const float rms[kMeterPlaces] = {m->GetInRmsL(), m->GetInRmsR(), m->GetOutRmsL(), m->GetOutRmsR()};
    const float peak[kMeterPlaces] = {m->GetInPeakL(), m->GetInPeakR(), m->GetOutPeakL(), m->GetOutPeakR()};
    const float overload[kMeterPlaces] = {m->GetInOverloadL(), m->GetInOverloadR(), m->GetOutOverloadL(),
                                          m->GetOutOverloadR()};
    for (int place = 0; place < kMeterPlaces; ++place)
    {
        // Empty places are skipped, so a layout may leave out any instrument.
        if (levelMeters[place])
            levelMeters[place]->setValue(level[place]);
        if (rmsMeters[place])
            rmsMeters[place]->setValue(rms[place]);
        if (peakMeters[place])
            peakMeters[place]->setValue(peak[place]);
        if (lamps[place])
            lamps[place]->setValue(overload[place]);
    }
    // A vuScale of 0 or less leaves the movie alone. A VU value of 0.4 with scale 2 sets 0.8.
    if (movies[0] && setup.vuScale > 0.f)
        movies[0]->setValue(m->GetVuMeter() * setup.vuScale);
}

bool CProductEditor::DisplayOn() const
{
    // Scaled values above 0.5 count as on. The effect power must be on, and so must at least one
    // display switch; negative switch indices are unused entries.
    if (!editorOpen || !baseEffect || baseEffect->GetParameterScaled(setup.effectPower, false, true) <= 0.5f)
        return false;
    for (int index : setup.displaySwitches)
        if (index >= 0 && baseEffect->GetParameterScaled(index, false, true) > 0.5f)
            return true;
    return false;
}

bool CProductEditor::IsDisplaySwitch(long tag) const
{
    // Power and the display switches are the parameters whose change can show or hide the display.
    if (tag == setup.effectPower)
        return true;
    for (int index : setup.displaySwitches)
        if (index >= 0 && tag == index)
            return true;
    return false;
}

void CProductEditor::UpdateDisplay()
{
    // Nothing is shown or swapped until every analysis view slot is filled.
    for (CView* view : views)
        if (!view)
            return;
    // Mode 0, from the display being off or a display type of 0, hides every view. Mode 2 shows
    // views[1].
    const int mode = DisplayOn() ? (int)baseEffect->GetParameterUnscaled(setup.displayType, false, true) : 0;
    // The outgoing view gets one last update before it is taken out.
    idleDisplay();
    // The false keeps the view alive in its slot for the next swap.
    if (shownView && frame)
        frame->removeView(shownView, false);
    shownView = nullptr;
    if (mode >= 1 && mode <= DISPLAY_MODES && frame)
    {
        shownView = views[mode - 1];
        frame->addView(shownView);
    }
}

void CProductEditor::idleDisplay()
{
    CProcessingModule* m = GetModule();
    CView* view = shownView;
    if (!m || !frame || !view)
        return;
    // The view is chosen by the framework's name check, and each kind gets the module data it
    // draws.
    if (view->isTypeOf("CDynamicsView"))
        static_cast<CDynamicsView*>(view)->Update(m, m->GetVuMeter(), m->GetSidechainMeter());
    else if (view->isTypeOf("CEqView"))
        static_cast<CEqView*>(view)->Update(m);
    else if (view->isTypeOf("CSpectrumView"))
        static_cast<CSpectrumView*>(view)->Update(m->GetAnalysisRing(), m->GetSampleRate());
    else if (view->isTypeOf("COctaveBandView"))
        static_cast<COctaveBandView*>(view)->Update(m->GetAnalysisRing(), m->GetSampleRate());
    else if (view->isTypeOf("CGoniometerView"))
        UpdateGoniometer(static_cast<CGoniometerView*>(view));
}

void CProductEditor::OnSetParameter(int index, float value)
{
    // Changes made while the editor is closed are ignored; UpdateAllControls and UpdateDisplay in
    // open catch up.
    if (!frame || !editorOpen)
        return;
    CBaseEditor::OnSetParameter(index, value);
    if (index == setup.displayType)
        UpdateDisplay();
}

void CProductEditor::LaunchPage(long tag, float value)
{
    // Only the press (value above 0.5) acts; the release does nothing.
    if (value <= 0.5f)
        return;
    // Any tag other than TAG_PRODUCT_LINK opens the home page. Link tags never reach the base
    // valueChanged.
    FileUtils::LaunchURL(tag == TAG_PRODUCT_LINK ? setup.productPage : HOME_PAGE);
}

void CProductEditor::valueChanged(CControl* control)
{
    if (!control)
        return;
    const long tag = control->getTag();
    const float value = control->getValue();
    switch (tag)
    {
    case TAG_SETTINGS_MENU:
        // Callback gets the item the menu now marks as current, before the base handles the
        // control.
        CSettingsMenu::Callback(static_cast<COptionMenu*>(control)->getCurrent(), this);
        CBaseEditor::valueChanged(control);
        break;
    case TAG_MODULE_OPTION_MENU:
        // The menu opens only on the press, and only when the product has a display type.
        if (value > 0.5f && setup.displayType >= 0)
        {
            const int current = (int)baseEffect->GetParameterUnscaled(setup.displayType, false, true);
            const int result = CModuleOptionMenu(setup.moduleId).Run(this, control, current);
            // -1 (dismissed) leaves the type alone. 0 turns the display off, and 1 to
            // DISPLAY_MODES pick a view; UpdateDisplay applies the choice just after.
            if (result >= 0 && result <= DISPLAY_MODES)
                baseEffect->SetParameterUnscaled(setup.displayType, (float)result);
            UpdateDisplay();
        }
        CBaseEditor::valueChanged(control);
        break;
    case TAG_PRODUCT_LINK:
    case TAG_HOME_LINK:
        LaunchPage(tag, value);
        break;
    default:
        CBaseEditor::valueChanged(control);
        if (IsDisplaySwitch(tag))
            UpdateDisplay();
        break;
    }
}

void CProductEditor::OnControlMouseMove(long tag)
{
    if (statusBar)
        statusBar->setFontColor(EDITOR_TEXT_COLOUR);
    // The first report from a meter while no meter is hovered claims the hover and bypasses the
    // base's hover text. Any other report clears the hover and goes to the base.
    if (tag >= TAG_PEAK_METER && hoveredMeter < 0)
    {
        hoveredMeter = tag;
        return;
    }
    hoveredMeter = -1;
    CBaseEditor::OnControlMouseMove(tag);
}

void CProductEditor::onMouseMoved(CFrame* f, const CPoint& where)
{
    // Any frame-level mouse move ends the meter hover; a later report from a meter claims it
    // again.
    hoveredMeter = -1;
    CBaseEditor::onMouseMoved(f, where);
}

void CProductEditor::OnControlMouseUp(long tag, bool flag)
{
    // Mouse-ups on non-meter controls go to the base.
    if (tag < TAG_PEAK_METER)
    {
        CBaseEditor::OnControlMouseUp(tag, flag);
        return;
    }
    // With flag set, a meter click resets the module's meters and every hover hold; without it,
    // nothing happens.
    if (!flag)
        return;
    if (CProcessingModule* module = GetModule())
        module->ResetMeters();
    for (float& hold : holds)
        hold = 0.f;
}
