// The word-at-a-time scans and the byte output against the plain rule
// they stand for, at widths below, at and across a word of eight bytes.
#include "adif/field_scan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "adif/byte_output.h"

namespace qsopad::test {
namespace {

using adif::plainAscii;

// What plainAscii stands for, a byte at a time: the text without the
// blanks and NULs around it, or nothing when a byte of it is not
// printable ASCII.
std::optional<std::string> plainRule(std::string_view f) {
  size_t from = 0, to = f.size();
  while (to > 0 && (f[to - 1] == ' ' || f[to - 1] == '\0')) --to;
  while (from < to && (f[from] == ' ' || f[from] == '\0')) ++from;
  for (size_t i = from; i < to; ++i)
    if (static_cast<unsigned char>(f[i]) < 0x20 || static_cast<unsigned char>(f[i]) >= 0x7F) return std::nullopt;
  return std::string(f.substr(from, to - from));
}

// Fields of every width that matters, each from one pattern: `t` is a text
// byte, `_` a blank, `0` a NUL, `~` a byte above 0x7E, `^` a control byte.
const char* const kPatterns[] = {
    "",
    "t",
    "_",
    "0",
    "~",
    "^",
    "tt_t",
    "_t_",
    "__t",
    "t~t",
    "tttttttt",
    "_______t",
    "t_______",
    "0000000~",
    "~0000000",
    "tttttttt~",
    "ttttttt~",
    "_tttttt^_",
    "ttttttttt",
    "____t____",
    "tt__tt__t",
    "^",
    "t0t0t0t0t",
    "0t",
    "_~__",
    "tttttttttttttttt",
    "~ttttttttttttttt",
    "ttttttttttttttt~",
    "tttttttt~tttttttt",
};

template <size_t N>
Text<N> fieldOf(std::string_view pattern, int shift) {
  Text<N> f{};
  const char texts[] = "K1ABC-xyz/19.5";
  for (size_t i = 0; i < N; ++i) {
    const char p = i < pattern.size() ? pattern[(i + static_cast<size_t>(shift)) % pattern.size()] : '_';
    f[i] = p == 't' ? texts[i % (sizeof texts - 1)] : p == '_' ? ' ' : p == '0' ? '\0' : p == '~' ? '\x81' : '\x09';
  }
  return f;
}

template <size_t N>
void checkWidth() {
  for (const char* pattern : kPatterns) {
    for (int shift = 0; shift < 3; ++shift) {
      const Text<N> f = fieldOf<N>(pattern, shift);
      const std::string_view bytes(f.data(), N);
      const auto want = plainRule(bytes);
      const std::string_view got = plainAscii(f);
      SCOPED_TRACE("width " + std::to_string(N) + ", pattern \"" + pattern + "\", shift " + std::to_string(shift));
      ASSERT_EQ(got.data() != nullptr, want.has_value());
      if (want) {
        EXPECT_EQ(std::string(got), *want);
      }
    }
  }
}

TEST(FieldScan, PlainAsciiIsThePlainRuleAtEveryWidth) {
  checkWidth<1>();
  checkWidth<7>();
  checkWidth<8>();
  checkWidth<9>();
  checkWidth<16>();
  checkWidth<25>();
}

TEST(FieldScan, OnlyBlanksAndNulsMakeAnEmptyRecord) {
  const struct {
    size_t at;
    char byte;
    bool empty;
  } cases[] = {
      {0, ' ', true},    {0, '\0', true},   {0, 'K', false},      {11, '\x81', false},
      {137, '1', false}, {255, 'X', false}, {263, '\x09', false}, {7, '@', false},
  };
  for (const auto& c : cases) {
    LogRecord r;
    std::memset(reinterpret_cast<char*>(&r), ' ', sizeof r);
    r.OperatingRecordNumber.set(7);  // the set-up number is not text: it never makes a record full
    reinterpret_cast<char*>(&r)[c.at] = c.byte;
    EXPECT_EQ(adif::isEmpty(r), c.empty) << "byte " << int(static_cast<unsigned char>(c.byte)) << " at " << c.at;
  }
}

TEST(ByteOutput, CopyWritesExactlyTheBytesAtEveryLength) {
  const std::string source = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (size_t n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 25}) {
    std::string to(40, '.');
    char* end = adif::copy(to.data() + 1, std::string_view(source).substr(0, n));
    EXPECT_EQ(end, to.data() + 1 + n);
    EXPECT_EQ(to, "." + source.substr(0, n) + std::string(39 - n, '.')) << n;
  }
  adif::Bytes out;
  for (int i = 0; i < 2000; ++i) out.add("0123456789");  // grows past its first room
  out.add('!');
  EXPECT_EQ(out.view().size(), 20001u);
  EXPECT_EQ(out.view().substr(19995), "56789!");
}

}  // namespace
}  // namespace qsopad::test
