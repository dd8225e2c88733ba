// 31 third-octave bars of a module's recent output, -72 to -12 dB, each with a peak marker
// that falls by a fixed factor on every update.
#pragma once

#include <vector>

#include "Platform/gui/vstgui.h"
#include "Sources/Processing/analyzer/Analyzer.h"

class CCircularBuffer;

class COctaveBandView : public VSTGUI::CViewContainer
{
public:
    static constexpr int NUM_BANDS = CAnalyzer::NUM_BANDS;
    static constexpr int BLOCK_SIZE = 1024;

    COctaveBandView(const VSTGUI::CRect& size, VSTGUI::CFrame* frame);
    COctaveBandView(const COctaveBandView& other);
    ~COctaveBandView() override;

    bool isTypeOf(const char* name) const override;
    VSTGUI::CView* newCopy() const override { return new COctaveBandView(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    // Analyses the oldest 1024 samples of the ring.
    void Update(const CCircularBuffer& ring, float sampleRate);

    // Band j's four corners (right top, left top, left bottom, right bottom) and its marker.
    const VSTGUI::CPointF* GetBar(int band) const { return &bars[band * 4]; }
    const VSTGUI::CPoint* GetPeakMarker(int band) const { return &peaks[band * 2]; }
    float GetPeakLevel(int band) const { return peakLevels[band]; }

private:
    void SetUpAnalyzer();
    // The y of a linear band level.
    float LevelY(float level) const;
    VSTGUI::CCoord MarkerY(float level) const;

    CAnalyzer analyzer;
    VSTGUI::CPointF bars[NUM_BANDS * 4];
    VSTGUI::CPoint peaks[NUM_BANDS * 2];
    VSTGUI::CRect plotRect;
    std::vector<float> block;
    float peakLevels[NUM_BANDS] = {};
};
