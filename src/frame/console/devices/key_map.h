// Turning what curses reads into the console's keys, and console colours into
// curses colours. Pure functions, so tests can check them with tables.
#pragma once
#include <optional>
#include <string>

namespace qsopad::termmap {

// The codes curses gives for ALT-S (ESC s) and for ALT-S with shift or caps
// lock (ESC S), which the terminal device defines.
int altSCode(bool shifted);

// `isKeyCode` is true when get_wch reported KEY_CODE_YES.
std::optional<std::string> consoleKey(bool isKeyCode, unsigned value);

// Console colour 0-15 to the curses colour number (blue and red swap places).
int cursesColor(int consoleColor);

}  // namespace qsopad::termmap
