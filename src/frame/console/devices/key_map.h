// Turning what curses reads into the console's keys, and console colours into
// curses colours. Pure functions, so tests can check them with tables.
#pragma once
#include <optional>
#include <string>

namespace qsopad::termmap {

// ALT and a letter, digit, "-" or "=" arrive as ESC and the key. The
// terminal device defines each pair, both cases of the letters, as a curses
// code of its own, so that ALT-S (with shift or caps lock as well) is the
// extended key 31 and every other ALT key an extended key with its PC scan
// code: never a lone ESC, which leaves the log screen, and a letter. ESC O
// and ESC [ are left alone: they begin the sequences of other keys.
// altCode(c) is the code of ALT and c, or -1 for a key without one.
int altCode(char c);

// `isKeyCode` is true when get_wch reported KEY_CODE_YES.
std::optional<std::string> consoleKey(bool isKeyCode, unsigned value);

// Console colour 0-15 to the curses colour number (blue and red swap places).
int cursesColor(int consoleColor);

}  // namespace qsopad::termmap
