#include "support/tmux.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

namespace qsopad::test {

namespace {
std::string run(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}
std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

TmuxSession::TmuxSession() {
  static std::mt19937 rng{std::random_device{}()};
  // A socket of our own, removed afterwards (kill-server leaves it behind).
  socket_ = "/tmp/qsopad-e2e-" + std::to_string(getpid()) + "-" + std::to_string(rng() % 1000000) + ".sock";
}

TmuxSession::~TmuxSession() {
  tmux("kill-server >/dev/null 2>&1");
  unlink(socket_.c_str());
}

bool TmuxSession::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

std::string TmuxSession::tmux(const std::string& args) const {
  return run("tmux -S " + socket_ + " -f /dev/null " + args);
}

void TmuxSession::start(const std::string& cmd, const std::string& cwd, const std::string& term) {
  // No leak check at the program's exit: LeakSanitizer stops the program
  // with ptrace for it, and when the end of the session (the server killed,
  // the pane closed) sends SIGCONT meanwhile, the stop is lost and the
  // program spins for ever, after the test is over. The scenario tests
  // check the same code for leaks.
  tmux("new-session -d -x 80 -y 25 -c " + quote(cwd) + " " +
       quote("env TERM=" + term + " LANG=C.UTF-8 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 " + cmd +
             "; echo QSOPAD-EXIT=$?; sleep 60"));
  tmux("set-option -s escape-time 10");
}

void TmuxSession::sendKeys(const std::string& keys, bool literal) {
  tmux("send-keys " + std::string(literal ? "-l " : "") + (literal ? quote(keys) : keys));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void TmuxSession::sendKeysNow(const std::string& keys) { tmux("send-keys " + keys); }

std::string TmuxSession::capture(bool withColours) const {
  return tmux(std::string("capture-pane -p ") + (withColours ? "-e " : ""));
}

bool TmuxSession::waitFor(const std::string& wanted, double seconds) const {
  // The capture drops the blanks that end a row; so are those of the text.
  std::string text = wanted;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // A text the terminal wrapped at the right margin (the shell's words
    // after a program killed mid-screen) is found with its rows joined.
    if (capture().find(text) != std::string::npos || tmux("capture-pane -p -J").find(text) != std::string::npos)
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TmuxSession::waitForTick(double seconds) const {
  auto clockLine = [this] {
    const std::string screen = capture();
    const size_t at = screen.find("UTC TIME IS > ");
    return at == std::string::npos ? std::string() : screen.substr(at, screen.find('\n', at) - at);
  };
  const std::string before = clockLine();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const std::string now = clockLine();
    if (!now.empty() && now != before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int TmuxSession::panePid() const { return std::atoi(tmux("display-message -p '#{pane_pid}'").c_str()); }

int TmuxSession::childPid(const std::string& name) const {
  return std::atoi(run("pgrep -P " + std::to_string(panePid()) + " " + quote(name)).c_str());
}

void TmuxSession::killPane() { tmux("kill-pane"); }

bool firstStartWithoutSetup(TmuxSession& t, const std::string& colour, std::string& shown) {
  const std::pair<const char*, std::string> walk[] = {
      {"(A , B , OR C AND INCLUDE THE COLON.)? ", "c"},
      {"ENTER PATH TO DIRECTORY. ", "\\LOGS\\"},
      {" <- CORRECT ?", "y"},
      {"DO YOU HAVE A COLOR MONITOR ? ", colour},
      {"DO YOU WISH TO DO THE SETUP", ""},
  };
  for (const auto& [prompt, line] : walk) {
    if (!t.waitFor(prompt, 10)) {
      shown = std::string(prompt) + "\n" + t.capture();
      return false;
    }
    if (!line.empty()) t.type(line);
    t.press("Enter");
  }
  return true;
}

}  // namespace qsopad::test
