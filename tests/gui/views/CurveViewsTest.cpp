// The dynamics and EQ views on a module with exact responses: where the curve, the side-chain
// dot and the gain-reduction bar land, the EQ view's range, and what a few pixels show.
#include <cmath>
#include <limits>

#include "Sources/GUI/View/DynamicsView.h"
#include "Sources/GUI/View/EqView.h"
#include "ViewTestSupport.h"

using namespace VSTGUI;
using namespace viewtest;

namespace {

// The curve spans the view less the 8-pixel bar: one column per input level from -40 dB in
// steps of 40 / 126 dB. The display maps -40 dB to the bottom edge (y = 67) and 0 dB to one
// pixel above the top (y = -1); the dot maps 0 dB to the top edge (y = 0).
constexpr int COLUMNS = WIDTH - 7;
constexpr double STEP_DB = 40.0 / COLUMNS;

double CurveY(double levelDb)
{
    return HEIGHT - 68.0 * (levelDb + 40.0) / 40.0;
}

double DotY(double levelDb)
{
    return HEIGHT - 67.0 * (levelDb + 40.0) / 40.0;
}

class DynamicsView : public CAttachedViewTest<CDynamicsView>
{
protected:
    CFakeModule module;
};

class EqView : public CViewTest
{
protected:
    CFakeModule module;
};

}  // namespace

TEST_F(DynamicsView, CurveRunsFromMinus40DbOnTheBottomEdgeToJustBelow0Db)
{
    view->Update(&module, 0.f, 0.f);

    ASSERT_EQ(module.inputs.size(), static_cast<size_t>(COLUMNS));
    EXPECT_EQ(module.inputs.front(), -40.f);
    EXPECT_NEAR(module.inputs.back(), -40.0 + (COLUMNS - 1) * STEP_DB, 1e-4);

    const auto& curve = view->GetCurve();
    ASSERT_EQ(curve.size(), static_cast<size_t>(COLUMNS + 1));
    EXPECT_EQ(curve.front().x, 0.f);
    EXPECT_FLOAT_EQ(curve.front().y, HEIGHT);
    EXPECT_EQ(curve[COLUMNS - 1].x, COLUMNS - 1.f);
    EXPECT_NEAR(curve[COLUMNS - 1].y, CurveY(-40.0 + (COLUMNS - 1) * STEP_DB), 1e-3);
    // The corner that closes the filled area.
    EXPECT_EQ(curve.back().x, WIDTH - 8.f);
    EXPECT_EQ(curve.back().y, HEIGHT);

    // A 2:1 curve from -40 dB rises half as fast: the middle column shows -30 dB.
    module.transfer = [](float level) { return -40.f + (level + 40.f) * 0.5f; };
    view->Update(&module, 0.f, 0.f);
    EXPECT_NEAR(view->GetCurve()[63].y, CurveY(-30.0), 1e-3);
}

TEST_F(DynamicsView, DotFollowsTheSideChainLevelOnTheCurve)
{
    const struct
    {
        float sideChain;
        bool shown;
        int column;
    } cases[] = {
        {0.01f, true, 0},             // -40 dB: the first column
        {0.1f, true, 62},             // -20 dB: column 125 / 2, truncated
        {1.f, true, COLUMNS - 1},     // 0 dB: the last column
        {0.f, false, 0},              // silence parks it
        {1e-9f, false, 0},            // far below the axis
        {2.f, false, 0},              // above 0 dB
        {std::numeric_limits<float>::infinity(), false, 0},
    };
    for (const auto& c : cases)
    {
        view->Update(&module, 0.f, c.sideChain);
        const CPointF dot = view->GetDot();
        if (c.shown)
        {
            EXPECT_EQ(dot.x, c.column) << c.sideChain;
            EXPECT_NEAR(dot.y, DotY(-40.0 + c.column * STEP_DB), 1e-3) << c.sideChain;
        }
        else
        {
            EXPECT_EQ(dot.x, -10.f) << c.sideChain;
            EXPECT_EQ(dot.y, -9.f) << c.sideChain;
        }
    }

    // Drawn in red around its place, over the curve's fill.
    view->Update(&module, 0.f, 0.1f);
    frame->idle();
    EXPECT_TRUE(Near(At(62, 34), OverBlack(CColor{215, 0, 0, 255})));
    EXPECT_TRUE(Near(At(20, 64), OverBlack(CColor{80, 200, 255, 90})));  // under the curve
    EXPECT_EQ(At(20, 40), 0xFF000000u);                                  // above it
}

