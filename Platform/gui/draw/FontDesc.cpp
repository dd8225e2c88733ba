/*
 * Implements font descriptions. Each constructor adds one to the live-font count and the
 * destructor takes one away, so copies and the permanent globals are all counted. Assignment
 * copies only name, size and style, and equality compares exactly those three. The eight global
 * constants are file-local permanent objects, published through the exported CFontRef pointers.
 */
#include "FontDesc.h"

namespace VSTGUI {

CFontDesc::CFontDesc(const char* name, const CCoord& size, long style)
    : name(name ? name : ""), size(size), style(style)
{
    detail::CountLive(detail::kLiveFont, 1);
}

CFontDesc::CFontDesc(const CFontDesc& other)
    : CBaseObject(other), name(other.name), size(other.size), style(other.style)
{
    // A copy is counted as a separate live font.
    detail::CountLive(detail::kLiveFont, 1);
}

CFontDesc::CFontDesc(CPermanent, const char* name, CCoord size, long style) : CFontDesc(name, size, style)
{
    makePermanent();
}

CFontDesc::~CFontDesc()
{
    detail::CountLive(detail::kLiveFont, -1);
}

CFontDesc& CFontDesc::operator=(const CFontDesc& other)
{
    name = other.name;
    size = other.size;
    style = other.style;
    return *this;
}

bool CFontDesc::operator==(const CFontDesc& other) const
{
    // Identity is ignored: g_systemFont and g_normalFont hold the same three values, so they
    // compare equal although they are distinct objects.
    return name == other.name && size == other.size && style == other.style;
}

namespace {
CFontDesc g_systemFont(CFontDesc::CPermanent{}, "Arial", 12, 0);
CFontDesc g_normalFontVeryBig(CFontDesc::CPermanent{}, "Arial", 18, 0);
CFontDesc g_normalFontBig(CFontDesc::CPermanent{}, "Arial", 14, 0);
CFontDesc g_normalFont(CFontDesc::CPermanent{}, "Arial", 12, 0);
CFontDesc g_normalFontSmall(CFontDesc::CPermanent{}, "Arial", 11, 0);
CFontDesc g_normalFontSmaller(CFontDesc::CPermanent{}, "Arial", 10, 0);
CFontDesc g_normalFontVerySmall(CFontDesc::CPermanent{}, "Arial", 9, 0);
CFontDesc g_symbolFont(CFontDesc::CPermanent{}, "Symbol", 13, 0);
}  // namespace

// Each pointer is set from the address of a namespace-scope object, which is constant
// initialization, so it is non-null from program start.
CFontRef kSystemFont = &g_systemFont;
CFontRef kNormalFontVeryBig = &g_normalFontVeryBig;
CFontRef kNormalFontBig = &g_normalFontBig;
CFontRef kNormalFont = &g_normalFont;
CFontRef kNormalFontSmall = &g_normalFontSmall;
CFontRef kNormalFontSmaller = &g_normalFontSmaller;
CFontRef kNormalFontVerySmall = &g_normalFontVerySmall;
CFontRef kSymbolFont = &g_symbolFont;

}  // namespace VSTGUI
