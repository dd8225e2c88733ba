/*
 * Checks and builds UTF-8 byte by byte. ValidSequence accepts only shortest-form sequences of one
 * to four bytes that encode scalars up to U+10FFFF outside the surrogate range. The other
 * functions build on it to sanitize text, step forward or back by character, and encode code
 * points.
 */
#include "Utf8.h"

namespace VSTGUI {
namespace detail {

namespace {

// Length of a valid sequence at p, 0 when invalid.
size_t ValidSequence(const unsigned char* p)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    size_t n;
    unsigned long cp;
    // The lead-byte pattern fixes the length. A continuation byte (0x80–0xBF) or 0xF8–0xFF in lead
    // position returns 0.
    if ((c & 0xE0) == 0xC0)
        n = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        n = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        n = 4, cp = c & 0x07;
    else
        return 0;
    for (size_t i = 1; i < n; ++i)
    {
        // A terminating NUL fails this test, so the loop never reads past the end of the string.
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    static const unsigned long minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // This rejects overlong and surrogate forms: C0 80 decodes to 0, below 0x80, and ED A0 80
    // decodes to 0xD800.
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

}  // namespace

std::string ValidUtf8(const char* text)
{
    std::string out;
    if (!text)
        return out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        const size_t n = ValidSequence(p);
        if (n == 0)
        {
            // Each bad byte becomes one '?' and scanning resumes at the next byte, so "A\xFFB"
            // becomes "A?B".
            out += '?';
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
    }
    return out;
}

void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80)
        out += (char)cp;
    else if (cp < 0x800)
    {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        // For example, U+20AC gives E2 82 AC; surrogates give no bytes.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            return;
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
    else if (cp <= 0x10FFFF)
    {
        out += (char)(0xF0 | (cp >> 18));
        out += (char)(0x80 | ((cp >> 12) & 0x3F));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

size_t Utf8Length(const std::string& text, size_t i)
{
    if (i >= text.size())
        return 0;
    const size_t n = ValidSequence(reinterpret_cast<const unsigned char*>(text.c_str()) + i);
    // A stray byte counts as one, so callers stepping forward always advance.
    return n ? n : 1;
}

size_t Utf8Previous(const std::string& text, size_t i)
{
    if (i == 0 || text.empty())
        return 0;
    if (i > text.size())
        i = text.size();
    size_t j = i - 1;
    // Backs over at most three continuation bytes. For "aé" (61 C3 A9) with i=3, j moves from 2 to
    // 1 and stops at the lead byte C3.
    while (j > 0 && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80 && i - j < 4)
        --j;
    return j;
}

}  // namespace detail
}  // namespace VSTGUI
