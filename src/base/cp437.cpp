// The IBM PC display glyphs, control range included, as the console draws them.
#include "base/cp437.h"

#include <array>
#include <unordered_map>

namespace qsopad::cp437 {
namespace {

// Indexed by the byte itself, 0x00 to 0x1F.
constexpr std::array<char16_t, 32> kLow = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte less 0x80, so the order is fixed: 0x80 is the first entry, 0xFF the last.
constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Built from toUnicode on the first call and only read after that, so the two directions cannot
// drift apart.
const std::unordered_map<char32_t, unsigned char>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, unsigned char> t;
    // Byte 0 is left out because it shares the blank's glyph: counting down, it would come last
    // and take U+0020 from 0x20.
    for (int b = 255; b >= 1; --b) t[toUnicode(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
    // Alternate forms that keyboards and fonts produce for the same glyphs.
    t[U'\u25B6'] = 0x10;
    t[U'\u25C0'] = 0x11;
    // Goes one way only: toUnicode gives U+00DF for 0xE1, so a beta does not come back as a beta.
    t[U'\u03B2'] = 0xE1;
    t[U'\u2126'] = 0xEA;
    t[U'\u00B5'] = 0xE6;
    return t;
  }();
  return table;
}

}  // namespace

char32_t toUnicode(unsigned char byte) {
  if (byte < 0x20) return kLow[byte];
  // DEL has a glyph of its own but lies outside both tables.
  if (byte == 0x7F) return U'\u2302';
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

std::optional<unsigned char> fromUnicode(char32_t ch) {
  // Printable ASCII skips the table. Control codes and DEL go on to it and find nothing, since its
  // keys are the glyphs and not the codes.
  if (ch >= 0x20 && ch < 0x7F) return static_cast<unsigned char>(ch);
  const auto& t = reverseTable();
  auto it = t.find(ch);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

// The lead byte carries the length and the top bits, each later byte six more: U+2302 becomes E2
// 8C 82. The range of `c` is not checked here.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string toUtf8(const std::string& text) {
  std::string out;
  // A lower bound: a byte of the high half grows to two or three.
  out.reserve(text.size());
  for (unsigned char b : text) {
    // Plain text keeps its control characters (line ends, form feeds); only
    // the high half and DEL need their glyphs.
    if (b < 0x80 && b != 0x7F) out += static_cast<char>(b);
    else appendUtf8(out, toUnicode(b));
  }
  return out;
}

// `ch` and `length` are written even when the result is false, so they mean something only after
// true.
bool utf8At(std::string_view s, size_t at, char32_t& ch, size_t& length) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(at);
  // Leads 0x80 to 0xC1 are continuation bytes or overlong two-byte forms; from 0xF5 on the value
  // would pass U+10FFFF.
  length = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > s.size()) return false;
  // Keeps the lead's payload bits: for length 3 the mask is 0x0F.
  ch = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((b(at + i) & 0xC0) != 0x80) return false;
    ch = (ch << 6) | (b(at + i) & 0x3F);
  }
  // Two-byte forms need no check here, as a lead of 0xC2 already gives at least 0x80.
  return (length != 3 || ch >= 0x800) && (length != 4 || (ch >= 0x10000 && ch <= 0x10FFFF));
}

std::string fromUtf8(const std::string& utf8, char replacement) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = static_cast<unsigned char>(utf8[i]);
    size_t len = 1;
    // Only one byte is skipped on failure, so reading resumes at the next possible start: E2 8C 41
    // gives two replacements, then A.
    if (c >= 0x80 && !utf8At(utf8, i, c, len)) {
      out += replacement;
      ++i;
      continue;
    }
    i += len;
    // ASCII is copied before fromUnicode is asked, which would refuse line ends and other control
    // characters.
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    auto byte = fromUnicode(c);
    out += byte ? static_cast<char>(*byte) : replacement;
  }
  return out;
}

}  // namespace qsopad::cp437
