/*
 * Loads PNG bitmaps with cairo from a resource folder. The folder is an override set under a
 * mutex, or else the bundle folder, which is worked out once from the path of the loaded shared
 * object. Names are first checked to be relative and free of ".." segments. A bitmap that fails to
 * load keeps a null surface and zero size, and its draw calls then do nothing. Construction and
 * destruction update the detail::kLiveBitmap live count.
 */
#include "Bitmap.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

#include "DrawContext.h"

namespace VSTGUI {

namespace {

std::mutex g_folderLock;
std::string g_folderOverride;

// A path without a slash gives "."; for example "/x" gives "/" and "a/b/c" gives "a/b".
std::string ParentFolder(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Contents/<arch>/X.so -> Contents/Resources
std::string BundleResourceFolder()
{
    Dl_info info{};
    // dladdr on a function in this file reports the shared object that holds it. If that fails,
    // the relative folder "Resources" is used.
    if (dladdr(reinterpret_cast<void*>(&BundleResourceFolder), &info) == 0 || !info.dli_fname)
        return "Resources";
    return ParentFolder(ParentFolder(info.dli_fname)) + "/Resources";
}

// Resource names are plain file names inside the folder.
bool SafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    size_t start = 0;
    // Using <= also checks the segment after a trailing slash. For example, "a/../b" splits into
    // "a", "..", "b" and is rejected, while "a..b" passes because only a segment that is exactly
    // ".." counts.
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string CResourceDescription::fileName() const
{
    if (type == kStringType)
        return name;
    char buffer[32];
    // For example, id 7 gives "bmp00007.png".
    std::snprintf(buffer, sizeof(buffer), "bmp%05d.png", id);
    return buffer;
}

void CBitmap::setResourceFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_folderOverride = folder ? folder : "";
}

std::string CBitmap::getResourceFolder()
{
    {
        // The lock covers only the override. The bundle folder below is a function-local static,
        // which C++ initializes once and in a thread-safe way.
        std::lock_guard<std::mutex> lock(g_folderLock);
        if (!g_folderOverride.empty())
            return g_folderOverride;
    }
    static const std::string bundleFolder = BundleResourceFolder();
    return bundleFolder;
}

CBitmap::CBitmap(const CResourceDescription& description) : description(description)
{
    // The count is raised before any early return, so the decrement in the destructor stays
    // balanced for bitmaps that failed to load.
    detail::CountLive(detail::kLiveBitmap, 1);
    const std::string name = description.fileName();
    if (!SafeName(name))
    {
        std::fprintf(stderr, "vxgui: bitmap name \"%s\" is not a resource file name\n", name.c_str());
        return;
    }
    const std::string path = getResourceFolder() + "/" + name;
    cairo_surface_t* loaded = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(loaded) != CAIRO_STATUS_SUCCESS)
    {
        std::fprintf(stderr, "vxgui: cannot load bitmap %s (%s)\n", path.c_str(),
                     cairo_status_to_string(cairo_surface_status(loaded)));
        // cairo returns an error surface instead of null, so it is destroyed here and surface
        // stays null.
        cairo_surface_destroy(loaded);
        return;
    }
    surface = loaded;
    width = cairo_image_surface_get_width(surface);
    height = cairo_image_surface_get_height(surface);
}

CBitmap::~CBitmap()
{
    if (surface)
        cairo_surface_destroy(surface);
    detail::CountLive(detail::kLiveBitmap, -1);
}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& srcOffset)
{
    if (context && surface)
        context->drawSurface(surface, dest, srcOffset);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& srcOffset)
{
    draw(context, dest, srcOffset);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& srcOffset, unsigned char alpha)
{
    // alpha is mapped from 0..255 to 0..1; the default 128 gives about 0.5.
    if (context && surface)
        context->drawSurface(surface, dest, srcOffset, alpha / 255.);
}

}  // namespace VSTGUI
