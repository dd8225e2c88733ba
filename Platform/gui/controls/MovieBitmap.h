// A display-only strip of images; the value chooses one, rounded.
#pragma once

#include "Control.h"

namespace VSTGUI {

// Both bases hold state: CControl holds the value and background, and IMultiBitmapControl holds
// the image height and count.
class CMovieBitmap : public CControl, public IMultiBitmapControl
{
public:
    // Sizes each image to the control's height and counts how many fit in the bitmap.
    CMovieBitmap(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 const CPoint& offset = CPoint(0, 0));
    // Takes the count and height as given, without reading the bitmap's height.
    CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPixmaps, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint(0, 0));
    CMovieBitmap(const CMovieBitmap& other);

    void draw(CDrawContext* context) override;
    void setHeightOfOneImage(const CCoord& height) override;
    void autoComputeHeightOfOneImage() override;
    long getNumSubPixmaps() const { return subPixmaps; }

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CMovieBitmap(*this); }

protected:
    // Added to the source point of every drawn image.
    CPoint offset;
};

}  // namespace VSTGUI
