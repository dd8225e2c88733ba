// Geometry, colours and the shared enums of the GUI library (3.6 values and semantics).
#pragma once

#include "Platform/vst2/AEffect.h"  // the virtual keys and modifiers of VstKeyCode

namespace VSTGUI {

// Integer coordinates, so halving (as in getCenter) truncates.
typedef long CCoord;

struct CRect;

struct CPoint
{
    CPoint(CCoord h = 0, CCoord v = 0) : h(h), v(v) {}

    CPoint& operator()(CCoord newH, CCoord newV)
    {
        h = newH;
        v = newV;
        return *this;
    }
    CPoint& offset(CCoord dh, CCoord dv)
    {
        h += dh;
        v += dv;
        return *this;
    }
    bool operator==(const CPoint& other) const { return h == other.h && v == other.v; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
    // Inclusive of the right and bottom edges, as 3.6 had it.
    bool isInside(const CRect& r) const;

    // h and x name the same storage, as do v and y, so either pair reads and writes the same
    // coordinate.
    union
    {
        CCoord h;
        CCoord x;
    };
    union
    {
        CCoord v;
        CCoord y;
    };
};

// A point with float coordinates, used as given by the polygon and line calls.
struct CPointF
{
    float x;
    float y;
};

struct CRect
{
    // Stores the edges as given. CRect(10, 0, 0, 5) has width -10 until normalize is called.
    CRect(CCoord l = 0, CCoord t = 0, CCoord r = 0, CCoord b = 0) : left(l), top(t), right(r), bottom(b) {}

    // Stores normalised, unlike the constructor.
    CRect& operator()(CCoord l, CCoord t, CCoord r, CCoord b);
    bool operator==(const CRect& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }

