/*
 * Paints a control's value as text, or a label's own string, through one shared routine. draw
 * turns the float value into text with the three-argument converter, else the two-argument one,
 * else a two-decimal format. It hands the result to drawText, which paints a background bitmap or
 * a filled and framed rectangle, then optional 3D edges, then the text clipped to the view with an
 * optional shadow. The font is shared by reference count: each constructor and setFont take a
 * reference, and the destructor drops it. The color, alignment and style setters mark the view
 * dirty only on a real change, and drawing clears the mark.
 */
#include "ParamDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/gui/draw/Bitmap.h"
#include "Platform/gui/draw/DrawContext.h"

namespace VSTGUI {

// Style and background go to the members, while the listener and tag passed to CControl are null
// and 0. The shared normal font gets one reference here, which the destructor releases.
CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, const long style)
    : CControl(size, nullptr, 0, background), style(style), fontID(kNormalFont)
{
    fontID->remember();
    fontColor = kWhiteCColor;
    backColor = kBlackCColor;
    frameColor = kBlackCColor;
    shadowColor = kRedCColor;
}

// Shares the other display's font and converters; the extra remember() keeps the font's count
// equal to the number of displays using it.
CParamDisplay::CParamDisplay(const CParamDisplay& other)
    : CControl(other),
      stringConvert(other.stringConvert),
      stringConvert2(other.stringConvert2),
      userData(other.userData),
      horiTxtAlign(other.horiTxtAlign),
      style(other.style),
      fontID(other.fontID),
      fontColor(other.fontColor),
      backColor(other.backColor),
      frameColor(other.frameColor),
      shadowColor(other.shadowColor),
      bTextTransparencyEnabled(other.bTextTransparencyEnabled),
      bAntialias(other.bAntialias)
{
    if (fontID)
        fontID->remember();
}

CParamDisplay::~CParamDisplay()
{
    if (fontID)
        fontID->forget();
}

bool CParamDisplay::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CParamDisplay") == 0)
        return true;
    return CControl::isTypeOf(s);
}

// Takes the new reference before dropping the old one, so passing the font already in use never
// lets its count reach zero in between. A null font is accepted and stored.
void CParamDisplay::setFont(CFontRef font)
{
    if (font)
        font->remember();
    if (fontID)
        fontID->forget();
    fontID = font;
    setDirty();
}

// Like the other color setters, this marks the view dirty only when the color really changes,
// which avoids needless redraws.
void CParamDisplay::setFontColor(CColor color)
{
    if (color != fontColor)
    {
        fontColor = color;
        setDirty();
    }
}

void CParamDisplay::setBackColor(CColor color)
{
    if (color != backColor)
    {
        backColor = color;
        setDirty();
    }
}

void CParamDisplay::setFrameColor(CColor color)
{
    if (color != frameColor)
    {
        frameColor = color;
        setDirty();
    }
}

void CParamDisplay::setShadowColor(CColor color)
{
    if (color != shadowColor)
    {
        shadowColor = color;
        setDirty();
    }
}

void CParamDisplay::setHoriAlign(CHoriTxtAlign align)
{
    if (align != horiTxtAlign)
    {
        horiTxtAlign = align;
        setDirty();
    }
}

void CParamDisplay::setStyle(long val)
{
    if (val != style)
    {
        style = val;
        setDirty();
    }
}

void CParamDisplay::setStringConvert(void (*convert)(float, char*))
{
    stringConvert = convert;
}

void CParamDisplay::setStringConvert(void (*convert)(float, char*, void*), void* data)
{
    stringConvert2 = convert;
    userData = data;
}

