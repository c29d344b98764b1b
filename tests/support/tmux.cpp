#include "support/tmux.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace qsopad::test {

namespace {

std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const int rc = pclose(f);
  if (status) *status = rc;
  return out;
}

}  // namespace

std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

bool TmuxSession::available() {
  int status = -1;
  run("tmux -V >/dev/null 2>&1", &status);
  return status == 0;
}

TmuxSession::TmuxSession() {
  static std::atomic<int> next{0};
  socket_ = "qsopad-e2e-" + std::to_string(getpid()) + "-" + std::to_string(next++);
}

TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& args) const {
  return run("tmux -L " + shellQuote(socket_) + " " + args + " 2>/dev/null");
}

bool TmuxSession::start(const std::string& command, const std::string& cwd) {
  int status = -1;
  run("tmux -L " + shellQuote(socket_) + " -f /dev/null new-session -d -x 80 -y 25 -c " + shellQuote(cwd) + " " +
          shellQuote("TERM=tmux-256color exec " + command) + " 2>/dev/null",
      &status);
  if (status != 0) return false;
  // A lone ESC must reach the program at once, not after tmux's own wait.
  tmux("set-option -s escape-time 0");
  tmux("set-option -g remain-on-exit on");
  return true;
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys, bool literal) {
  std::string args = literal ? "send-keys -l" : "send-keys";
  for (const std::string& k : keys) args += " " + shellQuote(k);
  tmux(args);
}

std::string TmuxSession::capture() const { return tmux("capture-pane -p"); }

bool TmuxSession::waitFor(const std::string& text, double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::running() const { return tmux("display-message -p '#{pane_dead}'").rfind("0", 0) == 0; }

}  // namespace qsopad::test
