// Rectangle and point rules the views rely on: which edges are inside, what overlaps.
#include <gtest/gtest.h>

#include "Platform/gui/vstgui.h"

using namespace VSTGUI;

TEST(GuiGeometry, ConstructorKeepsOrderCallOperatorNormalises)
{
    // The constructor stores the edges as given, even with right below left.
    const CRect given(10, 20, 5, 8);
    EXPECT_EQ(given.left, 10);
    EXPECT_EQ(given.right, 5);
    CRect normalised;
    // The call operator sorts the edges so that left <= right and top <= bottom.
    normalised(10, 20, 5, 8);
    EXPECT_EQ(normalised, CRect(5, 8, 10, 20));
    // After normalising, x equals the left edge and y2 equals the bottom edge.
    EXPECT_EQ(normalised.x, 5);
    EXPECT_EQ(normalised.y2, 20);
}

TEST(GuiGeometry, EdgesAreInsideForPointsButNotForRectangles)
{
    const CRect r(10, 10, 20, 20);
    struct Case
    {
        CPoint p;
        bool isInside;     // CPoint::isInside, inclusive
        bool pointInside;  // CRect::pointInside, exclusive
    };
    const Case cases[] = {
        {CPoint(10, 10), true, true},  {CPoint(19, 19), true, true},  {CPoint(20, 20), true, false},
        {CPoint(20, 15), true, false}, {CPoint(9, 15), false, false}, {CPoint(15, 21), false, false},
    };
    // Points on the right or bottom edge, such as (20, 15), are inside for CPoint::isInside but
    // not for CRect::pointInside.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.p.isInside(r), c.isInside) << c.p.h << "," << c.p.v;
        EXPECT_EQ(r.pointInside(c.p), c.pointInside) << c.p.h << "," << c.p.v;
    }
}

TEST(GuiGeometry, TouchingRectanglesOverlapAndBoundNeverGoesNegative)
{
    const CRect a(0, 0, 10, 10);
    // Rectangles that only share an edge or meet at a boundary count as overlapping.
    EXPECT_TRUE(a.rectOverlap(CRect(10, 0, 20, 10)));
    EXPECT_TRUE(a.rectOverlap(CRect(5, 10, 8, 12)));
    // A one-pixel gap means no overlap.
    EXPECT_FALSE(a.rectOverlap(CRect(11, 0, 20, 10)));

    CRect apart(a);
    // Bounding by a disjoint rect gives an empty rect with widths and heights that are never
    // negative.
    apart.bound(CRect(30, 30, 40, 40));
    EXPECT_TRUE(apart.isEmpty());
    EXPECT_GE(apart.width(), 0);
    EXPECT_GE(apart.height(), 0);

    CRect both(a);
    both.unite(CRect(20, -5, 25, 3));
    // Unite takes the smaller left and top and the larger right and bottom: (0, -5, 25, 10).
    EXPECT_EQ(both, CRect(0, -5, 25, 10));
    // Zero width alone makes a rect empty.
    EXPECT_TRUE(CRect(5, 5, 5, 9).isEmpty());
}
