// The spectrum, third-octave and goniometer views on rings filled with exact signals: where the
// spectrum's points fall and what it shows without a signal or a rate, the bars' geometry and
// the markers' fall, and the goniometer's traces, colours and short rings.
#include <algorithm>
#include <cmath>

#include "Sources/GUI/View/GoniometerView.h"
#include "Sources/GUI/View/OctaveBandView.h"
#include "Sources/GUI/View/SpectrumView.h"
#include "ViewTestSupport.h"

using namespace VSTGUI;
using namespace viewtest;

namespace {

constexpr int RING = ANALYSIS_RING_SIZE;
constexpr double RATE = 48000.0;

std::function<float(int)> Sine(double frequency, double amplitude, double rate = RATE)
{
    return [=](int k) { return static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * k / rate)); };
}

// The column of a frequency on the 20 Hz .. 20 kHz axis of 134 steps.
double Column(double frequency)
{
    return std::log(frequency / 20.0) / std::log(1000.0) * (WIDTH + 1);
}

class SpectrumView : public CAttachedViewTest<CSpectrumView>
{
protected:
    // Enough refreshes for the first frame (the fifth) and for the smoothing to settle.
    void Refresh(float rate, int times = 30)
    {
        for (int i = 0; i < times; ++i)
            view->Update(ring, rate);
    }
    CCircularBuffer ring;
};

class OctaveBandView : public CAttachedViewTest<COctaveBandView>
{
protected:
    CCircularBuffer ring;
};

class GoniometerView : public CAttachedViewTest<CGoniometerView>
{
protected:
    CCircularBuffer left, right;
};

}  // namespace

TEST_F(SpectrumView, PointsWalkTheBinsAndShowASineAtItsLevel)
{
    // Column i stands for 20 Hz * 1000^(i / 134) and shows the spectrum entry of that frequency
    // times 4094 / rate, truncated; a column repeating the previous column's entry adds nothing.
    auto position = [](int column) { return 20.0 * std::pow(1000.0, column / 134.0) * 4094.0 / RATE; };
    int distinct = 0, previous = -1;
    for (int i = 0; i <= WIDTH + 1; ++i)
    {
        distinct += static_cast<int>(position(i)) > previous;
        previous = static_cast<int>(position(i));
    }

    // Sines centred on the bins that columns near 100 Hz, 1 kHz and 8 kHz show, at amplitudes
    // of 0, -20 and -40 dB: the point of that column shows the amplitude (0 dB on y = 1, -128 dB
    // on the bottom edge).
    const struct
    {
        int column;
        double amplitude;
    } cases[] = {{32, 1.0}, {76, 0.1}, {116, 0.01}};
    for (const auto& c : cases)
    {
        // The first column from there that adds a point, away from a bin's edge.
        int column = c.column;
        auto fraction = [&](int i) { return position(i) - std::floor(position(i)); };
        while (static_cast<int>(position(column)) == static_cast<int>(position(column - 1)) || fraction(column) < 0.05 ||
               fraction(column) > 0.95)
            ++column;
        const int entry = static_cast<int>(position(column));
        Fill(ring, RING, Sine((entry + 1) * RATE / 4096.0, c.amplitude));  // entry k is FFT bin k + 1
        Refresh(static_cast<float>(RATE));

        const int count = view->GetPointCount();
        const CPointF* points = view->GetPoints();
        ASSERT_EQ(count, distinct);
        EXPECT_EQ(points[0].x, 0.f);
        EXPECT_EQ(points[0].y, HEIGHT);
        EXPECT_EQ(points[1].x, 0.f);
        for (int i = 2; i < count; ++i)
            ASSERT_GT(points[i].x, points[i - 1].x) << i;
        EXPECT_EQ(points[count].x, WIDTH + 2.f);  // the corner beyond the right edge
        EXPECT_EQ(points[count].y, HEIGHT);

        const CPointF* at = std::find_if(points + 1, points + count, [&](const CPointF& p) { return p.x == column; });
        ASSERT_NE(at, points + count) << column;
        const double levelDb = 20.0 * std::log10(c.amplitude);
        EXPECT_NEAR(at->y, 1.0 - levelDb / 128.0 * (HEIGHT - 1), 0.05) << column;
    }
}

TEST_F(SpectrumView, SilenceDrawsNothingVisible)
{
    Fill(ring, RING, [](int) { return 0.f; });
    for (int i = 0; i < 8; ++i)
    {
        view->Update(ring, static_cast<float>(RATE));
        for (int p = 1; p < view->GetPointCount(); ++p)
            ASSERT_GT(view->GetPoints()[p].y, HEIGHT) << "update " << i << " point " << p;
    }
    frame->idle();
    for (int x = 0; x < WIDTH; x += 11)
        for (int y : {0, HEIGHT / 2, HEIGHT - 1})
            ASSERT_EQ(At(x, y), 0xFF000000u) << x << "," << y;
}

