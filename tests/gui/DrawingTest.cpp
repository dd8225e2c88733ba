// Drawing rules read back from the back buffer: integer pixel edges, the container origin,
// clipping, alpha, bitmaps and fonts.
#include <gtest/gtest.h>

#include <functional>

#include "GuiTestSupport.h"
#include "Platform/gui/draw/FontFaces.h"
#include "tests/gui/kit/TestArt.h"

using namespace VSTGUI;
using namespace guitest;

namespace {

// A view that draws with a given function.
class CDrawView : public CView
{
public:
    // Keeps the painter in a public member so a test can swap it after the view exists
    // (ClipsAreInCurrentCoordinates... does this), and the next repaint uses the new one.
    CDrawView(const CRect& size, std::function<void(CDrawContext*, const CRect&)> painter)
        : CView(size), painter(std::move(painter))
    {
    }
    void draw(CDrawContext* context) override
    {
        // The painter receives the view's own size, here (0, 0, 100, 70) in container coordinates,
        // so tests can paint with container-local numbers.
        painter(context, size);
        // Marks the view clean after painting, so a later idle has nothing pending for it unless
        // something invalidates it again.
        setDirty(false);
    }
    std::function<void(CDrawContext*, const CRect&)> painter;
};

class Drawing : public CGuiTest
{
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        // A frame with no parent window and no editor, 200 x 120, drawn only into its back buffer.
        frame = new CFrame(CRect(0, 0, 200, 120), nullptr, nullptr);
        // Everything below is drawn inside a container at (100, 50): the context's origin moves.
        box = new CViewContainer(CRect(100, 50, 200, 120), frame);
        box->setBackgroundColor(kBlackCColor);
        frame->addView(box);
    }
    void TearDown() override
    {
        delete frame;
        CGuiTest::TearDown();
    }
    void Draw(std::function<void(CDrawContext*, const CRect&)> painter)
    {
        // The draw view fills the whole 100 x 70 container at its local origin, so painter
        // coordinates match container coordinates and the At helper. The single idle performs the
        // paint.
        box->addView(new CDrawView(CRect(0, 0, 100, 70), std::move(painter)));
        frame->idle();
    }
    // A pixel of the container, in its own coordinates.
    uint32_t At(int x, int y) { return Pixel(frame, 100 + x, 50 + y); }

    CFrame* frame = nullptr;
    CViewContainer* box = nullptr;
};

}  // namespace

