/*
 * Defines the named colours and the CRect operations that normalise, intersect and unite in place.
 */
#include "GuiTypes.h"

#include <algorithm>

namespace VSTGUI {

// White with zero alpha, so only the alpha marks it transparent.
const CColor kTransparentCColor = {255, 255, 255, 0};
const CColor kBlackCColor = {0, 0, 0, 255};
const CColor kWhiteCColor = {255, 255, 255, 255};
const CColor kGreyCColor = {127, 127, 127, 255};
const CColor kRedCColor = {255, 0, 0, 255};
const CColor kGreenCColor = {0, 255, 0, 255};
const CColor kBlueCColor = {0, 0, 255, 255};
const CColor kYellowCColor = {255, 255, 0, 255};
const CColor kCyanCColor = {0, 255, 255, 255};
const CColor kMagentaCColor = {255, 0, 255, 255};

CRect& CRect::operator()(CCoord l, CCoord t, CCoord r, CCoord b)
{
    left = l;
    top = t;
    right = r;
    bottom = b;
    // For example, (10, 0, 0, 5) ends as left 0, top 0, right 10, bottom 5.
    return normalize();
}

CRect& CRect::normalize()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return *this;
}

CRect& CRect::bound(const CRect& r)
{
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    // Clamps disjoint rectangles to zero size. {0,0,10,10} bound to {20,0,30,10} gives left 20 and
    // right 10, so right becomes 20, width 0, and isEmpty is true.
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    return *this;
}

CRect& CRect::unite(const CRect& r)
{
    // An empty rectangle still counts. {0,0,0,0} united with {5,5,10,10} gives {0,0,10,10}.
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
    return *this;
}

}  // namespace VSTGUI
