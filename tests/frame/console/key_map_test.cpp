#include "frame/console/devices/key_map.h"

#include <curses.h>
#include <gtest/gtest.h>

#include "frame/console/keys.h"

namespace qsopad::test {

TEST(TerminalKeys, CursesCodesBecomeConsoleKeys) {
  struct Case {
    bool keyCode;
    unsigned value;
    std::string key;
  } cases[] = {
      {true, static_cast<unsigned>(KEY_F(1)), keys::function(1)},
      {true, static_cast<unsigned>(KEY_F(10)), keys::function(10)},
      {true, KEY_UP, keys::extended(72)},
      {true, KEY_DOWN, keys::extended(80)},
      {true, KEY_NPAGE, keys::extended(81)},
      {true, static_cast<unsigned>(termmap::altSCode(false)), keys::altS('s')},
      {true, static_cast<unsigned>(termmap::altSCode(true)), keys::altS('S')},  // shift or caps lock
      {true, KEY_BACKSPACE, "\b"},
      {true, KEY_ENTER, "\r"},
      {false, '\n', "\r"},
      {false, '\r', "\r"},
      {false, 127, "\b"},
      {false, 19, "\x13"},     // CTRL-S
      {false, 3, "\x03"},      // Ctrl+C
      {false, 27, "\x1b"},     // a lone ESC
      {false, 'a', "a"},
      {false, 0xE9, "\x82"},   // é typed in a UTF-8 terminal
      {false, 0x2551, "\xBA"}, // a box-drawing glyph
  };
  for (const auto& c : cases) {
    auto k = termmap::consoleKey(c.keyCode, c.value);
    ASSERT_TRUE(k.has_value()) << c.value;
    EXPECT_EQ(*k, c.key) << c.value;
  }
  EXPECT_FALSE(termmap::consoleKey(false, 0x20AC).has_value());  // no euro sign in the code page
  EXPECT_FALSE(termmap::consoleKey(true, KEY_MOUSE).has_value());
  // Both forms of ALT-S are the extended key with scan code 31.
  for (bool shifted : {false, true}) {
    const auto k = termmap::consoleKey(true, static_cast<unsigned>(termmap::altSCode(shifted)));
    EXPECT_EQ(keys::scanCode(*k), keys::kScanAltS);
  }
}

TEST(TerminalColours, BlueAndRedSwapPlaces) {
  const int curses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(termmap::cursesColor(c), curses[c]) << c;
}

}  // namespace qsopad::test
