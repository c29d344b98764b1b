// Code page 437: the console's character set, and its Unicode glyphs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qsopad::cp437 {

// The glyph a CP437 byte shows on the screen (NUL shows as a blank).
char32_t toUnicode(unsigned char byte);

// The CP437 byte for a Unicode character, when the code page has one.
std::optional<unsigned char> fromUnicode(char32_t ch);

// CP437 text to UTF-8 (for printers and host files) and back.
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t c);
// The UTF-8 sequence of two to four bytes at `at` of `s` (at < s.size()):
// its character and length, or false when the bytes there are not one (a
// stray or cut sequence, an overlong form, beyond U+10FFFF). A surrogate's
// form is read as its code point; the callers tell what it is worth.
bool utf8At(std::string_view s, size_t at, char32_t& ch, size_t& length);
std::string toUtf8(const std::string& cp437Text);
// A byte that starts no UTF-8 sequence becomes `replacement`, and so does a
// character the code page does not have.
std::string fromUtf8(const std::string& utf8, char replacement = '?');

}  // namespace qsopad::cp437
