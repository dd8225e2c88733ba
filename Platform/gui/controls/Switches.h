// Multi-position switches: a vertical bitmap strip, one image per position.
#pragma once

#include "Control.h"

namespace VSTGUI {

// Shared switch logic: subclasses supply positionAt, and the base maps positions to values and
// values to images.
class CSwitchBase : public CControl, public IMultiBitmapControl
{
public:
    CSwitchBase(const CRect& size, CControlListener* listener, long tag, long subPixmaps, CCoord heightOfOneImage,
                long positions, CBitmap* background, const CPoint& offset);
    CSwitchBase(const CSwitchBase& other);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const long& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const long& buttons) override;
    // One image per view height, so each image in the strip fills the control exactly.
    void autoComputeHeightOfOneImage() override { heightOfOneImage = size.height(); }
    long getPositions() const { return positions; }

protected:
    // The position under the pointer, 0 .. positions - 1.
    virtual long positionAt(const CPoint& where) const = 0;

    // Where the first image starts inside the background bitmap; later images follow below it.
    CPoint offset;
    // The number of positions; 1 or less keeps the value at 0 and always shows the first image.
    long positions;
};

// Positions stacked from top to bottom.
class CVerticalSwitch : public CSwitchBase
{
public:
    CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                    CCoord heightOfOneImage, long positions, CBitmap* background,
                    const CPoint& offset = CPoint(0, 0));
    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CVerticalSwitch(*this); }

protected:
    long positionAt(const CPoint& where) const override;
};

// Positions laid out from left to right.
class CHorizontalSwitch : public CSwitchBase
{
public:
    CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                      CCoord heightOfOneImage, long positions, CBitmap* background,
                      const CPoint& offset = CPoint(0, 0));
    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CHorizontalSwitch(*this); }

protected:
    long positionAt(const CPoint& where) const override;
};

}  // namespace VSTGUI
