// Keys in the console's form: one character, or NUL and a scan code for the
// extended keys.
#pragma once
#include <string>

namespace qsopad::keys {

constexpr int kScanAltS = 31;
constexpr int kScanF1 = 59;  // F1-F10 are 59-68
constexpr int kScanUp = 72;
constexpr int kScanDown = 80;
constexpr int kScanPgDn = 81;

constexpr char kEnter = 13;
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr char kCtrlC = 3;
constexpr char kCtrlS = 19;

inline std::string extended(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
inline std::string function(int n) { return extended(kScanF1 + n - 1); }

// A terminal sends ALT and a key as ESC and the key, which is also what ESC
// followed at once by that key looks like (tmux joins the two when they come
// within its escape time). The ALT key keeps the character it came with, so
// a line input can take it as the two keys the operator most likely meant.
inline std::string alt(int scan, char typed) { return extended(scan) + typed; }
inline std::string altS(char letter) { return alt(kScanAltS, letter); }
// What an extended key stands for as ordinary keys, "" for none.
inline std::string typedForm(const std::string& k) {
  return k.size() == 3 && k[0] == '\0' ? std::string{kEsc, k[2]} : std::string();
}

inline bool isExtended(const std::string& k) { return k.size() >= 2 && k[0] == '\0'; }
inline int scanCode(const std::string& k) { return isExtended(k) ? static_cast<unsigned char>(k[1]) : -1; }
// 1-10 for F1-F10, 0 for any other key.
inline int functionNumber(const std::string& k) {
  int s = scanCode(k);
  return (s >= kScanF1 && s < kScanF1 + 10) ? s - kScanF1 + 1 : 0;
}

}  // namespace qsopad::keys
