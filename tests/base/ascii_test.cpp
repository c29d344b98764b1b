/*
 * Holds the text helpers to fixed answers: upper-casing, trimming by a set of pad characters, and
 * right alignment. Each test walks a table of inputs, and upperChar is also run over all 256 byte
 * values against the plain rule 'a' to 'z' minus 32.
 */
#include "base/ascii.h"

#include <gtest/gtest.h>

namespace qsopad::test {

TEST(Ascii, UpperChangesOnlyTheLettersAToZ) {
  EXPECT_EQ(upper("w1aw/p qth 42"), "W1AW/P QTH 42");
  // The code page's upper half (an e acute, a box corner) and the controls stay.
  EXPECT_EQ(upper(std::string_view("\x82\xC9\x7F\t{z}`a", 9)), std::string_view("\x82\xC9\x7F\t{Z}`A", 9));
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(upperChar(c), b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : c) << b;
  }
}

TEST(Ascii, TrimmedDropsThePadAroundTheText) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view text, pad, both, right;
  };
  // The sv suffix carries the length, so "W1AW\0\0\0" arrives as seven bytes and its NULs are
  // there to be trimmed. Trimming stops at the first character outside the pad: with " \t" the
  // final \r of "\t14074000\r" stays.
  const Case cases[] = {
      {"  W1AW  "sv, kFieldPad, "W1AW"sv, "  W1AW"sv},
      {"W1AW\0\0\0"sv, kFieldPad, "W1AW"sv, "W1AW"sv},
      {" \0 NEW YORK \0"sv, kFieldPad, "NEW YORK"sv, " \0 NEW YORK"sv},
      {"\t14074000 \t"sv, " \t"sv, "14074000"sv, "\t14074000"sv},
      {"\t14074000\r"sv, " \t"sv, "14074000\r"sv, "\t14074000\r"sv},
      {"\r\n KA1ABC\t\0"sv, " \t\r\n\0"sv, "KA1ABC"sv, "\r\n KA1ABC"sv},
      {"\t drive_c = /tmp \r"sv, kLineBlanks, "drive_c = /tmp"sv, "\t drive_c = /tmp"sv},
      {"    "sv, kFieldPad, ""sv, ""sv},
      {""sv, kFieldPad, ""sv, ""sv},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmed(c.text, c.pad), c.both) << c.text;
    EXPECT_EQ(trimmedRight(c.text, c.pad), c.right) << c.text;
  }
}

// The width is a minimum: "123456" at width 5 comes back whole, not cut.
TEST(Ascii, RightAlignedPadsOnTheLeftUpToTheWidth) {
  struct Case {
    std::string_view text;
    size_t width;
    std::string_view aligned;
  };
  const Case cases[] = {
      {"7", 5, "    7"}, {"12345", 5, "12345"}, {"123456", 5, "123456"}, {"", 3, "   "}, {"W1AW", 0, "W1AW"},
  };
  for (const Case& c : cases) EXPECT_EQ(rightAligned(c.text, c.width), c.aligned) << c.text << " " << c.width;
}

}  // namespace qsopad::test
