#include "frame/console/console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <ctime>

#include "base/ascii.h"
#include "base/calendar.h"
#include "frame/console/keys.h"
#include "frame/console/number_text.h"

namespace qsopad {

Console::Console(Device& device)
    : device_(device), traps_([this] { return device_.monotonicMs(); }) {}

// ---- screen -------------------------------------------------------------

void Console::window(int top, int bottom) { screen_.window(top, bottom); step(); }
void Console::cls() { screen_.cls(); step(); }
void Console::locate(int row, int col) { screen_.locate(row, col); step(); }
void Console::color(int fg, int bg) { screen_.color(fg, bg); step(); }
void Console::print(std::string_view text) { screen_.print(text); step(); }

void Console::printLine(std::string_view text) {
  screen_.print(text);
  screen_.lineBreak();
  step();
}

void Console::blanks(int n) {
  if (n > 0) screen_.print(std::string(static_cast<size_t>(n), ' '));
  step();
}

void Console::blankRows(int n) {
  const std::string row(Screen::kCols, ' ');
  for (int i = 0; i < n; ++i) {
    screen_.print(row);
    screen_.lineBreak();
  }
  step();
}

std::string Console::numberText(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

void Console::printNumber(long n) { print(numberText(n)); }

// ---- keys ---------------------------------------------------------------

void Console::checkSignal() {
  if (int sig = device_.pendingSignal()) throw SignalRequested{sig};
}

bool Console::catchTrapKey(const std::string& key) {
  const int f = keys::functionNumber(key);
  return f != 0 && traps_.catchKey(f - 1);
}

void Console::keyArrived(std::string key) {
  // Trapped at once only with no key before it, in the buffer or in the
  // program's hands; so a held trap counts several presses once, and a
  // function key typed behind other keys waits for its turn.
  if (typeAhead_.empty() && !keyInHand_ && catchTrapKey(key)) return;
  typeAhead_.push_back(std::move(key));
}

void Console::beginRead() {
  // The key handed out last has been acted on: the function keys now at the
  // front of the buffer meet the traps as that key left them, as on a
  // console that takes keys one at a time.
  keyInHand_ = false;
  while (!typeAhead_.empty() && catchTrapKey(typeAhead_.front())) typeAhead_.pop_front();
}

std::string Console::handOut() {
  std::string k = std::move(typeAhead_.front());
  typeAhead_.pop_front();
  keyInHand_ = true;
  return k;
}

void Console::pollKeys() {
  // Keys typed while the program works go to the keyboard buffer.
  while (auto k = device_.pollKey()) keyArrived(std::move(*k));
}

void Console::present(bool cursorVisible) {
  if (presented_ == screen_.version() && presentedCursor_ == cursorVisible) return;
  device_.present(screen_, cursorVisible);
  presented_ = screen_.version();
  presentedCursor_ = cursorVisible;
}

std::optional<std::string> Console::readKey(std::optional<int64_t> deadline, bool endOnTrap) {
  for (;;) {
    beginRead();
    if (!typeAhead_.empty()) return handOut();
    auto k = device_.readKey(deadline);
    checkSignal();
    if (!k) return std::nullopt;
    if (!catchTrapKey(*k)) {
      keyInHand_ = true;
      return k;
    }
    // A trapped key: its handler runs at the next step boundary.
    if (endOnTrap || (deadline && device_.monotonicMs() >= *deadline)) return std::nullopt;
  }
}

std::string Console::inkey() {
  checkSignal();
  traps_.checkTimer();
  beginRead();
  pollKeys();
  std::optional<std::string> key;
  if (!typeAhead_.empty()) {
    key = handOut();
  } else if (!traps_.anyDue()) {
    present(false);
    // Wait for the next timer event, or a short slice when the timer is off.
    const int64_t now = device_.monotonicMs();
    const auto timer = traps_.timerDeadline();
    key = readKey(timer ? std::clamp(*timer, now, now + Traps::kTimerIntervalMs) : now + kIdleSliceMs, true);
  }
  if (key && *key == std::string(1, keys::kCtrlC)) {
    printLine("*Break*");
    throw BreakRequested{};
  }
  step();
  // An extended key is its two characters here, whatever the terminal kept with it.
  if (key && keys::isExtended(*key)) return key->substr(0, 2);
  return key.value_or("");
}

bool Console::editLine(std::string& line, std::string_view typed) {
  for (const char ch : typed) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '\r' || c == '\n') return true;
    if (c == keys::kCtrlC) {
      screen_.print("*Break*");
      screen_.lineBreak();
      present(false);
      throw BreakRequested{};
    }
    if (c == keys::kBackspace || c == 127) {
      if (!line.empty()) {
        line.pop_back();
        screen_.rubout();
      }
    } else if (c == keys::kEsc) {
      while (!line.empty()) {
        line.pop_back();
        screen_.rubout();
      }
    } else if (c >= 32 && line.size() < kMaxLine) {
      line += ch;
      screen_.print(std::string_view(&ch, 1));
    }
  }
  return false;
}

