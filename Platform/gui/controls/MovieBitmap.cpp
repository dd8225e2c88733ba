/*
 * Draws one image of a vertical strip held in the background bitmap, chosen from the value; no
 * input is handled here. The image height and count come either from the control's height and the
 * bitmap's height, or from the caller. setHeightOfOneImage recomputes the count from the bitmap.
 */
#include "MovieBitmap.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"

namespace VSTGUI {

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset)
{
    heightOfOneImage = size.height();
    subPixmaps = (background && heightOfOneImage > 0) ? background->getHeight() / heightOfOneImage : 0;
}

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                           CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset)
{
    this->heightOfOneImage = heightOfOneImage;
    this->subPixmaps = subPixmaps;
}

CMovieBitmap::CMovieBitmap(const CMovieBitmap& other)
    : CControl(other), IMultiBitmapControl(other), offset(other.offset)
{
}

bool CMovieBitmap::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CMovieBitmap") == 0)
        return true;
    return CControl::isTypeOf(s);
}

void CMovieBitmap::setHeightOfOneImage(const CCoord& height)
{
    IMultiBitmapControl::setHeightOfOneImage(height);
    subPixmaps = (pBackground && height > 0) ? pBackground->getHeight() / height : 0;
}

void CMovieBitmap::autoComputeHeightOfOneImage()
{
    setHeightOfOneImage(size.height());
}

void CMovieBitmap::draw(CDrawContext* context)
{
    // Clamps the stored value itself, not just the image that is drawn.
    if (value > 1.f)
        value = 1.f;
    if (pBackground && heightOfOneImage > 0 && subPixmaps > 0)
    {
        long frame = 0;
        // Values at or below 0, and NaN, stay on image 0. Example with 10 images: 0.5 gives 0.5 ×
        // 9 + 0.5 = 5, so image 5.
        if (value > 0.f)
            frame = (long)(value * (float)(subPixmaps - 1) + 0.5f);
        // offset moves where the strip starts within the bitmap.
        const CPoint source(offset.h, offset.v + frame * heightOfOneImage);
        drawBitmap(context, pBackground, size, source);
    }
    setDirty(false);
}

}  // namespace VSTGUI
