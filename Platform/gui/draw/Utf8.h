#pragma once

#include <string>

namespace VSTGUI {
namespace detail {

// The text with every byte that is not part of a valid UTF-8 sequence replaced by '?':
// cairo stops drawing for good after invalid text.
std::string ValidUtf8(const char* text);
// Appends the UTF-8 form of a code point (nothing for surrogates or values past U+10FFFF).
void AppendUtf8(std::string& out, unsigned long codePoint);
// Byte length of the UTF-8 sequence starting at text[i] (1 for a stray byte).
size_t Utf8Length(const std::string& text, size_t i);
// Start of the character before byte position i.
size_t Utf8Previous(const std::string& text, size_t i);

}  // namespace detail
}  // namespace VSTGUI
