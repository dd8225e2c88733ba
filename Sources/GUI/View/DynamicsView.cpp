#include "DynamicsView.h"

#include <cstring>

#include "Sources/Processing/ProcessingModule.h"
#include "TesselDSP/Core/Util.h"
#include "ViewMath.h"

using namespace VSTGUI;

namespace
{
constexpr int BAR_WIDTH = 8;
constexpr float RANGE_DB = 40.f;
}  // namespace

CDynamicsView::CDynamicsView(const CRect& size, CFrame* frame)
    : CViewContainer(size, frame, nullptr),
      curveRect(0, 0, size.width() - BAR_WIDTH, size.height()),
      barRect(size.width() - BAR_WIDTH, 0, size.width(), size.height()),
      n(size.width() - BAR_WIDTH + 1 > 0 ? size.width() - BAR_WIDTH + 1 : 0)
{
    inputLevels.resize(n);
    outputLevels.resize(n);
    points.resize(n + 1, CPointF{0.f, 0.f});
    // Summed step by step, so the axis ends just below 0 dB.
    const float step = RANGE_DB / static_cast<float>(n);
    float level = -RANGE_DB;
    for (int i = 0; i < n; ++i)
    {
        inputLevels[i] = level;
        level += step;
    }
    points[n] = CPointF{static_cast<float>(barRect.left), static_cast<float>(size.height())};
    bar[0] = CPoint(barRect.left, 0);
    bar[1] = CPoint(barRect.right, 0);
    bar[2] = CPoint(barRect.right, 0);
    bar[3] = CPoint(barRect.left, 0);
}

CDynamicsView::~CDynamicsView() = default;

bool CDynamicsView::isTypeOf(const char* name) const
{
    return std::strcmp(name, "CDynamicsView") == 0 || CViewContainer::isTypeOf(name);
}

void CDynamicsView::Update(CProcessingModule* module, float vu, float sideChain)
{
    module->ComputeDynamicResponse(inputLevels.data(), outputLevels.data(), n);

    const float left = static_cast<float>(curveRect.left);
    const float top = static_cast<float>(curveRect.top);
    const float h = static_cast<float>(curveRect.bottom - curveRect.top - 1);
    // -40 dB on the bottom edge, 0 dB one pixel above the top.
    for (int i = 0; i < n; ++i)
        points[i] = CPointF{left + static_cast<float>(i), (outputLevels[i] + RANGE_DB) * (-2.f - h) / RANGE_DB + h + top + 1.f};

    // The dot sits on the curve at the side-chain level, 0 dB on the top edge; silence and levels
    // above 0 dB park it outside the drawn area. Checked as a float, so that no level overflows
    // the column index.
    const float level = AnalysisView::LevelDb(sideChain, TesselDSP::SILENCE_DB) + RANGE_DB;
    const float column = static_cast<float>(n - 1) * level / RANGE_DB;
    if (n > 0 && column > -1.f && column < static_cast<float>(n))
    {
        const int index = static_cast<int>(column);
        dot = CPointF{left + static_cast<float>(index),
                      top + 1.f + (outputLevels[index] + RANGE_DB) * (-1.f - h) / RANGE_DB + h};
    }
    else
        dot = CPointF{left - 10.f, top + 1.f - 10.f};

    // Grows down from the top by the gain reduction; 40 dB fills it.
    const float d = static_cast<float>(barRect.bottom - barRect.top);
    const CCoord y = barRect.top + AnalysisView::TruncateCoord((RANGE_DB - vu) * (-d) / RANGE_DB + d);
    bar[2].v = y;
    bar[3].v = y;

    setDirty(true);
}

void CDynamicsView::drawBackgroundRect(CDrawContext* context, CRect& updateRect)
{
    context->setDrawMode(kCopyMode);
    context->setFillColor(CColor{255, 255, 255, 32});
    context->drawRect(barRect, kDrawFilled);

    context->setFillColor(CColor{80, 200, 255, 90});
    context->setFrameColor(CColor{80, 200, 255, 200});
    context->setLineWidth(1);
    context->setDrawMode(kAntialias);
    AnalysisView::ClipTo(context, curveRect, updateRect);
    context->drawPolygon(points.data(), n, kDrawStroked, false);
    context->drawPolygon(points.data(), n + 1, kDrawFilled, true);
    context->setFillColor(CColor{215, 0, 0, 255});
    using AnalysisView::TruncateCoord;
    context->drawEllipse(CRect(TruncateCoord(dot.x - 3.f), TruncateCoord(dot.y - 3.f), TruncateCoord(dot.x + 3.f),
                               TruncateCoord(dot.y + 3.f)),
                         kDrawFilled);

    context->setDrawMode(kCopyMode);
    AnalysisView::ClipTo(context, barRect, updateRect);
    context->setFillColor(CColor{255, 156, 0, 255});
    context->drawPolygon(bar, 4, kDrawFilled, true);
    context->setClipRect(updateRect);
}
