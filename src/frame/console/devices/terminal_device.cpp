#include "frame/console/devices/terminal_device.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "base/cp437.h"
#include "frame/console/devices/key_map.h"
#include "frame/console/devices/terminfo_codes.h"
#include "frame/console/keys.h"

namespace qsopad {

namespace {
volatile std::sig_atomic_t gSignal = 0;
extern "C" void onSignal(int sig) { gSignal = sig; }
WINDOW* win(void* p) { return static_cast<WINDOW*>(p); }

// The terminal hung up (its window closed) without a SIGHUP reaching us, as
// when the program runs in a session of its own: every read fails at once.
bool inputGone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}
}  // namespace

void installSignalFlags() {
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a waiting read returns at once
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

int takeSignalFlag() { return gSignal; }

TerminalDevice::TerminalDevice(std::string printerDestination, std::string baseDir)
    : printer_(std::move(printerDestination), std::move(baseDir)) {
  std::setlocale(LC_ALL, "");
  const char* cs = nl_langinfo(CODESET);
  if (!cs || std::strcmp(cs, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  // Numbers the operator types read with a decimal point, whatever the locale.
  std::setlocale(LC_NUMERIC, "C");

  const char* term = std::getenv("TERM");
  xterm_ = term && std::strncmp(term, "xterm", 5) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen)
    throw std::runtime_error(term && *term
                                 ? "cannot set up the terminal: TERM=" + std::string(term) + " is unknown here"
                                 : std::string("cannot set up the terminal: TERM is not set"));
  const char* cup = tigetstr("cup");
  if (!cup || cup == reinterpret_cast<char*>(-1)) {
    // A terminal that cannot place the cursor (TERM=dumb) would show a jumble.
    endwin();
    delscreen(screen);
    throw std::runtime_error("TERM=" + std::string(term ? term : "") +
                             " cannot place the cursor; QSOPAD needs a full-screen terminal");
  }
  active_ = true;
  raw();
  noecho();
  nonl();
  set_escdelay(25);
  for (int c = 33; c < 127; ++c) {
    const int code = termmap::altCode(static_cast<char>(c));
    const char seq[] = {'\033', static_cast<char>(c), '\0'};
    if (code >= 0) define_key(seq, code);
  }
  if (has_colors()) {
    start_color();
    use_default_colors();  // pair 0: the terminal's own colours
    colors_ = COLORS;
  }
  pad_ = newpad(Screen::kRows, Screen::kCols);
  keypad(win(pad_), TRUE);
  // Only now does curses know the description's keys: add the common
  // sequences it lacks (none of them clashes with one it has).
  for (const auto& k : termmap::commonKeySequences())
    if (key_defined(k.bytes) == 0) define_key(k.bytes, k.code);
  for (const auto& k : termmap::keypadSequences()) {
    const int now = key_defined(k.bytes);
    if (now >= 0 && !(now >= KEY_F(0) && now <= KEY_F(63))) define_key(k.bytes, k.code);
  }
  curs_set(0);
  if (xterm_) {
    std::fputs("\033[?1036h", stdout);  // Alt sends ESC, so ALT-S arrives as ESC s
    std::fflush(stdout);
  }
  // Curses reads the keys and knows the terminal; the screen is drawn by
  // our own writer, which sends each update in one write (curses, as
  // built here, flushes at every cursor move, and resets the attributes
  // after every refresh).
  codes_ = terminfoCodes();
  frame_ = std::make_unique<FrameWriter>(*codes_, colors_);
  installSignalFlags();
}

TerminalDevice::~TerminalDevice() { shutdown(); }

void TerminalDevice::shutdown() {
  if (!active_) return;
  active_ = false;
  send(frame_->finish());
  // Curses takes the cursor to the last row on its way out, from where it
  // thinks the cursor is: tell it.
  mvcur(-1, -1, LINES - 1, 0);
  curs_set(1);
  if (pad_) delwin(win(pad_));
  pad_ = nullptr;
  endwin();
  if (xterm_) {
    std::fputs("\033[?1036l", stdout);
    std::fflush(stdout);
  }
}

void TerminalDevice::send(const std::string& bytes) {
  const int fd = fileno(stdout);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal is gone; the key reads notice
    done += static_cast<size_t>(n);
  }
}

void TerminalDevice::draw() {
  if (LINES < Screen::kRows || COLS < Screen::kCols) {
    // Too small: say so instead of clipping silently, until it is resized.
    char msg[120];
    std::snprintf(msg, sizeof msg, "QSOPAD needs a terminal of 80 x 25; this one is %d x %d.", COLS, LINES);
    send(frame_->notice(std::string(msg).substr(0, static_cast<size_t>(std::max(COLS, 0)))));
    return;
  }
  send(frame_->update(last_, cursor_));
}

void TerminalDevice::present(const Screen& screen, bool cursorVisible) {
  last_ = screen;
  cursor_ = cursorVisible;
  haveFrame_ = true;
  draw();
}

std::optional<std::string> TerminalDevice::getKey(int timeoutMs) {
  WINDOW* w = win(pad_);
  wtimeout(w, timeoutMs);
  wint_t ch = 0;
  const int rc = wget_wch(w, &ch);
  if (rc == ERR) {
    if (inputGone()) gSignal = SIGHUP;  // end as on SIGHUP instead of spinning
    return std::nullopt;
  }
  if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
    frame_->forget();
    if (haveFrame_) draw();
    return std::nullopt;
  }
  if (rc == OK && ch == static_cast<wint_t>(keys::kEsc)) return afterEsc();
  return termmap::consoleKey(rc == KEY_CODE_YES, static_cast<unsigned>(ch));
}

