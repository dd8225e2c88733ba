// The magnitude response of a module's filters over 20 Hz to 20 kHz, filled against the 0 dB
// line. The plot frequencies and their response grid are fixed at construction.
#pragma once

#include <memory>
#include <vector>

#include "Platform/gui/vstgui.h"
#include "TesselDSP/Core/FilterResponse.h"
#include "ViewMath.h"

class CProcessingModule;

class CEqView : public VSTGUI::CViewContainer
{
public:
    // autoRange: draw on +-12 dB while the response stays within 12 dB, else on +-24 dB.
    CEqView(const VSTGUI::CRect& size, VSTGUI::CFrame* frame, bool autoRange, float sampleRate);
    CEqView(const CEqView& other);
    ~CEqView() override;

    bool isTypeOf(const char* name) const override;
    VSTGUI::CView* newCopy() const override { return new CEqView(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    void Update(CProcessingModule* module);

    // What the next draw shows: the 0 dB corners around one point per pixel column.
    const std::vector<VSTGUI::CPointF>& GetCurve() const { return points; }
    const std::vector<double>& GetPlotFrequencies() const { return frequencies; }
    const TesselDSP::CFilterResponseSpec& GetResponseGrid() const { return *responseGrid; }

private:
    std::vector<double> response;
    std::vector<double> frequencies;
    std::vector<VSTGUI::CPointF> points;
    int n;
    VSTGUI::CRect plotRect;
    double logMax = AnalysisView::LN_HIGHEST_HZ;
    double logMin = AnalysisView::LN_LOWEST_HZ;
    double sampleRate;
    bool autoRange;
    std::unique_ptr<TesselDSP::CFilterResponseSpec> responseGrid;
};
