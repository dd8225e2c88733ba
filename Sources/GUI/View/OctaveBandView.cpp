/*
 * Turns the oldest block of a ring into third-octave band levels through a CAnalyzer in band mode.
 * For each band it keeps a filled bar from the bottom edge up to the level, and a two-pixel marker
 * at a falling peak. The constructor lays out the x positions of bars and markers once. Update
 * changes only their heights and marks the view dirty. drawBackgroundRect draws the stored
 * geometry, bars first and markers over them.
 */
#include "OctaveBandView.h"

#include <cstring>

#include "Sources/Processing/dsp/CircularBuffer.h"
#include "ViewMath.h"

using namespace VSTGUI;

namespace
{
using TesselDSP::SILENCE_DB;
constexpr float PEAK_FALL = 0.985f;
}  // namespace

COctaveBandView::COctaveBandView(const CRect& size, CFrame* frame)
    : CViewContainer(size, frame, nullptr), plotRect(0, 0, size.width(), size.height()), block(BLOCK_SIZE, 0.f)
{
    SetUpAnalyzer();
    // Slots of equal width centred in the view, a bar of 2 pixels in the middle of each.
    const CCoord w = size.width(), h = size.height();
    // Integer layout, e.g. width 250 and 31 bands: slot 249 / 31 = 8, first (249 % 31) / 2 = 0 and
    // gap 3, so band j spans x 8j + 3 to 8j + 5.
    const CCoord slot = (w - 1) / NUM_BANDS;
    const CCoord first = ((w - 1) % NUM_BANDS) / 2;
    const CCoord gap = (slot - 2) / 2;
    for (int j = 0; j < NUM_BANDS; ++j)
    {
        const CCoord left = first + j * slot + gap, right = left + 2;
        const float l = static_cast<float>(left), r = static_cast<float>(right), bottom = static_cast<float>(h);
        // Each bar starts flat on the bottom edge; Update moves only corners 0 and 1, the top
        // ones.
        bars[j * 4 + 0] = CPointF{r, bottom};
        bars[j * 4 + 1] = CPointF{l, bottom};
        bars[j * 4 + 2] = CPointF{l, bottom};
        bars[j * 4 + 3] = CPointF{r, bottom};
        // A level of 0 gives the floor level, so every marker starts below the plot, outside the
        // clip, until its band has a level.
        const CCoord marker = MarkerY(0.f);
        peaks[j * 2 + 0] = CPoint(left, marker);
        peaks[j * 2 + 1] = CPoint(right, marker);
    }
}

COctaveBandView::COctaveBandView(const COctaveBandView& other)
    : CViewContainer(other), plotRect(other.plotRect), block(other.block)
{
    // The analyzer is not copied: the copy's own is configured afresh and starts from its initial
    // state, while the geometry and peak levels are copied.
    SetUpAnalyzer();
    std::memcpy(bars, other.bars, sizeof(bars));
    std::memcpy(peaks, other.peaks, sizeof(peaks));
    std::memcpy(peakLevels, other.peakLevels, sizeof(peakLevels));
}

COctaveBandView::~COctaveBandView() = default;

void COctaveBandView::SetUpAnalyzer()
{
    analyzer.mode = CAnalyzer::kModeBands;
    analyzer.decayIndex = 2;
    analyzer.SetBlockSize(BLOCK_SIZE);
}

bool COctaveBandView::isTypeOf(const char* name) const
{
    return std::strcmp(name, "COctaveBandView") == 0 || CViewContainer::isTypeOf(name);
}

void COctaveBandView::Update(const CCircularBuffer& ring, float sampleRate)
{
    ring.CopyTo(block.data(), BLOCK_SIZE);
    analyzer.SetSampleRate(sampleRate);
    // The same block is passed for all four buffer arguments.
    analyzer.Process(block.data(), block.data(), block.data(), block.data(), BLOCK_SIZE);

    const float* levels = analyzer.GetBandLevels();
    for (int j = 0; j < NUM_BANDS; ++j)
    {
        // Once per call, whatever the time between calls.
        peakLevels[j] = levels[j] > peakLevels[j] ? levels[j] : peakLevels[j] * PEAK_FALL;
        const float barTop = LevelY(levels[j]);
        bars[j * 4 + 0].y = barTop;
        bars[j * 4 + 1].y = barTop;
        const CCoord marker = MarkerY(peakLevels[j]);
        peaks[j * 2 + 0].v = marker;
        peaks[j * 2 + 1].v = marker;
    }

    setDirty(true);
}

float COctaveBandView::LevelY(float level) const
{
    // -12 dB one pixel below the top edge, -72 dB on the bottom edge.
    const float top = static_cast<float>(plotRect.top);
    const float h = static_cast<float>(plotRect.bottom - plotRect.top - 1);
    // Example with top 0 and height 100 (h 99): -72 dB gives 100, -12 dB gives 1, and -42 dB gives
    // 0.5 * 99 + 1 = 50.5. A level above -12 dB lands above the top edge, and the clip cuts the
    // bar there.
    return ((AnalysisView::LevelDb(level, SILENCE_DB) + 72.f) / -60.f + 1.f) * h + top + 1.f;
}

CCoord COctaveBandView::MarkerY(float level) const
{
    // A peak of -12 dB or more keeps its marker on the top edge, where the bar ends, instead of
    // leaving the plot above it.
    const CCoord y = AnalysisView::TruncateCoord(LevelY(level));
    return y > plotRect.top + 1 ? y : plotRect.top + 1;
}

void COctaveBandView::drawBackgroundRect(CDrawContext* context, CRect& updateRect)
{
    context->setDrawMode(kCopyMode);
    context->setLineWidth(1);
    context->setFillColor(CColor{250, 50, 80, 200});
    // Bars are filled first, then the markers are drawn over them, both clipped to the plot inside
    // the update area.
    AnalysisView::ClipTo(context, plotRect, updateRect);
    for (int j = 0; j < NUM_BANDS; ++j)
        context->drawPolygon(&bars[j * 4], 4, kDrawFilled, true);

    context->setFrameColor(CColor{255, 201, 86, 170});
    context->setLineWidth(2);
    AnalysisView::ClipTo(context, plotRect, updateRect);
    context->setDrawMode(kCopyMode);
    for (int j = 0; j < NUM_BANDS; ++j)
    {
        context->moveTo(peaks[j * 2]);
        context->lineTo(peaks[j * 2 + 1]);
    }
    // The clip goes back to the whole update area for the drawing that follows.
    context->setClipRect(updateRect);
}
