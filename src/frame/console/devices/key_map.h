// Turning what curses reads into the console's keys, and console colours into
// curses colours. Pure functions, so tests can check them with tables.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qsopad::termmap {

// ALT and a letter, digit, "-" or "=" arrive as ESC and the key. The
// terminal device defines each pair, both cases of the letters, as a curses
// code of its own, so that ALT-S (with shift or caps lock as well) is the
// extended key 31 and every other ALT key an extended key with its PC scan
// code: never a lone ESC, which leaves the log screen, and a letter. ESC O
// and ESC [ are left alone: they begin the sequences of other keys.
// altCode(c) is the code of ALT and c, or -1 for a key without one.
int altCode(char c);

// The sequences terminals commonly send for the keys the log screen acts on.
// A terminal description may lack some of them (TERM=linux or vt220 inside
// tmux or an xterm), and a key it does not know comes in as ESC and a few
// characters: ESC, which leaves the log screen. The terminal device defines
// each sequence the description has no key for, so F1 to F10, the arrows and
// PgDn are the same keys whatever TERM says.
struct KeySequence {
  const char* bytes;
  int code;  // the curses key code
};
const std::vector<KeySequence>& commonKeySequences();

// The numeric keypad in application mode (keypad mode switches it on in most
// terminals) sends DEC's ESC O and a letter for each key: ESC O p to y for
// 0 to 9, n ".", l ",", m "-", k "+", j "*", o "/", X "=" and M ENTER. Each
// is defined as keypadCode(the character it stands for), so the keypad types
// its digits; a description that names one of them a function key (vt100's
// F5-F10) keeps it.
const std::vector<KeySequence>& keypadSequences();
int keypadCode(char c);

// After ESC, the characters already waiting behind it: true once `afterEsc`
// is a whole CSI (ESC [ parameters final) or SS3 (ESC O and one character)
// sequence. A terminal sends such a sequence for a key in one write, so it
// is one key, one the description does not know, never ESC and text.
bool endsKeySequence(const std::u32string& afterEsc);

// `isKeyCode` is true when get_wch reported KEY_CODE_YES.
std::optional<std::string> consoleKey(bool isKeyCode, unsigned value);

// Console colour 0-15 to the curses colour number (blue and red swap places).
int cursesColor(int consoleColor);

}  // namespace qsopad::termmap
