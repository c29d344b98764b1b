#include "adif/ascii_text.h"

#include "base/ascii.h"
#include "base/cp437.h"

namespace qsopad::adif {

namespace {

// The plain letters of U+00C0 to U+00FF; empty where there is none (the
// multiplication and division signs).
constexpr std::string_view kLatin1Letters[64] = {
    "A", "A", "A", "A", "A",  "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O",  "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a",  "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o",  "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

}  // namespace

AsciiText toAscii(std::string_view in) {
  AsciiText out;
  out.unknown = appendAscii(in, out.text);
  return out;
}

int appendAscii(std::string_view in, std::string& out) {
  in = trimmed(in);
  const size_t to = in.size();
  // Most fields are plain ASCII already: taken in one piece.
  size_t plain = 0;
  while (plain < to && static_cast<unsigned char>(in[plain]) >= 0x20 && static_cast<unsigned char>(in[plain]) < 0x7F)
    ++plain;
  out.append(in.data(), plain);
  int unknown = 0;
  for (size_t i = plain; i < to; ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
      continue;
    }
    if (byte == 0) {  // a NUL inside a field shows as a blank
      out += ' ';
      continue;
    }
    const char32_t ch = cp437::toUnicode(byte);
    if (ch >= 0xC0 && ch <= 0xFF && !kLatin1Letters[ch - 0xC0].empty()) {
      out += kLatin1Letters[ch - 0xC0];
    } else {
      out += '?';
      ++unknown;
    }
  }
  return unknown;
}

}  // namespace qsopad::adif
