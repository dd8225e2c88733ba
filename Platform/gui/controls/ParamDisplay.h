// Text displays: the parameter display (value as text) and the label (a text of its own).
#pragma once

#include "Control.h"
#include "Platform/gui/draw/FontDesc.h"

namespace VSTGUI {

// A control that paints its value as text on a background; colors, font, alignment and style bits
// live here and drawText uses them.
class CParamDisplay : public CControl
{
public:
    CParamDisplay(const CRect& size, CBitmap* background = 0, const long style = 0);
    CParamDisplay(const CParamDisplay& other);
    ~CParamDisplay() override;

    void draw(CDrawContext* context) override;

    virtual void setFont(CFontRef font);
    CFontRef getFont() const { return fontID; }
    virtual void setFontColor(CColor color);
    CColor getFontColor() const { return fontColor; }
    virtual void setBackColor(CColor color);
    CColor getBackColor() const { return backColor; }
    virtual void setFrameColor(CColor color);
    CColor getFrameColor() const { return frameColor; }
    virtual void setShadowColor(CColor color);
    CColor getShadowColor() const { return shadowColor; }
    virtual void setHoriAlign(CHoriTxtAlign align);
    virtual void setStyle(long val);
    long getStyle() const { return style; }
    virtual void setTextTransparency(bool val) { bTextTransparencyEnabled = val; }
    bool getTextTransparency() const { return bTextTransparencyEnabled; }
    virtual void setAntialias(bool val) { bAntialias = val; }
    bool getAntialias() const { return bAntialias; }
    // This converter is used only when no three-argument converter is set.
    virtual void setStringConvert(void (*convert)(float value, char* string));
    // userData is stored with the converter and handed back on every call from draw.
    virtual void setStringConvert(void (*convert)(float value, char* string, void* userData), void* userData);

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CParamDisplay(*this); }

protected:
    // The shared painter for subclasses; newBack, when given, replaces the background bitmap for
    // this call only.
    virtual void drawText(CDrawContext* context, const char* text, CBitmap* newBack = 0);

    // Both converters write into the 256-byte buffer that draw passes them.
    void (*stringConvert)(float value, char* string) = nullptr;
    void (*stringConvert2)(float value, char* string, void* userData) = nullptr;
    void* userData = nullptr;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    // Bit flags tested by drawText, such as kNoDrawStyle, kNoTextStyle, kShadowText and the 3D
    // edge bits.
    long style;
    // Holds one reference, taken in the constructors and in setFont and released in the
    // destructor.
    CFontRef fontID;
    CColor fontColor;
    CColor backColor;
    CColor frameColor;
    CColor shadowColor;
    bool bTextTransparencyEnabled = true;
    bool bAntialias = true;
};

// A display whose text is a string of its own rather than a formatted value.
class CTextLabel : public CParamDisplay
{
public:
    CTextLabel(const CRect& size, const char* txt = 0, CBitmap* background = 0, const long style = 0);
    CTextLabel(const CTextLabel& other);
    ~CTextLabel() override;

    // Keeps its own copy; dirty only on a change. Null is allowed.
    virtual void setText(const char* txt);
    virtual const char* getText() const { return text; }
    void draw(CDrawContext* context) override;

    bool isTypeOf(const char* s) const override;
    CView* newCopy() const override { return new CTextLabel(*this); }

protected:
    // Allocated with strdup and freed with free; when it is null, no text is drawn.
    char* text = nullptr;
};

}  // namespace VSTGUI
