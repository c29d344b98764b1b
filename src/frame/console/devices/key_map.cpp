#include "frame/console/devices/key_map.h"

#include <curses.h>

#include "base/ascii.h"
#include "base/cp437.h"
#include "frame/console/keys.h"

namespace qsopad::termmap {

namespace {

// Curses numbers the terminal's own further keys (CTRL and ALT with the
// arrows, Delete, ...) from KEY_MAX + 1 on, seventy or so of them; the ALT
// keys take codes well above those, one for each character.
constexpr int kAltBase = KEY_MAX + 1 + 512;
constexpr int kKeypadBase = kAltBase + 128;

// The PC scan code of ALT and c, 0 for none.
int altScan(char c) {
  static constexpr char kRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kRowStart[] = {16, 30, 44};
  c = lowerChar(c);
  for (int r = 0; r < 3; ++r)
    for (int i = 0; kRows[r][i]; ++i)
      if (kRows[r][i] == c) return kRowStart[r] + i;
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

}  // namespace

const std::vector<KeySequence>& commonKeySequences() {
  static const std::vector<KeySequence> kSequences = {
      // xterm, tmux, screen and most others; rxvt and PuTTY for F1-F4; the
      // Linux console for F1-F5.
      {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},  {"\033[14~", KEY_F(4)},
      {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},   {"\033[[D", KEY_F(4)},
      {"\033[[E", KEY_F(5)},  {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
      {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[A", KEY_UP},
      {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033OB", KEY_DOWN},    {"\033[6~", KEY_NPAGE},
  };
  return kSequences;
}

const std::vector<KeySequence>& keypadSequences() {
  static const std::vector<KeySequence> kSequences = [] {
    std::vector<KeySequence> v;
    static const char kTyped[] = "0123456789.,-+*/=\r";
    static const char kSeq[][4] = {"\033Op", "\033Oq", "\033Or", "\033Os", "\033Ot", "\033Ou",
                                   "\033Ov", "\033Ow", "\033Ox", "\033Oy", "\033On", "\033Ol",
                                   "\033Om", "\033Ok", "\033Oj", "\033Oo", "\033OX", "\033OM"};
    for (size_t i = 0; i < sizeof kSeq / sizeof kSeq[0]; ++i) v.push_back({kSeq[i], keypadCode(kTyped[i])});
    return v;
  }();
  return kSequences;
}

int keypadCode(char c) { return kKeypadBase + static_cast<unsigned char>(c); }

bool endsKeySequence(const std::u32string& s) {
  if (s.size() < 2) return false;
  if (s[0] == U'O') return true;
  if (s[0] != U'[') return false;
  // The Linux console's F1-F5 are ESC [ [ and a letter.
  if (s.size() == 2 && s[1] == U'[') return false;
  const char32_t last = s.back();
  return last >= 0x40 && last <= 0x7E;
}

int altCode(char c) { return c == 'O' || altScan(c) == 0 ? -1 : kAltBase + static_cast<unsigned char>(c); }

std::optional<std::string> consoleKey(bool isKeyCode, unsigned value) {
  if (isKeyCode) {
    const int k = static_cast<int>(value);
    if (k >= KEY_F(1) && k <= KEY_F(10)) return keys::function(k - KEY_F(1) + 1);
    if (k == KEY_F(11)) return keys::extended(133);
    if (k == KEY_F(12)) return keys::extended(134);
    // Terminals number SHIFT-F1..F12 as F13-F24 and CTRL-F1..F12 as F25-F36.
    if (k >= KEY_F(13) && k <= KEY_F(22)) return keys::extended(84 + k - KEY_F(13));
    if (k >= KEY_F(25) && k <= KEY_F(34)) return keys::extended(94 + k - KEY_F(25));
    if (k >= kKeypadBase && k < kKeypadBase + 128) {
      const char c = static_cast<char>(k - kKeypadBase);
      return std::string(1, c == '\r' ? keys::kEnter : c);
    }
    if (k > kAltBase && k < kAltBase + 128) {
      const char c = static_cast<char>(k - kAltBase);
      return keys::alt(altScan(c), c);
    }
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
      case KEY_MOUSE: return std::nullopt;
      // Any other key of the terminal (CTRL or ALT with an arrow, ...) is an
      // extended key all the same, one the program gives no action.
      default: return keys::extended(0);
    }
  }
  if (value == '\n' || value == '\r') return std::string(1, keys::kEnter);
  if (value == 127) return std::string(1, keys::kBackspace);
  if (value < 0x80) return std::string(1, static_cast<char>(value));
  // The code page draws its control bytes as symbols (3 as the heart, 27
  // as the left arrow), but a typed symbol is text, never Ctrl+C or ESC:
  // one that maps there is not taken, as a character the code page lacks.
  if (auto b = cp437::fromUnicode(static_cast<char32_t>(value)); b && *b >= 32 && *b != 127)
    return std::string(1, static_cast<char>(*b));
  return std::nullopt;  // a character the console's code page does not have
}

int cursesColor(int c) {
  c &= 15;
  return (c & 8) | ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2);
}

}  // namespace qsopad::termmap
