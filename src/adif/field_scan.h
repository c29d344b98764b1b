// Record fields scanned a word at a time: most of a field is its padding,
// most texts are plain ASCII, and a sparse log is nothing but blanks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/records.h"

namespace qsopad::adif {

// The field without the blanks and NULs around it when what is left is
// printable ASCII, which toAscii would give unchanged; a null view when it
// is not. The width is the field's own, so the loops are laid out for it.
template <size_t N>
std::string_view plainAscii(const Text<N>& field) {
  const char* f = field.data();
  size_t from = 0, to = N;
  if constexpr (N >= 8) {
    // Eight bytes at a time. Each test marks the high bit of the bytes it
    // finds, exactly: (b & 0x7F) plus a constant never carries into the
    // next byte.
    constexpr uint64_t kLow = 0x7F7F7F7F7F7F7F7Fu, kHigh = 0x8080808080808080u;
    auto word = [f](size_t at) {
      uint64_t w;
      std::memcpy(&w, f + at, 8);
      return w;
    };
    auto nonZero = [](uint64_t w) { return (((w & kLow) + kLow) | w) & kHigh; };
    // A blank or a NUL is 0 once bit 5 is cleared, and nothing else is.
    auto text = [&](uint64_t w) { return nonZero(w & 0xDFDFDFDFDFDFDFDFu); };
    auto unprintable = [](uint64_t w) {
      const uint64_t low = w & kLow;
      return ((w | ~(low + 0x6060606060606060u) | (low + 0x0101010101010101u)) & kHigh);
    };
    while (to >= 8) {
      const uint64_t t = text(word(to - 8));
      if (t == 0) {
        to -= 8;
        continue;
      }
      to -= static_cast<size_t>(__builtin_clzll(t)) / 8;  // the blanks above the last text byte
      break;
    }
    if (to < 8) {
      while (to > 0 && (f[to - 1] == ' ' || f[to - 1] == '\0')) --to;
    }
    while (from < to && (f[from] == ' ' || f[from] == '\0')) ++from;
    if (from == to) return std::string_view("", 0);
    size_t i = from;
    for (; to - i >= 8; i += 8)
      if (unprintable(word(i))) return {};
    if (i < to) {
      // The rest, within the word that ends where the text does (or the
      // field's first word for a text shorter than that).
      const size_t base = to >= 8 ? to - 8 : 0;
      const size_t skip = i - base, end = to - base;  // the bytes of interest: skip .. end-1
      uint64_t mask = end == 8 ? kHigh : kHigh & ((uint64_t{1} << (8 * end)) - 1);
      mask &= ~((uint64_t{1} << (8 * skip)) - 1);
      if (unprintable(word(base)) & mask) return {};
    }
    return std::string_view(f + from, to - from);
  } else {
    while (to > from && (f[to - 1] == ' ' || f[to - 1] == '\0')) --to;
    while (from < to && (f[from] == ' ' || f[from] == '\0')) ++from;
    for (size_t i = from; i < to; ++i)
      if (static_cast<unsigned char>(f[i]) < 0x20 || static_cast<unsigned char>(f[i]) >= 0x7F) return {};
    return from == to ? std::string_view("", 0) : std::string_view(f + from, to - from);
  }
}

// Whether the first `length` bytes (a multiple of eight) hold only blanks
// and NULs. A blank or a NUL is 0 once bit 5 is cleared, and nothing else is.
inline bool onlyBlanks(const char* bytes, size_t length) {
  uint64_t any = 0;
  for (size_t at = 0; at + 8 <= length; at += 8) {
    uint64_t w;
    std::memcpy(&w, bytes + at, 8);
    w &= 0xDFDFDFDFDFDFDFDFu;
    any |= ((w & 0x7F7F7F7F7F7F7F7Fu) + 0x7F7F7F7F7F7F7F7Fu) | w;
  }
  return (any & 0x8080808080808080u) == 0;
}

// A record never written (or a hole in the file): blanks and NULs only in
// every text field.
inline bool isEmpty(const LogRecord& record) {
  static_assert(offsetof(LogRecord, OperatingRecordNumber) % 8 == 0);
  return onlyBlanks(reinterpret_cast<const char*>(&record), offsetof(LogRecord, OperatingRecordNumber));
}

}  // namespace qsopad::adif
