/*
 * Turns a pointer position into one of a fixed number of switch positions and shows each position
 * as one image of a vertical strip. A press or drag asks the subclass's positionAt for the slot
 * under the pointer and stores position / (positions - 1) as the value in 0..1. It notifies the
 * listener only when the value changed, and draw reverses the mapping to pick the image.
 * onMouseDown opens an edit and onMouseUp closes it.
 */
#include "Switches.h"

#include <cstring>

#include "Platform/gui/draw/Bitmap.h"

namespace VSTGUI {

CSwitchBase::CSwitchBase(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                         CCoord heightOfOneImage, long positions, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), positions(positions)
{
    // These fields are inherited, so they are assigned in the body rather than in the initializer
    // list.
    this->subPixmaps = subPixmaps;
    this->heightOfOneImage = heightOfOneImage;
}

CSwitchBase::CSwitchBase(const CSwitchBase& other)
    : CControl(other), IMultiBitmapControl(other), offset(other.offset), positions(other.positions)
{
}

void CSwitchBase::draw(CDrawContext* context)
{
    if (pBackground && heightOfOneImage > 0)
    {
        long frame = 0;
        // Picks the image by rounding value times (positions - 1). A value of 0.667 with 4
        // positions gives frame 2, read heightOfOneImage * 2 below offset; values above 1 are
        // capped, and 0 or less uses the first image.
        if (positions > 1 && value > 0.f)
            frame = (long)((value > 1.f ? 1.f : value) * (float)(positions - 1) + 0.5f);
        const CPoint source(offset.h, offset.v + frame * heightOfOneImage);
        drawBitmap(context, pBackground, size, source);
    }
    setDirty(false);
}

CMouseEventResult CSwitchBase::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    if (checkDefaultValue(buttons))
    {
        endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // The press itself selects a position, so a click without any movement still sets the value.
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSwitchBase::onMouseMoved(CPoint& where, const long& buttons)
{
    if (buttons & kLButton)
    {
        // A position becomes the value position / (positions - 1), so position 2 of 4 gives 2/3;
        // with one position or fewer the value stays 0.
        value = positions > 1 ? (float)positionAt(where) / (float)(positions - 1) : 0.f;
        if (value > 1.f)
            value = 1.f;
        else if (value < 0.f)
            value = 0.f;
        if (isDirty() && listener)
            listener->valueChanged(this);
        if (isDirty())
            invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult CSwitchBase::onMouseUp(CPoint&, const long&)
{
    endEdit();
    return kMouseEventHandled;
}

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                                 CCoord heightOfOneImage, long positions, CBitmap* background,
                                 const CPoint& offset)
    : CSwitchBase(size, listener, tag, subPixmaps, heightOfOneImage, positions, background, offset)
{
}

bool CVerticalSwitch::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CVerticalSwitch") == 0)
        return true;
    // Answers for its own name and otherwise asks CControl directly.
    return CControl::isTypeOf(s);
}

long CVerticalSwitch::positionAt(const CPoint& where) const
{
    if (positions <= 0 || size.height() <= 0)
        return 0;
    // Splits the height into equal slots. A height of 80 with 4 positions gives slots of 20, so a
    // pointer 45 pixels below the top falls in position 2; points outside the view are clamped to
    // the first or last position.
    const double slot = (double)size.height() / (double)positions;
    const long position = (long)((where.v - size.top) / slot);
    return position < 0 ? 0 : (position >= positions ? positions - 1 : position);
}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                                     CCoord heightOfOneImage, long positions, CBitmap* background,
                                     const CPoint& offset)
    : CSwitchBase(size, listener, tag, subPixmaps, heightOfOneImage, positions, background, offset)
{
}

bool CHorizontalSwitch::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CHorizontalSwitch") == 0)
        return true;
    return CControl::isTypeOf(s);
}

long CHorizontalSwitch::positionAt(const CPoint& where) const
{
    if (positions <= 0 || size.width() <= 0)
        return 0;
    // The same slotting along the width, measured from the left edge.
    const double slot = (double)size.width() / (double)positions;
    const long position = (long)((where.h - size.left) / slot);
    return position < 0 ? 0 : (position >= positions ? positions - 1 : position);
}

}  // namespace VSTGUI
