/*
 * Draws a level meter by painting the lit part of the area from the on bitmap and the rest from
 * the off bitmap, quantized to whole LED steps. The two bitmaps are shared through remember and
 * forget, which the constructors, setters and destructor keep balanced. Each draw turns value into
 * a shown level that may drop by at most decreaseValue below the last one, and stores it in
 * oldValue for the next draw.
 */
#include "VuMeter.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"

namespace VSTGUI {

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, long nbLed, long style)
    : CControl(size, nullptr, 0, nullptr), onBitmap(onBitmap), offBitmap(offBitmap), nbLed(nbLed), style(style)
{
    if (onBitmap)
        onBitmap->remember();
    if (offBitmap)
        offBitmap->remember();
}

CVuMeter::CVuMeter(const CVuMeter& other)
    : CControl(other),
      onBitmap(other.onBitmap),
      offBitmap(other.offBitmap),
      nbLed(other.nbLed),
      style(other.style),
      decreaseValue(other.decreaseValue)
{
    if (onBitmap)
        onBitmap->remember();
    if (offBitmap)
        offBitmap->remember();
}

CVuMeter::~CVuMeter()
{
    if (onBitmap)
        onBitmap->forget();
    if (offBitmap)
        offBitmap->forget();
}

bool CVuMeter::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CVuMeter") == 0)
        return true;
    return CControl::isTypeOf(s);
}

// The new bitmap is remembered before the old one is forgotten, so passing the bitmap already held
// cannot release it in between.
void CVuMeter::setOnBitmap(CBitmap* bitmap)
{
    if (bitmap)
        bitmap->remember();
    if (onBitmap)
        onBitmap->forget();
    onBitmap = bitmap;
    setDirty();
}

void CVuMeter::setOffBitmap(CBitmap* bitmap)
{
    if (bitmap)
        bitmap->remember();
    if (offBitmap)
        offBitmap->forget();
    offBitmap = bitmap;
    setDirty();
}

void CVuMeter::setDirty(const bool val)
{
    CView::setDirty(val);
}

void CVuMeter::draw(CDrawContext* context)
{
    if (!onBitmap || nbLed <= 0)
    {
        // Nothing to show; settle so the meter does not ask for a redraw every idle.
        oldValue = value;
        CView::setDirty(false);
        return;
    }
    bounceValue();
    // Falling levels decay and rising ones jump. For example, with oldValue 0.8, decreaseValue 0.1
    // and value 0.3, the shown level is 0.7; with value 0.9 it is 0.9.
    float shown = oldValue - decreaseValue;
    if (shown < value)
        shown = value;
    oldValue = shown;

    if (style & kHorizontal)
    {
        const long width = onBitmap->getWidth();
        // The lit width snaps to whole LEDs. With vmin 0, nbLed 10, shown 0.43 and a 200 px
        // bitmap: 4.3 + 0.5 truncates to 4, and 4 / 10 * 200 gives 80 px lit from the left.
        const long split = (long)(((long)(nbLed * (shown - vmin) + 0.5f) / (float)nbLed) * width);
        CRect on(size.left, size.top, size.left + split, size.bottom);
        on.bound(size);
        onBitmap->draw(context, on, CPoint(0, 0));
        if (offBitmap)
        {
            CRect off(size.left + split, size.top, size.right, size.bottom);
            off.bound(size);
            // The source offset equals the split, so the off bitmap lines up pixel for pixel with
            // the on bitmap across the whole meter.
            offBitmap->draw(context, off, CPoint(split, 0));
        }
    }
    else
    {
        const long height = onBitmap->getHeight();
        // Here split measures the unlit part from the top. With vmax 1, shown 0.43, 10 LEDs and
        // height 100: 5.7 + 0.5 truncates to 6, giving 60 px off at the top and the on bitmap from
        // y 60 down.
        const long split = (long)(((long)(nbLed * (vmax - shown) + 0.5f) / (float)nbLed) * height);
        if (offBitmap)
        {
            CRect off(size.left, size.top, size.right, size.top + split);
            off.bound(size);
            offBitmap->draw(context, off, CPoint(0, 0));
        }
        CRect on(size.left, size.top + split, size.right, size.bottom);
        on.bound(size);
        onBitmap->draw(context, on, CPoint(0, split));
    }
    CView::setDirty(false);
}

}  // namespace VSTGUI