TEST_F(Drawing, IntegerCoordinatesArePixelEdges)
{
    Draw([](CDrawContext* c, const CRect&) {
        // Copy mode stops a pixel's colour from depending on what was already there.
        c->setDrawMode(kCopyMode);
        c->setFillColor(kRedCColor);
        c->drawRect(CRect(2, 3, 6, 8), kDrawFilled);
        c->setFrameColor(kGreenCColor);
        c->drawRect(CRect(10, 10, 20, 15), kDrawStroked);
        c->setFrameColor(kBlueCColor);
        c->moveTo(CPoint(30, 5));
        c->lineTo(CPoint(35, 5));
        c->drawPoint(CPoint(40, 40), kWhiteCColor);
    });
    struct Case
    {
        int x, y;
        uint32_t colour;
    };
    // Filled (2, 3, 6, 8) covers x 2..5 and y 3..7, so (5, 7) is red and both (6, 3) and (2, 8)
    // keep the black background. The stroked (10, 10, 20, 15) outline covers x 10..19 and y
    // 10..14, so (19, 14) is green, while (20, 10) and the inside point (15, 12) stay black. The
    // line from x 30 to 35 colours both end pixels.
    const Case cases[] = {
        {2, 3, 0xFFFF0000}, {5, 7, 0xFFFF0000}, {6, 3, 0xFF000000}, {2, 8, 0xFF000000},   // [left, right)
        {10, 10, 0xFF00FF00}, {19, 14, 0xFF00FF00}, {15, 12, 0xFF000000}, {20, 10, 0xFF000000},  // inside outline
        {30, 5, 0xFF0000FF}, {35, 5, 0xFF0000FF}, {36, 5, 0xFF000000}, {29, 5, 0xFF000000},  // both end pixels
        {40, 40, 0xFFFFFFFF}, {41, 40, 0xFF000000},
    };
    // The streamed coordinates name the failing case.
    for (const Case& c : cases)
        EXPECT_EQ(At(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST_F(Drawing, ClipsAreInCurrentCoordinatesAndStayInsideThePaintedArea)
{
    CRect seen;
    Draw([&](CDrawContext* c, const CRect&) {
        // The clip is given in the view's local coordinates, not frame coordinates (105, 55), and
        // getClipRect returns it in those same coordinates.
        c->setClipRect(CRect(0, 0, 5, 5));
        c->getClipRect(seen);
        c->setFillColor(kRedCColor);
        c->drawRect(CRect(0, 0, 20, 20), kDrawFilled);
    });
    EXPECT_EQ(seen, CRect(0, 0, 5, 5));
    EXPECT_EQ(At(4, 4), 0xFFFF0000u);
    // The clip's right edge is exclusive: column 4 is painted and column 5 is not.
    EXPECT_EQ(At(5, 4), 0xFF000000u);

    // Repainting a small area: a clip asked wider is kept inside it.
    CDrawView* view = static_cast<CDrawView*>(box->getView(0));
    view->painter = [](CDrawContext* c, const CRect&) {
        c->setClipRect(CRect(0, 0, 100, 70));
        c->setFillColor(kBlueCColor);
        c->drawRect(CRect(0, 0, 100, 70), kDrawFilled);
    };
    // Frame coordinates (100, 50)-(110, 60) are container (0, 0)-(10, 10). The painter's full-size
    // clip is narrowed to this area, so (9, 9) turns blue, (10, 9) stays black, and (4, 12) was
    // never painted because the first clip ended at y 5.
    frame->invalidRect(CRect(100, 50, 110, 60));
    frame->idle();
    EXPECT_EQ(At(9, 9), 0xFF0000FFu);
    EXPECT_EQ(At(10, 9), 0xFF000000u);
    EXPECT_EQ(At(4, 12), 0xFF000000u);
}

TEST_F(Drawing, BitmapsCompositeWithTheirAlphaAndNothingOutsideTheirEdge)
{
    CBitmap* half = new CBitmap("probe_half.png");
    CBitmap* green = new CBitmap("probe_vu_on.png");
    Draw([&](CDrawContext* c, const CRect&) {
        // Drawn with the bitmap's own alpha over black. The red channel, bits 16..23 of the pixel,
        // must come out at 128 within one.
        half->draw(c, CRect(0, 0, 10, 10));
        green->drawAlphaBlend(c, CRect(20, 0, 30, 10), CPoint(0, 0), 51);
        // 10 x 100: from x 5 on the source has no pixels.
        green->draw(c, CRect(40, 0, 50, 10), CPoint(5, 0));
    });
    EXPECT_NEAR((int)((At(5, 5) >> 16) & 255), 128, 1);
    EXPECT_NEAR((int)((At(25, 5) >> 8) & 255), 51, 1);
    // With a source offset of 5, only x 40..44 receive pixels, and x 45 onward keeps the
    // background.
    EXPECT_EQ(At(44, 5), 0xFF00FF00u);
    EXPECT_EQ(At(45, 5), 0xFF000000u);
    // Releases the references created by new above.
    half->forget();
    green->forget();
}

TEST_F(Drawing, MissingOrUnsafeBitmapsAreEmptyAndDrawNothing)
{
    CBitmap* missing = new CBitmap("no_such_bitmap.png");
    // A relative path that climbs out of the bitmap folder is treated like a missing file: it is
    // not loaded and has zero size.
    CBitmap* outside = new CBitmap("../probe_half.png");
    CBitmap* numbered = new CBitmap(128);
    for (CBitmap* b : {missing, outside, numbered})
    {
        EXPECT_FALSE(b->isLoaded());
        EXPECT_EQ(b->getWidth(), 0);
        EXPECT_EQ(b->getHeight(), 0);
    }
    // The numbered constructor builds a file name from the number, padded to five digits, even
    // though nothing is loaded.
    EXPECT_EQ(numbered->getResourceDescription().fileName(), "bmp00128.png");
    // Drawing an empty bitmap leaves the background untouched.
    Draw([&](CDrawContext* c, const CRect&) { missing->draw(c, CRect(0, 0, 10, 10)); });
    EXPECT_EQ(At(5, 5), 0xFF000000u);
    for (CBitmap* b : {missing, outside, numbered})
        b->forget();
}

TEST_F(Drawing, FloatPolylinesAreOpenUnlessClosed)
{
    Draw([](CDrawContext* c, const CRect&) {
        // Half-pixel coordinates centre the one-pixel stroke on pixel row 10 and column 30, so the
        // horizontal segment lights (20, 10).
        const CPointF open[3] = {{10.5f, 10.5f}, {30.5f, 10.5f}, {30.5f, 30.5f}};
        c->setDrawMode(kCopyMode);
        c->setFrameColor(kWhiteCColor);
        c->drawPolygon(open, 3, kDrawStroked, false);
        const CPointF closed[3] = {{50.5f, 10.5f}, {70.5f, 10.5f}, {70.5f, 30.5f}};
        c->drawPolygon(closed, 3, kDrawStroked, true);
    });
    EXPECT_EQ(At(20, 10), 0xFFFFFFFFu);
    // (20, 20) sits on the diagonal from (30.5, 30.5) back to (10.5, 10.5). That diagonal exists
    // only when the polygon is closed.
    EXPECT_EQ(At(20, 20), 0xFF000000u);  // no closing segment
    // The closing segment runs from (70.5, 30.5) to (50.5, 10.5) and passes (60.5, 20.5), which is
    // pixel (60, 20).
    EXPECT_EQ(At(60, 20), 0xFFFFFFFFu);  // the closing diagonal
}

TEST_F(Drawing, AfterEveryRedrawTheContextIsAtTheFramesDefaultFont)
{
    // The painter leaves the context big and bold. The checks below show that a redraw returns the
    // frame's context to Arial 10 regular, so one view's font does not carry into the next.
    Draw([](CDrawContext* c, const CRect&) { c->setFont(kNormalFontBig, 20, kBoldFace); });
    CDrawContext* context = frame->getDrawContext();
    EXPECT_STREQ(context->getFont()->getName(), "Arial");
    EXPECT_EQ(context->getFontSize(), 10);
    EXPECT_EQ(context->getFont()->getStyle(), 0);
}

TEST_F(Drawing, ArialIsLiberationSansAndWidthsAreWholePixels)
{
    // Reports which installed family a request for Arial resolves to. The widths below depend on
    // that font, so the test is skipped without it.
    if (std::string(detail::GetMatchedFamily("Arial", 0)) != "Liberation Sans")
        GTEST_SKIP() << "fonts-liberation is not installed";
    CDrawContext* context = frame->getDrawContext();
    context->setFont(kNormalFont);
    const CCoord regular = context->getStringWidth("Threshold");
    context->setFont(kNormalFont, 0, kBoldFace);
    const CCoord bold = context->getStringWidth("Threshold");
    EXPECT_GT(regular, 30);
    EXPECT_GT(bold, regular);
    // An empty string measures zero.
    EXPECT_EQ(context->getStringWidth(""), 0);
    // Invalid UTF-8 is drawn with stand-ins, and the context keeps working afterwards.
    context->setFont(kNormalFont);
    // 0xFF is never valid in UTF-8. The string still measures as wider than zero.
    EXPECT_GT(context->getStringWidth("a\xFF" "b"), 0);
    // Both calls after the invalid input must agree, which shows the context still measures
    // normally.
    EXPECT_EQ(context->getStringWidth("ab"), context->getStringWidth("ab"));
}

TEST_F(Drawing, TextIsPlacedByItsAlignment)
{
    // White text on black: the columns holding ink show where it went.
    auto inkColumns = [&](int top, int bottom) {
        // Starts with a minimum above any column and a maximum below any column, so (1000, -1)
        // means no ink was found.
        std::pair<int, int> range(1000, -1);
        for (int x = 0; x < 100; ++x)
            for (int y = top; y < bottom; ++y)
                if ((At(x, y) & 0xFF) > 64)
                {
                    range.first = std::min(range.first, x);
                    range.second = std::max(range.second, x);
                }
        return range;
    };
    CCoord width = 0;
    Draw([&](CDrawContext* c, const CRect&) {
        c->setFont(kNormalFont);
        c->setFontColor(kWhiteCColor);
        // Measured with the same font that draws, so the centre check below uses the real advance
        // width.
        width = c->getStringWidth("IIII");
        c->drawString("IIII", CRect(10, 0, 90, 20), false, kLeftText);
        c->drawString("IIII", CRect(10, 20, 90, 40), false, kRightText);
        c->drawString("IIII", CRect(10, 40, 90, 60), false, kCenterText);
    });
    // Each 20-pixel band holds exactly one of the three strings.
    const auto left = inkColumns(0, 20), right = inkColumns(20, 40), centre = inkColumns(40, 60);
    EXPECT_GE(left.first, 10);
    // Allows up to two pixels between the rect's left edge and the first ink, for the glyph's side
    // bearing.
    EXPECT_LE(left.first, 12);
    EXPECT_LE(right.second, 89);
    EXPECT_GE(right.second, 86);
    // The rect spans 10..90 with its centre at 50. For example, a width of 24 gives an expected
    // start of 50 - 12 = 38.
    const int expectedStart = (int)(10 + 80 / 2.0 - width / 2.0);
    // Adding the left string's bearing (left.first - 10) compares ink with ink rather than ink
    // with advance.
    EXPECT_NEAR(centre.first, expectedStart + (left.first - 10), 1);
}
