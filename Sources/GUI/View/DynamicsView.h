// The static transfer curve of a dynamics module (output level against input level, -40 to
// 0 dB), a dot at the present side-chain level on it and a gain-reduction bar at the right.
#pragma once

#include <vector>

#include "Platform/gui/vstgui.h"

class CProcessingModule;

class CDynamicsView : public VSTGUI::CViewContainer
{
public:
    CDynamicsView(const VSTGUI::CRect& size, VSTGUI::CFrame* frame);
    CDynamicsView(const CDynamicsView& other) = default;
    ~CDynamicsView() override;

    bool isTypeOf(const char* name) const override;
    VSTGUI::CView* newCopy() const override { return new CDynamicsView(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    // vu: the gain reduction in dB as a positive number; sideChain: the linear side-chain level.
    void Update(CProcessingModule* module, float vu, float sideChain);

    // What the next draw shows, in the view's own coordinates.
    const std::vector<VSTGUI::CPointF>& GetCurve() const { return points; }
    VSTGUI::CPointF GetDot() const { return dot; }
    VSTGUI::CCoord GetBarBottom() const { return bar[2].v; }

private:
    VSTGUI::CRect curveRect;
    VSTGUI::CRect barRect;
    std::vector<float> inputLevels;
    std::vector<float> outputLevels;
    // One per column of the curve, then the bottom right corner that closes the filled area.
    std::vector<VSTGUI::CPointF> points;
    int n;
    VSTGUI::CPoint bar[4];
    VSTGUI::CPointF dot{0.f, 0.f};
};