// Below about 41 kHz the top columns lie beyond the spectrum's last bin (Nyquist): they are
// drawn at silence and never read. Without a rate (a module before its first rate) nothing is
// drawn at all.
TEST_F(SpectrumView, RatesBelowTheProductsReadOnlyTheSpectrum)
{
    const double rate = 22050.0;
    uint32_t state = 99;
    Fill(ring, RING, [&](int) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.f - 0.5f;
    });
    Refresh(static_cast<float>(rate));
    const int count = view->GetPointCount();
    ASSERT_LE(count, WIDTH + 2);
    const double nyquistColumn = Column(rate / 2.0);
    int beyond = 0;
    for (int i = 1; i < count; ++i)
        if (view->GetPoints()[i].x > nyquistColumn + 1.0)
        {
            EXPECT_GT(view->GetPoints()[i].y, HEIGHT);
            ++beyond;
        }
    EXPECT_GE(beyond, 9);  // the columns from 11 to 20 kHz, less the last, which the corner takes
    frame->idle();
    EXPECT_EQ(At(WIDTH - 5, HEIGHT - 2), 0xFF000000u);  // nothing above Nyquist
    EXPECT_NE(At(40, HEIGHT - 2), 0xFF000000u);          // the spectrum below it

    view->Update(ring, 0.f);
    EXPECT_EQ(view->GetPointCount(), 0);
    frame->idle();
    EXPECT_EQ(At(40, HEIGHT - 2), 0xFF000000u);
}

TEST_F(OctaveBandView, BarsStandInFourPixelSlotsFromX4)
{
    // 133 pixels: 31 slots of 4 pixels from x = 4; each bar the middle 2 pixels of its slot.
    for (int band : {0, 1, 17, 30})
    {
        const CPointF* bar = view->GetBar(band);
        const float left = 5.f + 4.f * band, right = left + 2.f;
        EXPECT_EQ(bar[0].x, right);
        EXPECT_EQ(bar[1].x, left);
        EXPECT_EQ(bar[2].x, left);
        EXPECT_EQ(bar[3].x, right);
        EXPECT_EQ(view->GetPeakMarker(band)[0].h, left);
        EXPECT_EQ(view->GetPeakMarker(band)[1].h, right);
    }

    // A full-scale 1 kHz sine fills band 17 (1 kHz) to the top edge: -12 dB or more reaches it.
    Fill(ring, RING, Sine(1000.0, 1.0));
    for (int i = 0; i < 10; ++i)
        view->Update(ring, static_cast<float>(RATE));
    EXPECT_LT(view->GetBar(17)[0].y, 1.f);
    EXPECT_EQ(view->GetBar(17)[0].y, view->GetBar(17)[1].y);
    EXPECT_EQ(view->GetBar(17)[2].y, HEIGHT);
    EXPECT_EQ(view->GetPeakMarker(17)[0].v, 1);
    EXPECT_EQ(view->GetPeakMarker(17)[1].v, 1);
    frame->idle();
    const uint32_t red = OverBlack(CColor{250, 50, 80, 200});
    EXPECT_TRUE(Near(At(5 + 4 * 17, 30), red));
    EXPECT_TRUE(Near(At(6 + 4 * 17, HEIGHT - 1), red));
    EXPECT_EQ(At(4 + 4 * 17, 30), 0xFF000000u);  // the gap beside the bar
    EXPECT_EQ(At(5 + 4 * 5, 30), 0xFF000000u);   // 100 Hz: nothing
}

TEST_F(OctaveBandView, PeakMarkersFallByAFixedFactorPerUpdate)
{
    Fill(ring, RING, Sine(1000.0, 0.25));
    for (int i = 0; i < 10; ++i)
        view->Update(ring, static_cast<float>(RATE));
    const float held = view->GetPeakLevel(17);
    EXPECT_NEAR(20.0 * std::log10(held), 20.0 * std::log10(0.25), 1.0);

    // Silence: the bar drops away at once, the marker falls by 0.985 on every update, however
    // far apart the updates are.
    Fill(ring, RING, [](int) { return 0.f; });
    for (int i = 1; i <= 40; ++i)
    {
        view->Update(ring, static_cast<float>(RATE));
        const double expected = held * std::pow(0.985, i);
        ASSERT_NEAR(view->GetPeakLevel(17), expected, expected * 1e-5) << i;
        const double y = ((20.0 * std::log10(expected) + 72.0) / -60.0 + 1.0) * (HEIGHT - 1) + 1.0;
        ASSERT_EQ(view->GetPeakMarker(17)[0].v, static_cast<CCoord>(y)) << i;
    }
    EXPECT_GT(view->GetBar(17)[0].y, HEIGHT);
}

