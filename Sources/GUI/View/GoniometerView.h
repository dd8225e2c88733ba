// A stereo goniometer: the newest 12000 left/right sample pairs as a trail on a square turned
// by 45 degrees (mono vertical, anti-phase horizontal), fading from the oldest segment to the
// newest, over a faint grid with its labels.
#pragma once

#include <vector>

#include "Platform/gui/vstgui.h"

class CCircularBuffer;

class CGoniometerView : public VSTGUI::CViewContainer
{
public:
    static constexpr int TRAIL_LENGTH = 12000;
    static constexpr int NUM_LABELS = 5;

    CGoniometerView(const VSTGUI::CRect& size, VSTGUI::CFrame* frame);
    CGoniometerView(const CGoniometerView& other);
    ~CGoniometerView() override;

    bool isTypeOf(const char* name) const override;
    VSTGUI::CView* newCopy() const override { return new CGoniometerView(*this); }
    void drawBackgroundRect(VSTGUI::CDrawContext* context, VSTGUI::CRect& updateRect) override;

    // The newest pairs of the two rings, oldest first; a ring shorter than the trail gives as
    // many pairs as both hold.
    void Update(const CCircularBuffer& left, const CCircularBuffer& right);

    const std::vector<VSTGUI::CPoint>& GetTrail() const { return trail; }
    int GetTrailCount() const { return trailCount; }
    const std::vector<VSTGUI::CColor>& GetColourRamp() const { return ramp; }
    const VSTGUI::CRect& GetPlotRect() const { return plotRect; }
    const VSTGUI::CRect& GetInnerRect() const { return innerRect; }

private:
    // The trail as its segments composite, oldest first, onto a transparent layer of the plot
    // square; one composite of the layer then draws them all.
    void RenderTrail();

    VSTGUI::CRect plotRect;
    VSTGUI::CRect innerRect;
    VSTGUI::CPoint grid[8];
    std::vector<VSTGUI::CPoint> trail;
    int trailCount = TRAIL_LENGTH;
    std::vector<VSTGUI::CColor> ramp;
    VSTGUI::CRect labelRects[NUM_LABELS];
    // Premultiplied red, green, blue and alpha per pixel of the plot square, and the same as the
    // surface that drawing composites; rebuilt when the trail has moved.
    std::vector<float> layer;
    cairo_surface_t* layerSurface = nullptr;
    bool layerStale = true;
};