    // Negative when the rectangle is not normalised.
    CCoord width() const { return right - left; }
    CCoord height() const { return bottom - top; }
    CCoord getWidth() const { return right - left; }
    CCoord getHeight() const { return bottom - top; }
    // Keeps left fixed and moves right.
    CRect& setWidth(CCoord w)
    {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h)
    {
        bottom = top + h;
        return *this;
    }
    CRect& offset(CCoord dx, CCoord dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Positive values shrink both opposite edges. inset(2, 3) on {0,0,10,10} gives {2,3,8,7}.
    CRect& inset(CCoord dx, CCoord dy)
    {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // The arguments become the new left and top, and the width and height are kept.
    CRect& moveTo(CCoord dx, CCoord dy)
    {
        const CCoord w = width(), h = height();
        left = dx;
        top = dy;
        right = dx + w;
        bottom = dy + h;
        return *this;
    }
    CRect& normalize();

    CPoint getTopLeft() const { return CPoint(left, top); }
    CPoint getTopRight() const { return CPoint(right, top); }
    CPoint getBottomLeft() const { return CPoint(left, bottom); }
    CPoint getBottomRight() const { return CPoint(right, bottom); }
    // Integer halving: {0,0,5,5} gives (2,2).
    CPoint getCenter() const { return CPoint(left + width() / 2, top + height() / 2); }
    CRect& setTopLeft(const CPoint& p)
    {
        left = p.h;
        top = p.v;
        return *this;
    }
    CRect& setBottomRight(const CPoint& p)
    {
        right = p.h;
        bottom = p.v;
        return *this;
    }

    // Exclusive of the right and bottom edges.
    bool pointInside(const CPoint& p) const { return p.h >= left && p.h < right && p.v >= top && p.v < bottom; }
    // Zero or negative width or height counts as empty, so an unnormalised rectangle is empty too.
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    // Inclusive: rectangles that touch overlap.
    bool rectOverlap(const CRect& r) const
    {
        // {0,0,10,10} and {10,0,20,10} overlap here, though pointInside would not put (10,0) in
        // the first.
        return !(right < r.left || left > r.right || bottom < r.top || top > r.bottom);
    }
    // Intersects in place; never leaves a negative size.
    CRect& bound(const CRect& r);
    // The bounding box of both.
    CRect& unite(const CRect& r);

    // Each edge has a second name sharing its storage: left/x, top/y, right/x2, bottom/y2.
    union
    {
        CCoord left;
        CCoord x;
    };
    union
    {
        CCoord top;
        CCoord y;
    };
    union
    {
        CCoord right;
        CCoord x2;
    };
    union
    {
        CCoord bottom;
        CCoord y2;
    };
};

inline bool CPoint::isInside(const CRect& r) const
{
    // For example, (10,10) lies inside {0,0,10,10} here but not by CRect::pointInside.
    return h >= r.left && h <= r.right && v >= r.top && v <= r.bottom;
}

// Stays an aggregate so that {200, 200, 200, 255} initialises it.
struct CColor
{
    unsigned char red;
    unsigned char green;
    unsigned char blue;
    unsigned char alpha;

    bool operator==(const CColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

// With no arguments gives opaque black.
inline CColor MakeCColor(unsigned char r = 0, unsigned char g = 0, unsigned char b = 0, unsigned char a = 255)
{
    return CColor{r, g, b, a};
}

extern const CColor kTransparentCColor;
extern const CColor kBlackCColor;
extern const CColor kWhiteCColor;
extern const CColor kGreyCColor;
extern const CColor kRedCColor;
extern const CColor kGreenCColor;
extern const CColor kBlueCColor;
extern const CColor kYellowCColor;
extern const CColor kCyanCColor;
extern const CColor kMagentaCColor;

// Bit flags that put mouse buttons, modifiers and double-click together in one long. Bit 0 is
// unused.
enum CButton
{
    kLButton = 1 << 1,
    kMButton = 1 << 2,
    kRButton = 1 << 3,
    kShift = 1 << 4,
    kControl = 1 << 5,
    kAlt = 1 << 6,
    kApple = 1 << 7,
    kButton4 = 1 << 8,
    kButton5 = 1 << 9,
    kDoubleClick = 1 << 10,
    // Set by a platform that reports the wheel direction as inverted (never on X11).
    kWheelInverted = 1 << 11,
};

enum CMouseEventResult
{
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    // Tells the caller the press was handled and the view wants no moved or up events for it, as
    // COnOffButton returns.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
};

enum CKnobMode
{
    kCircularMode = 0,
    kRelativCircularMode,
    kLinearMode,
};

// Style bits that are combined with |.
enum CControlEnum
{
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,
    kLeft = 1 << 3,
    kRight = 1 << 4,
    kTop = 1 << 5,
    kBottom = 1 << 6,
    k3DIn = 1 << 7,
    k3DOut = 1 << 8,
    kPopupStyle = 1 << 9,
    kCheckStyle = 1 << 10,
    // Shares bit 0 with kHorizontal, so its value is 1025, and a test for kCheckStyle is also true
    // for it.
    kMultipleCheckStyle = kCheckStyle | 1,
    kNoTextStyle = 1 << 11,
    kNoDrawStyle = 1 << 12,
    kDoubleClickStyle = 1 << 13,
    kNoFrame = 1 << 14,
};

enum CHoriTxtAlign
{
    kLeftText = 0,
    kCenterText,
    kRightText,
};

enum CDrawMode
{
    kCopyMode = 0,
    kOrMode,
    kXorMode,
    kAntialias,
};

enum CDrawStyle
{
    kDrawStroked = 0,
    kDrawFilled,
    kDrawFilledAndStroked,
};

enum CLineStyle
{
    kLineSolid = 0,
    kLineOnOffDash,
};

// Bits that combine, e.g. kBoldFace | kItalicFace.
enum CTxtFace
{
    kNormalFace = 0,
    kBoldFace = 1 << 0,
    kItalicFace = 1 << 1,
    kUnderlineFace = 1 << 2,
};

enum CMouseWheelAxis
{
    kMouseWheelAxisX = 0,
    kMouseWheelAxisY,
};

// kMessageUnknown is what CBaseObject::notify returns by default.
enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

enum CCursorType
{
    kCursorDefault = 0,
    kCursorWait,
    kCursorHSize,
    kCursorVSize,
    kCursorSizeAll,
    kCursorNESWSize,
    kCursorNWSESize,
    kCursorCopy,
    kCursorNotAllowed,
    kCursorHand,
};

}  // namespace VSTGUI

