#include "support/tmux.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace qsopad::test {

namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

TmuxSession::TmuxSession() {
  static int serial = 0;
  socket_ = "qsopad-test-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

TmuxSession::~TmuxSession() {
  if (started_) run("kill-server");
}

int TmuxSession::run(const std::string& args) {
  return std::system(("tmux -L " + socket_ + " " + args + " > /dev/null 2>&1").c_str());
}

bool TmuxSession::start(const std::string& cmd, const std::string& cwd) {
  const std::string shell = "cd " + quoted(cwd) + " && exec env TERM=tmux-256color LANG=C.UTF-8 " + cmd;
  started_ = run("-f /dev/null new-session -d -x 80 -y 25 -s main " + quoted(shell)) == 0;
  return started_;
}

void TmuxSession::sendKeys(const std::string& keys) { run("send-keys -t main " + keys); }

std::string TmuxSession::capture() {
  std::string out;
  FILE* f = popen(("tmux -L " + socket_ + " capture-pane -p -t main 2>/dev/null").c_str(), "r");
  if (!f) return out;
  std::array<char, 4096> buf;
  size_t got;
  while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), got);
  pclose(f);
  return out;
}

bool TmuxSession::waitFor(const std::string& text, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace qsopad::test
