#include "adif/ascii_text.h"

#include "frame/console/cp437.h"

namespace qsopad::adif {

namespace {

// The plain letters of U+00C0 to U+00FF; empty where there is none (the
// multiplication and division signs).
constexpr std::string_view kLatin1Letters[64] = {
    "A", "A", "A", "A", "A",  "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O",  "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a",  "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o",  "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

bool padding(char c) { return c == ' ' || c == '\0'; }

}  // namespace

AsciiText toAscii(std::string_view in) {
  size_t from = 0, to = in.size();
  while (from < to && padding(in[from])) ++from;
  while (to > from && padding(in[to - 1])) --to;
  AsciiText out;
  out.text.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      out.text += static_cast<char>(byte);
      continue;
    }
    if (byte == 0) {  // a NUL inside a field shows as a blank
      out.text += ' ';
      continue;
    }
    const char32_t ch = cp437::toUnicode(byte);
    if (ch >= 0xC0 && ch <= 0xFF && !kLatin1Letters[ch - 0xC0].empty()) {
      out.text += kLatin1Letters[ch - 0xC0];
    } else {
      out.text += '?';
      ++out.unknown;
    }
  }
  return out;
}

}  // namespace qsopad::adif