// stringConvert2 wins when both converters are set; with neither, a value of 0.5 is shown as
// "0.50".
void CParamDisplay::draw(CDrawContext* context)
{
    // Converters write into a buffer of 256 bytes, as in 3.6.
    char string[256];
    // Starts empty, so a converter that writes nothing leads to no text being drawn.
    string[0] = 0;
    if (stringConvert2)
        stringConvert2(value, string, userData);
    else if (stringConvert)
        stringConvert(value, string);
    else
        std::snprintf(string, sizeof(string), "%2.2f", value);
    // Forces a terminator even if a converter filled the whole buffer.
    string[sizeof(string) - 1] = 0;
    drawText(context, string);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* newBack)
{
    // The dirty mark is cleared before any early return, so views with kNoDrawStyle also count as
    // drawn.
    setDirty(false);
    if (style & kNoDrawStyle)
        return;

    // A bitmap passed by the caller takes precedence over the view's own background. The fill and
    // frame are drawn only when neither bitmap exists and transparency is off.
    if (newBack)
        drawBitmap(context, newBack, size);
    else if (pBackground)
        drawBitmap(context, pBackground, size);
    else if (!bTransparencyEnabled)
    {
        context->setFillColor(backColor);
        context->drawRect(size, kDrawFilled);
        // A plain frame is drawn only when no 3D edge and no kNoFrame is requested.
        if (!(style & (k3DIn | k3DOut | kNoFrame)))
        {
            context->setFrameColor(frameColor);
            context->drawRect(size, kDrawStroked);
        }
    }

    if (style & (k3DIn | k3DOut))
    {
        // Light and dark edges: raised for 3D out, sunken for 3D in.
        const CColor light = (style & k3DIn) ? backColor : frameColor;
        const CColor dark = (style & k3DIn) ? frameColor : backColor;
        const CDrawMode mode = context->getDrawMode();
        context->setDrawMode(kCopyMode);
        context->setLineWidth(1);
        context->setFrameColor(light);
        context->moveTo(CPoint(size.left, size.bottom - 1));
        context->lineTo(CPoint(size.left, size.top));
        context->lineTo(CPoint(size.right - 1, size.top));
        context->setFrameColor(dark);
        context->moveTo(CPoint(size.right - 1, size.top + 1));
        context->lineTo(CPoint(size.right - 1, size.bottom - 1));
        context->lineTo(CPoint(size.left + 1, size.bottom - 1));
        context->setDrawMode(mode);
    }

    // A null or empty string, or kNoTextStyle, skips the text, but the background above is still
    // painted.
    if ((style & kNoTextStyle) || !text || !*text)
        return;
    CRect savedClip;
    context->getClipRect(savedClip);
    // Clips to the overlap of the view and the current clip so text cannot spill outside the view;
    // the saved clip is restored at the end.
    CRect clip(size);
    clip.bound(savedClip);
    context->setClipRect(clip);
    context->setFont(fontID);
    // The shadow is drawn first, one pixel right and down, so the main text lands on top of it.
    if (style & kShadowText)
    {
        CRect shadow(size);
        shadow.offset(1, 1);
        context->setFontColor(shadowColor);
        context->drawStringUTF8(text, shadow, horiTxtAlign, bAntialias);
    }
    context->setFontColor(fontColor);
    context->drawStringUTF8(text, size, horiTxtAlign, bAntialias);
    context->setClipRect(savedClip);
}

// Keeps its own heap copy of the text made with strdup; a null text stays null.
CTextLabel::CTextLabel(const CRect& size, const char* txt, CBitmap* background, const long style)
    : CParamDisplay(size, background, style), text(txt ? strdup(txt) : nullptr)
{
}

CTextLabel::CTextLabel(const CTextLabel& other) : CParamDisplay(other)
{
    if (other.text)
        text = strdup(other.text);
}

CTextLabel::~CTextLabel()
{
    std::free(text);
}

bool CTextLabel::isTypeOf(const char* s) const
{
    if (s && std::strcmp(s, "CTextLabel") == 0)
        return true;
    return CParamDisplay::isTypeOf(s);
}

// Returns without redrawing when both strings are null or equal; otherwise it frees the old copy
// and stores a fresh copy or null.
void CTextLabel::setText(const char* txt)
{
    if (!txt && !text)
        return;
    if (txt && text && std::strcmp(txt, text) == 0)
        return;
    std::free(text);
    text = txt ? strdup(txt) : nullptr;
    setDirty();
}

void CTextLabel::draw(CDrawContext* context)
{
    drawText(context, text);
}

}  // namespace VSTGUI
