/*
 * Plots a module's filter magnitude response in dB, one point per pixel column. The constructor
 * fixes log-spaced plot frequencies and a response grid built on them. Update asks the module for
 * linear magnitudes on that grid, converts them to dB, picks the vertical range and sets each
 * column's height. drawBackgroundRect then outlines the curve and fills it against the 0 dB line.
 */
#include "EqView.h"

#include <cmath>
#include <cstring>

#include "Sources/Processing/ProcessingModule.h"
#include "TesselDSP/Core/Util.h"
#include "ViewMath.h"

using namespace VSTGUI;

CEqView::CEqView(const CRect& size, CFrame* frame, bool autoRange, float sampleRate)
    : CViewContainer(size, frame, nullptr),
      n(size.width() + 1 > 0 ? size.width() + 1 : 0),
      plotRect(0, 0, size.width(), size.height()),
      sampleRate(sampleRate),
      autoRange(autoRange)
{
    response.assign(n, 1.0);
    frequencies.resize(n);
    // Spaced evenly in log frequency from exp(logMin) in n steps, so the last column sits one step
    // below exp(logMax).
    for (int i = 0; i < n; ++i)
        frequencies[i] = exp(logMin + i * (logMax - logMin) / n);
    // Until the first Update: the flat line at 0 dB.
    const float zeroDb = static_cast<float>(size.height() - 1) * 0.5f + 1.f;
    points.resize(n + 2);
    points[0] = CPointF{0.f, zeroDb};
    for (int i = 0; i < n; ++i)
        points[i + 1] = CPointF{static_cast<float>(i), zeroDb};
    points[n + 1] = CPointF{static_cast<float>(size.width()), zeroDb};
    responseGrid = std::make_unique<TesselDSP::CFilterResponseSpec>(this->sampleRate, frequencies.data(), n);
}

CEqView::CEqView(const CEqView& other)
    : CViewContainer(other),
      response(other.response),
      frequencies(other.frequencies),
      points(other.points),
      n(other.n),
      plotRect(other.plotRect),
      sampleRate(other.sampleRate),
      autoRange(other.autoRange),
      responseGrid(std::make_unique<TesselDSP::CFilterResponseSpec>(sampleRate, frequencies.data(), n))
{
}

CEqView::~CEqView() = default;

bool CEqView::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CEqView") == 0 || CViewContainer::isTypeOf(name);
}

void CEqView::Update(CProcessingModule* module)
{
    // Reset to 1.0 first, so any bin the module leaves unwritten reads as 0 dB.
    response.assign(n, 1.0);
    module->ComputeFilterResponse(*responseGrid, response.data());

    float largest = 0.f;
    for (double& r : response)
    {
        r = r > 0.0 ? log(r) * TesselDSP::LN_TO_DB : TesselDSP::SILENCE_DB;
        const float magnitude = static_cast<float>(std::fabs(r));
        if (magnitude > largest)
            largest = magnitude;
    }
    // With autoRange, a largest magnitude of 9.5 dB gives ±12 dB and 13 dB gives ±24 dB. Without
    // autoRange the range is always ±24 dB.
    const double range = autoRange && largest < 12.f ? 12.0 : 24.0;

    // +range one pixel below the top, -range on the bottom edge, 0 dB on the corners' line.
    const double top = plotRect.top, height = plotRect.bottom - plotRect.top - 1;
    // With top 0, a height of 100 and range 12, +6 dB gives y = 1 + (1 - 18/24) * 100 = 26. Levels
    // beyond the range land outside plotRect and are clipped when drawn.
    for (int i = 0; i < n; ++i)
        points[i + 1].y = static_cast<float>(top + 1.0 + (1.0 - (response[i] + range) / (2.0 * range)) * height);

    setDirty(true);
}

void CEqView::drawBackgroundRect(CDrawContext* context, CRect& updateRect)
{
    context->setDrawMode(kCopyMode);
    context->setLineWidth(1);
    context->setDrawMode(kAntialias);
    context->setFillColor(CColor{46, 157, 49, 164});
    context->setFrameColor(CColor{89, 204, 92, 255});
    AnalysisView::ClipTo(context, plotRect, updateRect);
    // Skips the two 0 dB corner points, so only the curve itself is outlined.
    context->drawPolygon(points.data() + 1, n, kDrawStroked, false);
    // Closed along the 0 dB line, so the area between it and the curve fills above and below.
    context->drawPolygon(points.data(), n + 2, kDrawFilled, true);
    // Restores the clip that ClipTo narrowed to the plot.
    context->setClipRect(updateRect);
}
