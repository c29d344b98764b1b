/*
 * Runs a child on a pseudo-terminal and gathers its output for timing. Both constructors fork, and
 * the parent keeps the terminal's master end in fd_. Everything drain, waitFor and waitTick read
 * goes through readSome into seen_, which only grows, so each of them works from its size or
 * contents. Output moves only while one of these calls runs.
 */
#include "pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>

namespace qsopad::bench {

namespace {

winsize size80x25() {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  return ws;
}

long long monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::string& cwd) {
  winsize ws = size80x25();
  pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    // The child leaves through _exit, so buffers and exit handlers copied from the parent by the
    // fork are not run a second time.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
}

PtyProgram::PtyProgram(const std::function<void()>& body) {
  winsize ws = size80x25();
  pid_ = forkpty(&fd_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    body();
    _exit(0);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // What it sends on its way out is read until the terminal closes.
    const long long end = monotonicMs() + 1000;
    char buf[4096];
    // Waits at most 100 ms a turn so that the one-second limit is checked even when the program is
    // silent. Pending bytes are read before a hangup ends the loop.
    for (pollfd p{fd_, POLLIN, 0}; monotonicMs() < end && poll(&p, 1, 100) >= 0;)
      if ((p.revents & POLLIN) ? read(fd_, buf, sizeof buf) <= 0 : (p.revents & (POLLHUP | POLLERR)) != 0) break;
    waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) close(fd_);
}

void PtyProgram::send(const std::string& bytes) { (void)!write(fd_, bytes.data(), bytes.size()); }

void PtyProgram::readSome(int timeoutMs) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return;
  char buf[65536];
  const ssize_t n = read(fd_, buf, sizeof buf);
  if (n > 0) seen_.append(buf, static_cast<size_t>(n));
}

size_t PtyProgram::drain(double seconds) {
  const size_t before = seen_.size();
  const long long end = monotonicMs() + static_cast<long long>(seconds * 1000);
  // readSome returns at the first bytes, so it is called again with the time left until the whole
  // span has passed.
  for (long long left; (left = end - monotonicMs()) > 0;) readSome(static_cast<int>(left));
  return seen_.size() - before;
}

bool PtyProgram::waitFor(const std::string& text, double seconds) {
  const long long end = monotonicMs() + static_cast<long long>(seconds * 1000);
  size_t from = 0;
  for (;;) {
    if (seen_.find(text, from) != std::string::npos) return true;
    // Steps back by the length of the text, so a match split over two reads is still found: with
    // 100 bytes seen and a text of 5, the next search starts at 95.
    from = seen_.size() > text.size() ? seen_.size() - text.size() : 0;
    const long long left = end - monotonicMs();
    if (left <= 0) return false;
    readSome(static_cast<int>(left));
  }
}

// Output already pending at the call counts as the burst, so drain first.
bool PtyProgram::waitTick(double seconds) {
  const long long end = monotonicMs() + static_cast<long long>(seconds * 1000);
  const size_t before = seen_.size();
  while (seen_.size() == before) {
    const long long left = end - monotonicMs();
    if (left <= 0) return false;
    readSome(static_cast<int>(left));
  }
  // The rest of the same update, if the terminal split it.
  for (size_t had = 0; had != seen_.size();) {
    // Ends at the first 20 ms wait that adds nothing.
    had = seen_.size();
    readSome(20);
  }
  return true;
}

long long PtyProgram::cpuNs() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
  // Stays -1 if the file cannot be opened.
  long long ns = -1;
  in >> ns;
  return ns;
}

PtyProgram::Written PtyProgram::written() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/io");
  Written w;
  std::string key;
  long long value = 0;
  while (in >> key >> value) {
    if (key == "syscw:") w.calls = value;
    if (key == "wchar:") w.bytes = value;
  }
  return w;
}

void minimalClock() {
  long long next = monotonicMs() + 1000;
  char digit = '0';
  for (;;) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const long long left = next - monotonicMs();
    if (left > 0 && poll(&p, 1, static_cast<int>(left)) > 0) {
      char key[64];
      if (read(STDIN_FILENO, key, sizeof key) <= 0) return;
      continue;
    }
    if (monotonicMs() < next) continue;
    // Counted from the deadline, not from now, so late wake-ups do not add up: a tick due at 5000
    // and handled at 5003 is followed by one at 6000.
    next += 1000;
    digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
    const char tick[] = {'\033', '[', '2', ';', '6', '9', 'H', digit};
    (void)!write(STDOUT_FILENO, tick, sizeof tick);
  }
}

}  // namespace qsopad::bench