std::string Console::lineInput(std::string_view prompt) {
  screen_.print(prompt);
  std::string line;
  for (;;) {
    present(true);
    traps_.checkTimer();
    auto k = readKey(traps_.timerDeadline(), false);
    if (!k) continue;  // a timer event: it runs once the line is ended
    // Extended keys do nothing here, except one that stands for ordinary keys.
    const std::string typed = keys::isExtended(*k) ? keys::typedForm(*k) : *k;
    if (editLine(line, typed)) break;
  }
  screen_.lineBreak();
  present(false);
  step();
  return line;
}

std::vector<std::string> splitInputItems(std::string_view line) {
  std::vector<std::string> items;
  std::string cur;
  size_t i = 0;
  for (;;) {
    while (i < line.size() && line[i] == ' ') ++i;
    cur.clear();
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') cur += line[i++];
      if (i < line.size()) ++i;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i < line.size() && line[i] != ',') cur += "\x01";  // text after a quote: not an item
    } else {
      while (i < line.size() && line[i] != ',') cur += line[i++];
      cur.resize(trimmedRight(cur, " ").size());
    }
    items.push_back(cur);
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return items;
}

std::optional<double> parseInputNumber(std::string_view item) {
  const std::string_view s = trimmed(item, " ");
  if (s.empty()) return 0.0;
  // The whole item must be the number.
  if (numberLength(s) != s.size()) return std::nullopt;
  const double v = leadingValue(s);
  if (!std::isfinite(v) || v >= 1e308 || v <= -1e308) return std::nullopt;
  return v;
}

std::string Console::inputText(std::string_view prompt, bool questionMark) {
  const std::string shown = std::string(prompt) + (questionMark ? "? " : "");
  for (;;) {
    const std::string line = lineInput(shown);
    auto items = splitInputItems(line);
    if (items.size() == 1 && items[0].find('\x01') == std::string::npos) return items[0];
    printLine(kRedoFromStart);
  }
}

long Console::inputInteger(std::string_view prompt, bool questionMark) {
  const std::string shown = std::string(prompt) + (questionMark ? "? " : "");
  for (;;) {
    const std::string line = lineInput(shown);
    auto items = splitInputItems(line);
    if (items.size() == 1) {
      if (auto v = parseInputNumber(items[0])) {
        const double r = std::nearbyint(*v);  // rounds half to even, as the console does
        if (r >= -32768 && r <= 32767) return static_cast<long>(r);
      }
    }
    printLine(kRedoFromStart);
  }
}

void Console::pause(int64_t ms) {
  present(false);
  device_.pause(ms);
  step();
}

// ---- sound and printer --------------------------------------------------

void Console::play(std::string_view sequence, std::string_view sub) {
  present(false);
  device_.playNotes(notes_.parse(sequence, sub));
  step();
}

void Console::printerOpen() {
  // A listing can take a while: the operator sees what stands on the screen.
  present(false);
  device_.printer().open();
  step();
}
void Console::printerLine(const std::string& line) { device_.printer().printLine(line); step(); }
void Console::printerText(std::string_view lines) { device_.printer().printText(lines); step(); }
void Console::printerClose() { device_.printer().close(); step(); }

bool Console::breakWhileWaiting(int64_t ms) {
  const std::string ctrlC(1, keys::kCtrlC);
  checkSignal();
  pollKeys();
  const auto typed = std::find(typeAhead_.begin(), typeAhead_.end(), ctrlC);
  if (typed != typeAhead_.end()) {
    typeAhead_.erase(typed);
    return true;
  }
  present(false);
  const auto key = device_.readKey(device_.monotonicMs() + ms);
  checkSignal();
  if (!key) return false;
  if (*key == ctrlC) return true;
  keyArrived(*key);
  return false;
}

// ---- clock --------------------------------------------------------------

namespace {
int64_t secondsOf(const WallTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}
// The dates the clock can be set to.
bool settableDate(const WallTime& t) {
  return t.year >= 1900 && t.year <= 2099 && validDate(t.year, t.month, t.day);
}
}  // namespace

WallTime Console::now() {
  const WallTime host = device_.localTime();
  const int64_t s = secondsOf(host) + clockAdjustSeconds_;
  WallTime t;
  int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  int64_t rest = s - days * 86400;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::string Console::date() {
  const WallTime t = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  step();
  return buf;
}

std::string Console::time() {
  const WallTime t = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  step();
  return buf;
}

bool Console::setClock(const WallTime& t) {
  if (!settableDate(t) || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59)
    return false;
  clockAdjustSeconds_ = secondsOf(t) - secondsOf(device_.localTime());
  step();
  return true;
}

// ---- step boundary ------------------------------------------------------

void Console::step() {
  checkSignal();
  // The timer first: a key pressed in the same moment finds the tick's hold.
  traps_.checkTimer();
  pollKeys();
  // Inside a handler this runs the handlers of other traps that became due
  // meanwhile; its own trap is held and waits.
  traps_.runDue();
}

}  // namespace qsopad
