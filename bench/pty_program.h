// A program on a pseudo-terminal of 80 x 25, for measurements that need the
// terminal device: what it sends, when, and the CPU it uses. The program is
// the real binary, or a baseline of the benchmark's own run in a child.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qsopad::bench {

class PtyProgram {
 public:
  // `argv` (argv[0] a path) in `cwd`, with TERM=xterm-256color and LANG=C.UTF-8.
  PtyProgram(const std::vector<std::string>& argv, const std::string& cwd);
  // `body` in a forked child whose terminal is the pty.
  explicit PtyProgram(const std::function<void()>& body);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void send(const std::string& bytes);
  // Reads what the program sends for `seconds`; returns the byte count.
  size_t drain(double seconds);
  // Reads until `text` has come (looked for after every read, so the
  // answer is as early as the bytes); false after `seconds`.
  bool waitFor(const std::string& text, double seconds);

  // Waits for the next burst of output after a quiet spell (a clock tick
  // of an idle screen) and reads it; false after `seconds`.
  bool waitTick(double seconds);

  // Nanoseconds the program has run on a CPU (/proc/PID/schedstat).
  long long cpuNs() const;
  // Its write calls and the bytes they wrote (/proc/PID/io).
  struct Written {
    long long calls = 0, bytes = 0;
  };
  Written written() const;

  int pid() const { return pid_; }
  size_t bytesSeen() const { return seen_.size(); }

 private:
  void readSome(int timeoutMs);

  int fd_ = -1;
  int pid_ = -1;
  std::string seen_;
};

// The minimal clock: a program that waits on the terminal for keys with a
// deadline a second away and, at each deadline, moves the cursor and
// writes one digit, in one write. The floor for an idle log screen.
void minimalClock();

}  // namespace qsopad::bench
