// Font descriptions (name, pixel size, CTxtFace bits) and the global font constants.
#pragma once

#include <string>

#include "Platform/gui/base/BaseObject.h"

namespace VSTGUI {

// A font is a name, a pixel size and style bits, with no face attached; the face is looked up from
// these values when drawing.
class CFontDesc : public CBaseObject
{
public:
    CFontDesc(const char* name = 0, const CCoord& size = 0, long style = 0);
    CFontDesc(const CFontDesc& other);
    ~CFontDesc() override;
    CFontDesc& operator=(const CFontDesc& other);
    bool operator==(const CFontDesc& other) const;

    const char* getName() const { return name.c_str(); }
    CCoord getSize() const { return size; }
    long getStyle() const { return style; }
    // Like the constructor, this turns null into an empty name.
    virtual void setName(const char* newName) { name = newName ? newName : ""; }
    virtual void setSize(CCoord newSize) { size = newSize; }
    virtual void setStyle(long newStyle) { style = newStyle; }

    // An empty tag type. Only callers that pass it explicitly reach the permanent constructor; a
    // plain three-argument call never does.
    struct CPermanent
    {
    };
    // The global constants: never deleted, whatever their count.
    CFontDesc(CPermanent, const char* name, CCoord size, long style);

protected:
    std::string name;
    CCoord size;
    long style;
};

// A plain pointer, so copying a CFontRef copies no font.
typedef CFontDesc* CFontRef;

extern CFontRef kSystemFont;
extern CFontRef kNormalFontVeryBig;
extern CFontRef kNormalFontBig;
extern CFontRef kNormalFont;
extern CFontRef kNormalFontSmall;
extern CFontRef kNormalFontSmaller;
extern CFontRef kNormalFontVerySmall;
extern CFontRef kSymbolFont;

}  // namespace VSTGUI
