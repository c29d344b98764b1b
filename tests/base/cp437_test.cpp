#include "base/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/scenario.h"

namespace qsopad::test {

TEST(Cp437, GlyphsOfTheBoxesBlocksAndArrows) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  } cases[] = {{0, U' '},         {24, U'\u2191'},  {25, U'\u2193'},  {'A', U'A'},      {127, U'\u2302'},
               {0x82, U'\u00E9'}, {186, U'\u2551'}, {187, U'\u2557'}, {201, U'\u2554'}, {205, U'\u2550'},
               {220, U'\u2584'},  {221, U'\u258C'}, {222, U'\u2590'}, {223, U'\u2580'}, {255, U'\u00A0'}};
  for (const auto& c : cases) EXPECT_EQ(cp437::toUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
  for (int b = 1; b < 256; ++b)
    EXPECT_EQ(cp437::fromUnicode(cp437::toUnicode(static_cast<unsigned char>(b))), b) << b;
  EXPECT_FALSE(cp437::fromUnicode(U'\u20AC').has_value());  // no euro sign in the code page
}

TEST(Cp437, AgreesWithTheSystemsIbm437Table) {
  // glibc's iconv knows IBM437; where it is there, the high half must agree.
  std::string all;
  for (int b = 0x80; b < 0x100; ++b) all += static_cast<char>(b);
  TempDir dir;
  const auto probe = dir.path() / "probe.bin";
  writeFile(probe, all);
  FILE* p = popen(("iconv -f IBM437 -t UTF-8 " + probe.string() + " 2>/dev/null").c_str(), "r");
  if (!p) GTEST_SKIP() << "no iconv";
  std::string out;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (pclose(p) != 0 || out.empty()) GTEST_SKIP() << "iconv has no IBM437";
  EXPECT_EQ(out, cp437::toUtf8(all));
}

TEST(Cp437, Utf8BothWays) {
  EXPECT_EQ(cp437::fromUtf8("Jos\xC3\xA9 \xE2\x82\xAC"), "Jos\x82 ?");
  EXPECT_EQ(cp437::toUtf8("\x82\r\n"), "\xC3\xA9\r\n");
  EXPECT_EQ(cp437::fromUtf8("\xFF\xC3"), "??");  // broken sequences do not crash
}

TEST(Cp437, Utf8SequencesAndWhatIsNoneOfThem) {
  struct Case {
    std::string_view bytes;
    size_t at;
    bool valid;
    char32_t ch;
    size_t length;
  };
  const Case cases[] = {
      {"\xC3\xA9", 0, true, U'\u00E9', 2},
      {"x\xE2\x82\xAC", 1, true, U'\u20AC', 3},
      {"\xF0\x9F\x93\xBB", 0, true, U'\U0001F4FB', 4},
      {"\xF4\x8F\xBF\xBF", 0, true, U'\U0010FFFF', 4},
      {"\xC3", 0, false, 0, 0},              // cut at the end
      {"\xE2\x82", 0, false, 0, 0},          // cut at the end
      {"\xC3(", 0, false, 0, 0},             // no continuation
      {"\xA9", 0, false, 0, 0},              // a continuation alone
      {"\xC0\x80", 0, false, 0, 0},          // overlong NUL
      {"\xE0\x80\xAF", 0, false, 0, 0},      // overlong slash
      {"\xF0\x80\x80\xAF", 0, false, 0, 0},  // overlong slash
      {"\xF4\x90\x80\x80", 0, false, 0, 0},  // beyond U+10FFFF
      {"\xF5\x80\x80\x80", 0, false, 0, 0},  // no lead byte from F5 on
      {"\xF8\xB0\xB1", 0, false, 0, 0},
      {"\xFF\xA9\xA9", 0, false, 0, 0},
      {"\xED\xA0\x80", 0, true, 0xD800, 3},  // a surrogate's form, for the caller to judge
  };
  for (const Case& c : cases) {
    char32_t ch = 0;
    size_t length = 0;
    ASSERT_EQ(cp437::utf8At(c.bytes, c.at, ch, length), c.valid) << c.bytes;
    if (!c.valid) continue;
    EXPECT_EQ(ch, c.ch) << c.bytes;
    EXPECT_EQ(length, c.length) << c.bytes;
  }
  // Read back to the code page, each byte that starts none is one replacement.
  EXPECT_EQ(cp437::fromUtf8("\xC0\x80\x41\xE2\x82", '#'), "##A##");
}

}  // namespace qsopad::test
