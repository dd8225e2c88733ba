/*
 * Copies the oldest 4096 samples of a ring into a CAnalyzer in spectrum mode and turns its
 * spectrum into a closed polygon. The polygon has at most one point per pixel column, with columns
 * spaced evenly in ln f from 20 Hz to 20 kHz, plus two bottom corners. Update rebuilds the points
 * and their count and marks the view dirty. drawBackgroundRect strokes the curve and fills the
 * area beneath it from those stored points.
 */
#include "SpectrumView.h"

#include <cstring>

#include "Sources/Processing/dsp/CircularBuffer.h"
#include "ViewMath.h"

using namespace VSTGUI;

namespace
{
// The bin of a frequency is f * 4094 / rate (not the FFT size 4096).
constexpr float BIN_SCALE = 4094.f;
using TesselDSP::SILENCE_DB;
}  // namespace

CSpectrumView::CSpectrumView(const CRect& size, CFrame* frame)
    : CViewContainer(size, frame, nullptr),
      points(size.width() + 3 > 1 ? size.width() + 3 : 1, CPointF{0.f, 0.f}),
      plotRect(0, 0, size.width(), size.height()),
      block(BLOCK_SIZE, 0.f)
{
    SetUpAnalyzer();
    // Point 0 is the bottom-left corner that closes the fill; Update never moves it.
    points[0] = CPointF{0.f, static_cast<float>(size.height())};
}

CSpectrumView::CSpectrumView(const CSpectrumView& other)
    : CViewContainer(other),
      points(other.points),
      count(other.count),
      plotRect(other.plotRect),
      block(other.block)
{
    SetUpAnalyzer();
}

CSpectrumView::~CSpectrumView() = default;

void CSpectrumView::SetUpAnalyzer()
{
    analyzer.mode = CAnalyzer::kModeSpectrum;
    analyzer.decayIndex = 2;
    analyzer.SetFftSize(BLOCK_SIZE);
    analyzer.SetBlockSize(BLOCK_SIZE);
}

bool CSpectrumView::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CSpectrumView") == 0 || CViewContainer::isTypeOf(name);
}

void CSpectrumView::Update(const CCircularBuffer& ring, float sampleRate)
{
    // Cleared first, so a call without a rate leaves an empty curve.
    count = 0;
    // Written this way so that NaN counts as no rate, as do zero and negative rates.
    if (!(sampleRate > 0.f))
    {
        setDirty(true);
        return;
    }
    ring.CopyTo(block.data(), BLOCK_SIZE);
    analyzer.SetSampleRate(sampleRate);
    analyzer.Process(block.data(), block.data(), block.data(), block.data(), BLOCK_SIZE);

    const float* spectrum = analyzer.GetSpectrum();
    const int bins = analyzer.GetSpectrumSize();
    const int width = plotRect.getWidth();
    const float left = static_cast<float>(plotRect.left), top = static_cast<float>(plotRect.top);
    const float h = static_cast<float>(plotRect.bottom - plotRect.top - 1);
    const float steps = static_cast<float>(width + 1);
    int previous = -1;
    for (int i = 0; i <= width + 1; ++i)
    {
        // Column 0 is 20 Hz and column width + 1 is 20 kHz.
        const float frequency = expf(logMin + static_cast<float>(i) * (logMax - logMin) / steps);
        const float position = frequency * BIN_SCALE / sampleRate;
        // Columns above the spectrum's last bin (below about 41 kHz the top columns lie beyond
        // it) each add a point at silence.
        const bool inside = position < static_cast<float>(bins);
        const int bin = inside ? static_cast<int>(position) : bins + i;
        // Low columns often share a bin. For example, at 48 kHz a 20 Hz column sits at 20 * 4094 /
        // 48000 ≈ 1.7, which is bin 1. Only the first column of each bin adds a point, so the
        // curve has fewer points than columns there.
        if (bin > previous)
        {
            const float level = inside ? AnalysisView::LevelDb(spectrum[bin], SILENCE_DB) : SILENCE_DB;
            // 0 dB maps to top + 1 and -128 dB to top + 1 + h, the bottom edge; -64 dB lands
            // halfway.
            points[count + 1] = CPointF{left + static_cast<float>(i), ((level + 128.f) * -0.0078125f + 1.f) * h + top + 1.f};
            ++count;
        }
        previous = bin;
    }
    // The bottom corner beyond the right edge replaces the last point, which lies beyond it too.
    points[count] = CPointF{left + static_cast<float>(width + 2), top + 1.f + h};

    setDirty(true);
}

void CSpectrumView::drawBackgroundRect(CDrawContext* context, CRect& updateRect)
{
    context->setDrawMode(kAntialias);
    context->setFillColor(CColor{170, 135, 250, 110});
    context->setFrameColor(CColor{170, 135, 250, 250});
    context->setLineWidth(1);
    AnalysisView::ClipTo(context, plotRect, updateRect);
    // The stroke takes the open curve, points 1 to count - 1; the fill takes points 0 to count,
    // closed along the bottom.
    context->drawPolygon(points.data() + 1, count - 1, kDrawStroked, false);
    context->drawPolygon(points.data(), count + 1, kDrawFilled, true);
    context->setClipRect(updateRect);
}
