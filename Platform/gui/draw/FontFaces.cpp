/*
 * Turns a font name and its bold and italic bits into a cairo font face through fontconfig. Every
 * result is kept in a process-wide map guarded by one mutex, and later calls return the cached
 * face or family name. Lookup folds the name into a family and keeps only the bold and italic
 * bits, then resolves on first use. A failed resolution falls back to cairo's toy sans-serif face,
 * so a cached face is never null. Font options are two shared objects that turn hinting off and
 * choose grey antialiasing or none.
 */
#include "FontFaces.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "FontDesc.h"

// cairo's FreeType bridge, declared here so that building needs no FreeType include path.
extern "C" cairo_font_face_t* cairo_ft_font_face_create_for_pattern(FcPattern* pattern);

namespace VSTGUI {
namespace detail {

namespace {

// After Resolve fails, face may be null and family empty; Lookup replaces a null face before
// caching it.
struct CFace
{
    cairo_font_face_t* face = nullptr;
    std::string family;
};

std::mutex g_facesLock;
// Entries are never erased, and std::map references survive insertion, so references returned by
// Lookup stay valid for the life of the process.
std::map<std::pair<std::string, long>, CFace> g_faces;

// Metric-compatible stand-ins for the names the editors use.
std::string FamilyFor(const char* name)
{
    // The comparison ignores case, so "ARIAL" and "helvetica" also map; null and empty names get
    // the same family.
    if (!name || !*name || strcasecmp(name, "Arial") == 0 || strcasecmp(name, "Helvetica") == 0)
        return "Liberation Sans";
    return name;
}

CFace Resolve(const std::string& family, long style)
{
    CFace result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Families added after the requested one act as fallbacks in that order.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBoldFace) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kItalicFace) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Fontconfig needs config and default substitution on the pattern before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult matchResult = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &matchResult);
    FcPatternDestroy(pattern);
    if (!match)
        return result;

    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        // Only the file, index and synthetic emboldening are passed on: antialiasing and
        // hinting from the user's fontconfig settings must not reach our pixels.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
        FcPattern* clean = FcPatternCreate();
        if (clean)
        {
            FcPatternAddString(clean, FC_FILE, file);
            FcPatternAddInteger(clean, FC_INDEX, index);
            if (embolden)
                FcPatternAddBool(clean, FC_EMBOLDEN, FcTrue);
            result.face = cairo_ft_font_face_create_for_pattern(clean);
            FcPatternDestroy(clean);
            // A face in an error state is dropped, so Lookup falls back to the toy face.
            if (result.face && cairo_font_face_status(result.face) != CAIRO_STATUS_SUCCESS)
            {
                cairo_font_face_destroy(result.face);
                result.face = nullptr;
            }
        }
    }
    // The family is read even when no face was made, so the warning names what fontconfig actually
    // chose.
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
        result.family = reinterpret_cast<const char*>(matchedFamily);
    FcPatternDestroy(match);
    return result;
}

const CFace& Lookup(const char* name, long style)
{
    // Styles that differ only in other bits, such as underline, share one cache entry.
    style &= (kBoldFace | kItalicFace);
    const std::string family = FamilyFor(name);
    // The lock is held across Resolve, so two threads that ask for the same new key resolve it
    // only once.
    std::lock_guard<std::mutex> lock(g_facesLock);
    auto key = std::make_pair(family, style);
    auto found = g_faces.find(key);
    if (found != g_faces.end())
        return found->second;
    CFace face = Resolve(family, style);
    // Any family that differs, ignoring case, counts as not installed. For example, asking for
    // "Symbol" and getting another family prints this once, because the result is then cached.
    if (face.family.empty() || strcasecmp(face.family.c_str(), family.c_str()) != 0)
        std::fprintf(stderr, "vxgui: font \"%s\" is not installed; using \"%s\"\n", family.c_str(),
                     face.family.empty() ? "cairo's default" : face.family.c_str());
    if (!face.face)
        face.face = cairo_toy_font_face_create("sans-serif",
                                               (style & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC
                                                                     : CAIRO_FONT_SLANT_NORMAL,
                                               (style & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD
                                                                   : CAIRO_FONT_WEIGHT_NORMAL);
    // The key was missing under this same lock, so emplace always inserts here.
    return g_faces.emplace(key, face).first->second;
}

cairo_font_options_t* MakeOptions(cairo_antialias_t antialias)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    // With hinting off for both outlines and metrics, glyph advances are not snapped to whole
    // pixels.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    return options;
}

}  // namespace

cairo_font_face_t* GetFontFace(const char* name, long style)
{
    return Lookup(name, style).face;
}

const char* GetMatchedFamily(const char* name, long style)
{
    // The pointer refers to a cached string that is never erased.
    return Lookup(name, style).family.c_str();
}

void ApplyFontOptions(cairo_t* cr, bool antialias)
{
    // Made once and kept: the options objects are read-only after creation.
    static cairo_font_options_t* const smooth = MakeOptions(CAIRO_ANTIALIAS_GRAY);
    // Function-local statics are initialized once, and C++11 makes that initialization
    // thread-safe.
    static cairo_font_options_t* const sharp = MakeOptions(CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, antialias ? smooth : sharp);
}

}  // namespace detail
}  // namespace VSTGUI
