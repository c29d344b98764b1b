#include "frame/console/devices/key_map.h"

#include <curses.h>

#include "frame/console/cp437.h"
#include "frame/console/keys.h"

namespace qsopad::termmap {

int altSCode(bool shifted) { return KEY_MAX + (shifted ? 2 : 1); }

std::optional<std::string> consoleKey(bool isKeyCode, unsigned value) {
  if (isKeyCode) {
    const int k = static_cast<int>(value);
    if (k >= KEY_F(1) && k <= KEY_F(10)) return keys::function(k - KEY_F(1) + 1);
    if (k == KEY_F(11)) return keys::extended(133);
    if (k == KEY_F(12)) return keys::extended(134);
    if (k == altSCode(false)) return keys::altS('s');
    if (k == altSCode(true)) return keys::altS('S');
    switch (k) {
      case KEY_UP: return keys::extended(keys::kScanUp);
      case KEY_DOWN: return keys::extended(keys::kScanDown);
      case KEY_NPAGE: return keys::extended(keys::kScanPgDn);
      case KEY_PPAGE: return keys::extended(73);
      case KEY_LEFT: return keys::extended(75);
      case KEY_RIGHT: return keys::extended(77);
      case KEY_HOME: return keys::extended(71);
      case KEY_END: return keys::extended(79);
      case KEY_IC: return keys::extended(82);
      case KEY_DC: return keys::extended(83);
      case KEY_BACKSPACE: return std::string(1, keys::kBackspace);
      case KEY_ENTER: return std::string(1, keys::kEnter);
      default: return std::nullopt;
    }
  }
  if (value == '\n' || value == '\r') return std::string(1, keys::kEnter);
  if (value == 127) return std::string(1, keys::kBackspace);
  if (value < 0x80) return std::string(1, static_cast<char>(value));
  if (auto b = cp437::fromUnicode(static_cast<char32_t>(value))) return std::string(1, static_cast<char>(*b));
  return std::nullopt;  // a character the console's code page does not have
}

int cursesColor(int c) {
  c &= 15;
  return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

}  // namespace qsopad::termmap
