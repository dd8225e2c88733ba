// An FFT spectrum of a module's recent output on a logarithmic axis from 20 Hz to 20 kHz,
// -128 to 0 dB, filled beneath.
#pragma once

#include <vector>

#include "Platform/gui/vstgui.h"
#include "Sources/Processing/analyzer/Analyzer.h"
#include "ViewMath.h"

class CCircularBuffer;

class CSpectrumView : public VSTGUI::CViewContainer
{
public:
    static constexpr int BLOCK_SIZE = 4096;

    CSpectrumView(const VSTGUI::CRect& size, VSTGUI::CFrame* frame);
    CSpectrumView(const CSpectrumView& other);
    ~CSpectrumView() override;

    bool isTypeOf(const char* name) const override;
    VSTGUI::CView* newCopy() const override { return new CSpectrumView(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    // Analyses the oldest 4096 samples of the ring. Without a sample rate there is nothing to
    // place on the axis, and the view draws nothing.
    void Update(const CCircularBuffer& ring, float sampleRate);

    // Points 1..count - 1 are the curve; point 0 and point count close the area along the bottom.
    const VSTGUI::CPointF* GetPoints() const { return points.data(); }
    int GetPointCount() const { return count; }
    const CAnalyzer& GetAnalyzer() const { return analyzer; }

private:
    void SetUpAnalyzer();

    CAnalyzer analyzer;
    std::vector<VSTGUI::CPointF> points;
    int count = 0;
    VSTGUI::CRect plotRect;
    float logMax = static_cast<float>(AnalysisView::LN_HIGHEST_HZ);
    float logMin = static_cast<float>(AnalysisView::LN_LOWEST_HZ);
    std::vector<float> block;
};