TEST_F(GoniometerView, MonoIsVerticalAndAntiPhaseHorizontal)
{
    // The plot is the 67-pixel square in the middle; its inner square of 47 starts at (43, 10),
    // so the centre column is 43 + 23 and the centre row 10 + 1 + 23.
    const int centreX = 66, centreY = 34;
    const struct
    {
        const char* name;
        float rightSign;
    } cases[] = {{"mono", 1.f}, {"anti-phase", -1.f}};
    for (const auto& c : cases)
    {
        Fill(left, 12000, Sine(440.0, 0.9));
        Fill(right, 12000, [&](int k) { return c.rightSign * Sine(440.0, 0.9)(k); });
        view->Update(left, right);
        ASSERT_EQ(view->GetTrailCount(), 12000);
        CCoord low = 1000, high = -1000;
        for (const CPoint& p : view->GetTrail())
        {
            ASSERT_EQ(c.rightSign > 0 ? p.h : p.v, c.rightSign > 0 ? centreX : centreY) << c.name;
            const CCoord along = c.rightSign > 0 ? p.v : p.h;
            low = std::min(low, along);
            high = std::max(high, along);
        }
        // Full scale on both channels reaches a whole inner square's side (46) from the centre.
        EXPECT_NEAR(high - low, 0.9 * 2 * 46, 1) << c.name;
    }

    // Drawn: the vertical trace lit, the area beside it dark.
    Fill(left, 12000, Sine(440.0, 1.0));
    Fill(right, 12000, Sine(440.0, 1.0));
    view->Update(left, right);
    frame->idle();
    EXPECT_GT(At(centreX, 20) >> 16 & 0xFF, 200u);
    EXPECT_EQ(At(60, 20), 0xFF000000u);
    EXPECT_EQ(At(75, 20), 0xFF000000u);
}

TEST_F(GoniometerView, SamplesBeyondFullScaleDrawAsFullScale)
{
    Fill(left, 12000, [](int k) { return k % 2 ? 3.f : 1.f; });
    Fill(right, 12000, [](int k) { return k % 2 ? -2.f : -1.f; });
    view->Update(left, right);
    EXPECT_EQ(view->GetTrail()[0], view->GetTrail()[1]);
}

TEST_F(GoniometerView, ColourRampRunsFromTransparentOrangeToOpaqueYellow)
{
    const auto& ramp = view->GetColourRamp();
    ASSERT_EQ(ramp.size(), 12000u);
    EXPECT_EQ(ramp.front(), (CColor{255, 103, 0, 0}));
    EXPECT_EQ(ramp[5999], (CColor{255, 103 + 75, 0, 127}));  // integer division: 152 * 5999 / 11999 = 75
    EXPECT_EQ(ramp.back(), (CColor{255, 255, 0, 255}));
}

// A ring shorter than the trail gives the pairs it holds, the newest drawn in the newest colour.
TEST_F(GoniometerView, ShortRingDrawsWhatItHolds)
{
    Fill(left, 300, [](int k) { return k < 299 ? 0.f : 0.5f; });
    Fill(right, 500, [](int k) { return k < 499 ? 0.f : -0.5f; });
    view->Update(left, right);
    ASSERT_EQ(view->GetTrailCount(), 300);
    EXPECT_EQ(view->GetTrail()[0], CPoint(66, 34));
    EXPECT_EQ(view->GetTrail()[299], CPoint(66 + 23, 34));  // the newest pair: (0.5, -0.5)
    frame->idle();
    EXPECT_TRUE(Near(At(66 + 23, 34), OverBlack(CColor{255, 255, 0, 255}), 8));
}

// The trail is composited on a layer of its own; what it shows must be what stroking each
// segment in its colour gives, segment after segment.
TEST_F(GoniometerView, TrailLooksLikeSegmentsStrokedOneByOne)
{
    // A Lissajous figure: thin lines crossing, each traced about a dozen times.
    Fill(left, 12000, Sine(50.0, 0.8));
    Fill(right, 12000, [](int k) { return 0.6f * static_cast<float>(std::sin(2.0 * M_PI * 75.0 * k / RATE + 0.5)); });
    view->Update(left, right);

    // The reference: the grid and labels of a view without a trail, then every segment stroked
    // by the drawing context, oldest first.
    CFrame* reference = new CFrame(CRect(0, 0, WIDTH, HEIGHT), nullptr, nullptr);
    reference->setBackgroundColor(kBlackCColor);
    reference->addView(new CGoniometerView(CRect(0, 0, WIDTH, HEIGHT), reference));
    reference->idle();
    frame->idle();
    CDrawContext* context = new CDrawContext(reference, reference->getBackBuffer());
    context->setDrawMode(kAntialias);
    context->setLineWidth(1);
    context->setClipRect(view->GetPlotRect());
    for (int k = 0; k + 1 < 12000; ++k)
    {
        context->setFrameColor(view->GetColourRamp()[k]);
        context->moveTo(view->GetTrail()[k]);
        context->lineTo(view->GetTrail()[k + 1]);
    }
    context->forget();

    int differing = 0, largest = 0;
    const CRect plot = view->GetPlotRect();
    for (CCoord y = plot.top; y < plot.bottom; ++y)
        for (CCoord x = plot.left; x < plot.right; ++x)
        {
            const uint32_t a = At(x, y), b = guitest::Pixel(reference, x, y);
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
            largest = std::max(largest, worst);
            differing += worst > 10;
        }
    delete reference;
    EXPECT_LE(largest, 32);
    EXPECT_LE(differing, plot.width() * plot.height() / 100);  // 1 %
}
