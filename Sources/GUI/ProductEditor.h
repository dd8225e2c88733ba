// The editor every product shows, built from the product's layout table: the two web-page
// buttons, the top bar, the status line, the parameter controls, the VU strip or needles, the
// sixteen-meter column with its peak hover, and the analysis display with its menu. A product
// gives its table and a few constants; a product whose editor does more overrides the hooks.
// GUI thread only: other threads reach it through the base's recording.
#pragma once

#include <string>
#include <vector>

#include "EditorLayout.h"
#include "ModuleMenus.h"
#include "PlexSDK/BaseEditor.h"
#include "PlexSDK/utilities/Timing.h"

class CTopBar;
class CPlugin;
class CProcessingModule;
class CDecibelMeter;
class CMultiDecibelMeter;
class CGoniometerView;

// Where the sixteen meters stand, in the layout's order.
enum EMeterPlace
{
    kMeterInLeft,
    kMeterInRight,
    kMeterOutLeft,
    kMeterOutRight,
    kMeterPlaces
};

// The peak and RMS holds a hovered peak meter shows.
enum EMeterHold
{
    kHoldInPeakL,
    kHoldInPeakR,
    kHoldInRmsL,
    kHoldInRmsR,
    kHoldOutPeakL,
    kHoldOutPeakR,
    kHoldOutRmsL,
    kHoldOutRmsR,
    kMeterHolds
};

constexpr int MAX_DISPLAY_SWITCHES = 2;
constexpr int MAX_MOVIES = 2;
constexpr int DISPLAY_MODES = 3;  // the menu's views, modes 1 to 3

struct CProductEditorSetup
{
    const CEditorLayout* layout;
    int moduleId;       // the module metered and shown; -1 for none
    int effectPower;    // the effect's Power
    // The display shows a view while the effect's Power and any of these are on (-1: unused).
    int displaySwitches[MAX_DISPLAY_SWITCHES];
    int displayType;    // "Display Type"; -1 without a display
    float vuScale;      // the VU strip's value per unit of the module's VU value; 0 without
    const char* productPage;  // opened by the product web-page button
};

// The text colour of every product editor.
extern const VSTGUI::CColor EDITOR_TEXT_COLOUR;
extern const char* const HOME_PAGE;
// The status text of a hovered peak meter, from the linear peak and RMS holds.
std::string PeakHoverText(float peak, float rms);

class CProductEditor : public CBaseEditor
{
public:
    CProductEditor(CBaseEffect* effect, const CProductEditorSetup& setup);
    ~CProductEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void valueChanged(VSTGUI::CControl* control) override;
    void OnControlMouseMove(long tag) override;
    void OnControlMouseUp(long tag, bool flag) override;
    void OnSetParameter(int index, float value) override;
    void onMouseMoved(VSTGUI::CFrame* frame, const VSTGUI::CPoint& where) override;

    // Attaches the view the display mode asks for (none while the display is off).
    void UpdateDisplay();
    // Refreshes the attached view.
    void idleDisplay();

    const CProductEditorSetup& GetSetup() const { return setup; }
    CTopBar* GetTopBar() const { return topBar; }
    VSTGUI::CMovieBitmap* GetMovie(int i) const { return i >= 0 && i < MAX_MOVIES ? movies[i] : nullptr; }
    // The view of display mode 1 to 3, attached or not; null while closed.
    VSTGUI::CView* GetDisplayView(int mode) const
    {
        return mode >= 1 && mode <= DISPLAY_MODES ? views[mode - 1] : nullptr;
    }
    CDecibelMeter* GetLevelMeter(int place) const { return levelMeters[place]; }
    CDecibelMeter* GetRmsMeter(int place) const { return rmsMeters[place]; }
    CMultiDecibelMeter* GetPeakMeter(int place) const { return peakMeters[place]; }
    VSTGUI::CMovieBitmap* GetOverloadLamp(int place) const { return lamps[place]; }
    long GetHoveredMeter() const { return hoveredMeter; }
    float GetHold(int hold) const { return holds[hold]; }
    // The module metered and shown, null for none.
    CProcessingModule* GetModule() const;
    CPlugin* GetPlugin() const;

protected:
    // The goniometer's rings belong to the product's module; products that show one feed it.
    virtual void UpdateGoniometer(CGoniometerView*) {}
    // Whether the display shows a view (before "Display Type" chooses which).
    virtual bool DisplayOn() const;
    bool IsDisplaySwitch(long tag) const;
    void ShowHoveredMeter(CProcessingModule* module);
    void SetMeters(CProcessingModule* module);
    void LaunchPage(long tag, float value);

    CProductEditorSetup setup;
    VSTGUI::CFontDesc* smallFont;
    VSTGUI::CFontDesc* largeFont;
    CSlopeMenuDelegate slopeDelegate;
    CHpfMenuDelegate hpfDelegate;
    CTopBar* topBar = nullptr;
    VSTGUI::CMovieBitmap* movies[MAX_MOVIES] = {};
    VSTGUI::CView* views[DISPLAY_MODES] = {};
    // The view UpdateDisplay attached, so that idle refreshes it without searching the frame.
    VSTGUI::CView* shownView = nullptr;
    CDecibelMeter* levelMeters[kMeterPlaces] = {};
    CDecibelMeter* rmsMeters[kMeterPlaces] = {};
    CMultiDecibelMeter* peakMeters[kMeterPlaces] = {};
    VSTGUI::CMovieBitmap* lamps[kMeterPlaces] = {};
    long hoveredMeter = -1;
    float holds[kMeterHolds] = {};
    Dodu::CTiming timing;

private:
    CListMenuDelegate* DelegateFor(EListDelegate kind);
    // Makes the control of one row; meters go to `pending`, added once every row is made.
    void MakeRow(const CEditorLayoutRow& row, VSTGUI::CBitmap* bitmap, std::vector<VSTGUI::CView*>& pending);
};
