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
      {true, static_cast<unsigned>(KEY_F(13)), keys::extended(84)},  // SHIFT-F1
      {true, static_cast<unsigned>(KEY_F(34)), keys::extended(103)}, // CTRL-F10
      {true, KEY_MAX + 40, keys::extended(0)},                        // CTRL-Down, say: no action
      {true, static_cast<unsigned>(termmap::altCode('s')), keys::altS('s')},
      {true, static_cast<unsigned>(termmap::altCode('S')), keys::altS('S')},  // shift or caps lock
      {true, static_cast<unsigned>(termmap::keypadCode('7')), "7"},  // the numeric keypad
      {true, static_cast<unsigned>(termmap::keypadCode('.')), "."},
      {true, static_cast<unsigned>(termmap::keypadCode('\r')), "\r"},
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
  // Symbols the code page keeps at its control bytes are not typed text:
  // the heart would be Ctrl+C, the left arrow ESC, the note ENTER, the
  // inverse bullet and the house Backspace.
  for (const char32_t symbol : {U'\u2665', U'\u2190', U'\u266A', U'\u25D8', U'\u2302', U'\u263A', U'\u2192', U'\u25BC'})
    EXPECT_FALSE(termmap::consoleKey(false, static_cast<unsigned>(symbol)).has_value())
        << static_cast<unsigned>(symbol);
  EXPECT_FALSE(termmap::consoleKey(true, KEY_MOUSE).has_value());
  // ALT keys: extended keys with their PC scan codes, ALT-S among them.
  const struct {
    char ch;
    int scan;
  } alts[] = {{'s', 31}, {'S', 31}, {'a', 30}, {'q', 16}, {'P', 25}, {'l', 38}, {'m', 50},
              {'1', 120}, {'0', 129}, {'-', 130}, {'=', 131}};
  for (const auto& a : alts) {
    const auto k = termmap::consoleKey(true, static_cast<unsigned>(termmap::altCode(a.ch)));
    ASSERT_TRUE(k.has_value()) << a.ch;
    EXPECT_EQ(keys::scanCode(*k), a.scan) << a.ch;
    EXPECT_EQ(keys::typedForm(*k), std::string({keys::kEsc, a.ch})) << a.ch;
  }
  // ESC O and ESC [ begin the sequences of the arrows and function keys.
  for (char c : {'O', '[', '!', ' '}) EXPECT_EQ(termmap::altCode(c), -1) << c;
}

TEST(TerminalKeys, AWholeSequenceBehindEscIsOneKey) {
  const struct {
    std::u32string afterEsc;
    bool whole;
  } cases[] = {
      {U"[", false},   {U"[1", false}, {U"[1;5", false}, {U"[1;5A", true},  // CTRL-Up
      {U"[15~", true}, {U"[1~", true}, {U"[[", false},   {U"[[E", true},    // the Linux console's F5
      {U"O", false},   {U"OH", true},  {U"[Z", true},    {U"x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(termmap::endsKeySequence(c.afterEsc), c.whole) << c.afterEsc.size();
}

TEST(TerminalColours, BlueAndRedSwapPlaces) {
  const int curses[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(termmap::cursesColor(c), curses[c]) << c;
}

}  // namespace qsopad::test
