#include "support/tmux.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace qsopad::test {

namespace {

// One shell word, whatever it holds.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string run(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

}  // namespace

bool TmuxSession::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession() {
  static std::atomic<int> serial{0};
  // A socket of our own, so that nothing is left behind in tmux's directory.
  socket_ = (std::filesystem::temp_directory_path() /
             ("qsopad-e2e-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".sock"))
                .string();
}

TmuxSession::~TmuxSession() {
  if (started_) tmux("kill-server");
  std::error_code ec;
  std::filesystem::remove(socket_, ec);
}

std::string TmuxSession::tmux(const std::string& args) const {
  return run("tmux -f /dev/null -S " + quoted(socket_) + " " + args + " 2>&1");
}

bool TmuxSession::start(const std::string& cmd, const std::string& cwd) {
  tmux("new-session -d -x 80 -y 25 -c " + quoted(cwd) + " " + quoted(cmd));
  started_ = true;
  return tmux("has-session").empty();
}

void TmuxSession::sendKeys(const std::string& text) { tmux("send-keys -l -- " + quoted(text)); }

void TmuxSession::press(const std::string& keyName) { tmux("send-keys " + quoted(keyName)); }

std::string TmuxSession::capture() const { return tmux("capture-pane -p"); }

bool TmuxSession::waitFor(const std::string& text, double seconds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  const std::string wanted = text.substr(0, text.find_last_not_of(' ') + 1);
  for (;;) {
    if (capture().find(wanted) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace qsopad::test