TEST_F(DynamicsView, BarGrowsDownByTheGainReduction)
{
    const struct
    {
        float vu;
        CCoord bottom;
    } cases[] = {{0.f, 0}, {20.f, 33}, {40.f, HEIGHT}, {60.f, 100}};
    for (const auto& c : cases)
    {
        view->Update(&module, c.vu, 0.f);
        EXPECT_EQ(view->GetBarBottom(), c.bottom) << c.vu;
    }

    const uint32_t orange = OverBlack(CColor{255, 156, 0, 255}), empty = OverBlack(CColor{255, 255, 255, 32});
    module.transfer = [](float) { return -40.f; };  // the curve on the bottom edge, out of the way
    view->Update(&module, 20.f, 0.f);
    frame->idle();
    EXPECT_TRUE(Near(At(WIDTH - 4, 10), orange));
    EXPECT_TRUE(Near(At(WIDTH - 4, 40), empty));
    EXPECT_EQ(At(WIDTH - 9, 10), 0xFF000000u);  // the curve area beside it

    view->Update(&module, 60.f, 0.f);  // beyond 40 dB: clipped to the bar
    frame->idle();
    EXPECT_TRUE(Near(At(WIDTH - 8, HEIGHT - 1), orange));
    view->Update(&module, 0.f, 0.f);
    frame->idle();
    EXPECT_TRUE(Near(At(WIDTH - 4, 0), empty));
}

TEST_F(EqView, FlatResponseIsTheZeroLineOnAGridFixedAtConstruction)
{
    CEqView* view = Attach(new CEqView(CRect(0, 0, WIDTH, HEIGHT), frame, true, 88200.f));
    module.SetSampleRate(48000.f);
    view->Update(&module);

    // One plot frequency per column and one more, from 20 Hz to just below 20 kHz, on the grid
    // rate given to the view whatever the module runs at.
    EXPECT_EQ(module.gridRate, 88200.0);
    ASSERT_EQ(module.gridPoints, WIDTH + 1);
    EXPECT_NEAR(view->GetPlotFrequencies().front(), 20.0, 1e-9);
    EXPECT_NEAR(view->GetPlotFrequencies().back(), 20.0 * std::pow(1000.0, 133.0 / 134.0), 1e-6);
    EXPECT_NEAR(view->GetResponseGrid().GetW()[0], 2.0 * M_PI * 20.0 / 88200.0, 1e-15);

    const double zeroLine = (HEIGHT - 1) * 0.5 + 1.0;
    const auto& curve = view->GetCurve();
    ASSERT_EQ(curve.size(), static_cast<size_t>(WIDTH + 3));
    for (size_t i = 0; i < curve.size(); ++i)
        ASSERT_EQ(curve[i].y, zeroLine) << i;
    EXPECT_EQ(curve.front().x, 0.f);
    EXPECT_EQ(curve[1].x, 0.f);
    EXPECT_EQ(curve[WIDTH + 1].x, WIDTH);
    EXPECT_EQ(curve.back().x, WIDTH);

    // A line and no fill.
    frame->idle();
    EXPECT_NE(At(60, 33), 0xFF000000u);
    EXPECT_EQ(At(60, 20), 0xFF000000u);
    EXPECT_EQ(At(60, 50), 0xFF000000u);
}

TEST_F(EqView, AutoRangeSwitchesTo24DbAtTwelve)
{
    const struct
    {
        bool autoRange;
        double gainDb;
        double rangeDb;
    } cases[] = {
        {true, 11.9, 12}, {true, -11.9, 12}, {true, 6, 12}, {true, 12, 24}, {true, -12.5, 24},
        {false, 11.9, 24}, {false, 6, 24},
    };
    for (const auto& c : cases)
    {
        CEqView view(CRect(0, 0, WIDTH, HEIGHT), frame, c.autoRange, 88200.f);
        module.gain = std::pow(10.0, c.gainDb / 20.0);
        view.Update(&module);
        // +range one pixel below the top, -range on the bottom edge.
        const double y = 1.0 + (1.0 - (c.gainDb + c.rangeDb) / (2.0 * c.rangeDb)) * (HEIGHT - 1);
        EXPECT_NEAR(view.GetCurve()[40].y, y, 1e-3) << c.autoRange << " " << c.gainDb;
    }

    // A magnitude of 0 lies far below the plot, on the wide range.
    module.gain = 0.0;
    CEqView* view = Attach(new CEqView(CRect(0, 0, WIDTH, HEIGHT), frame, true, 88200.f));
    view->Update(&module);
    EXPECT_NEAR(view->GetCurve()[40].y, 1.0 + (1.0 - (-144.5 + 24.0) / 48.0) * (HEIGHT - 1), 1e-3);

    // +6 dB on the 12 dB range: filled from the zero line up to a quarter of the height.
    module.gain = std::pow(10.0, 6.0 / 20.0);
    view->Update(&module);
    frame->idle();
    EXPECT_TRUE(Near(At(60, 25), OverBlack(CColor{46, 157, 49, 164})));
    EXPECT_EQ(At(60, 12), 0xFF000000u);
    EXPECT_EQ(At(60, 45), 0xFF000000u);
}
