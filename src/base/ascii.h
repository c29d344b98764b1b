// Letters and blanks as the program compares them: ASCII only, so a byte of
// the code page's upper half is never changed, whatever the host's locale.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qsopad {

inline char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline char lowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The text with its letters a-z in upper case; A-Z in lower case.
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// What a record's fields are padded with: blanks, and NULs where a field was
// never written.
inline constexpr std::string_view kFieldPad{" \0", 2};

// Whether two names are the same but for the case of their letters.
inline bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperChar(a[i]) != upperChar(b[i])) return false;
  return true;
}

// What stands around the words of a line of a text file: blanks, tabs, and
// the CR of a file with CR LF lines.
inline constexpr std::string_view kLineBlanks = " \t\r";

inline bool oneOf(char c, std::string_view set) {
  for (char s : set)
    if (c == s) return true;
  return false;
}

// The text without the characters of `pad` around it (or after it).
inline std::string_view trimmed(std::string_view s, std::string_view pad = kFieldPad) {
  while (!s.empty() && oneOf(s.front(), pad)) s.remove_prefix(1);
  while (!s.empty() && oneOf(s.back(), pad)) s.remove_suffix(1);
  return s;
}
inline std::string_view trimmedRight(std::string_view s, std::string_view pad = kFieldPad) {
  while (!s.empty() && oneOf(s.back(), pad)) s.remove_suffix(1);
  return s;
}

// The text with blanks before it up to `width` characters; a longer text as
// it stands.
std::string rightAligned(std::string_view s, size_t width);

// Up to eight bytes as one word, each where memcpy would put it and the
// rest zero, without the call that a memcpy of a length not known costs.
inline uint64_t wordOf(const char* p, size_t n) {
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 4) {  // two loads of four that meet or overlap
      uint32_t first = 0, last = 0;
      std::memcpy(&first, p, 4);
      std::memcpy(&last, p + n - 4, 4);
      return first | uint64_t{last} << ((n - 4) * 8);
    }
    if (n == 0) return 0;
    const auto at = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (i * 8); };
    return at(0) | at(n / 2) | at(n - 1);
  } else {
    uint64_t w = 0;
    std::memcpy(&w, p, n);
    return w;
  }
}

}  // namespace qsopad
