// PNG bitmaps loaded by resource name from the bundle's Contents/Resources folder.
#pragma once

#include <cairo/cairo.h>

#include <string>

#include "Platform/gui/base/BaseObject.h"

namespace VSTGUI {

class CDrawContext;

class CResourceDescription
{
public:
    enum
    {
        kIntegerType,
        kStringType,
    };
    CResourceDescription(int id) : type(kIntegerType), id(id) {}
    CResourceDescription(const char* name) : type(kStringType), name(name ? name : "") {}

    // The file name looked up: the name itself, or "bmp%05d.png" for a number.
    std::string fileName() const;

    int type;
    int id = 0;
    std::string name;
};

class CBitmap : public CBaseObject
{
public:
    CBitmap(const CResourceDescription& description);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Copies the source rectangle at srcOffset, sized like dest, composited with the PNG's alpha.
    virtual void draw(CDrawContext* context, const CRect& dest, const CPoint& srcOffset = CPoint(0, 0));
    virtual void drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& srcOffset = CPoint(0, 0));
    virtual void drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& srcOffset = CPoint(0, 0),
                                unsigned char alpha = 128);

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    bool isLoaded() const { return surface != nullptr; }
    const CResourceDescription& getResourceDescription() const { return description; }

    // Accepted for compatibility; the PNG's own alpha is always used.
    void setTransparentColor(const CColor) {}
    void setNoAlpha(bool) {}
    bool getNoAlpha() const { return false; }

    cairo_surface_t* getSurface() const { return surface; }

    // Where bitmaps are looked up. By default the bundle's Resources folder, next to the
    // folder of the .so holding this code; tests and tools may choose another (empty: default).
    static void setResourceFolder(const char* folder);
    static std::string getResourceFolder();

private:
    CResourceDescription description;
    cairo_surface_t* surface = nullptr;
    CCoord width = 0;
    CCoord height = 0;
};

}  // namespace VSTGUI