std::optional<std::string> TerminalDevice::afterEsc() {
  // What already waits behind the ESC came in the same write: the rest of
  // a key sequence the terminal description does not know. Anything else
  // is put back and the ESC stays an ESC.
  WINDOW* w = win(pad_);
  wtimeout(w, 0);
  std::u32string seq;
  for (;;) {
    wint_t ch = 0;
    const int rc = wget_wch(w, &ch);
    if (rc == ERR) break;
    if (rc == KEY_CODE_YES) {
      ungetch(static_cast<int>(ch));
      break;
    }
    if (seq.empty() && ch != '[' && ch != 'O') {
      unget_wch(static_cast<wchar_t>(ch));
      break;
    }
    seq += static_cast<char32_t>(ch);
    if (termmap::endsKeySequence(seq) || seq.size() >= 16) break;
  }
  if (seq.empty()) return std::string(1, keys::kEsc);
  return keys::extended(0);  // a key, one without an action
}

std::optional<std::string> TerminalDevice::readKey(std::optional<int64_t> deadlineMs) {
  for (;;) {
    if (gSignal) return std::nullopt;
    int timeout = -1;
    if (deadlineMs) {
      const int64_t left = *deadlineMs - monotonicMs();
      if (left <= 0) return getKey(0);
      timeout = static_cast<int>(std::min<int64_t>(left, 1000));
    }
    if (auto k = getKey(timeout)) {
      // What came in the same read behind this key is there already: the
      // next poll takes it at once, so keys sent together (F1 F2 F3) are
      // caught together.
      lastPoll_ = -1000;
      return k;
    }
    if (deadlineMs && monotonicMs() >= *deadlineMs) return std::nullopt;
  }
}

std::optional<std::string> TerminalDevice::pollKey() {
  // Between steps the keyboard is looked at now and then, not at every step.
  const int64_t now = monotonicMs();
  if (now - lastPoll_ < 10) return std::nullopt;
  auto k = getKey(0);
  if (!k) lastPoll_ = now;
  return k;
}

int64_t TerminalDevice::monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

WallTime TerminalDevice::localTime() {
  const time_t t = ::time(nullptr);
  tm lt{};
  localtime_r(&t, &lt);
  return {lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec};
}

void TerminalDevice::playNotes(const std::vector<Note>& notes) {
  if (speaker_.available()) {
    speaker_.play(notes);
    return;
  }
  // No sound device: the bell, once per tune. The sequences of one tune come
  // one right after the other, a tune and the next one a keystroke apart.
  const int64_t now = monotonicMs();
  if (now - lastBellMs_ >= kOneTuneMs) beep();
  lastBellMs_ = now;
}

int TerminalDevice::pendingSignal() { return gSignal; }

void TerminalDevice::pause(int64_t ms) {
  // Keys stay in the terminal's queue; a signal cuts the pause short.
  const int64_t until = monotonicMs() + ms;
  while (!gSignal && monotonicMs() < until) napms(static_cast<int>(std::min<int64_t>(until - monotonicMs(), 50)));
}

}  // namespace qsopad
