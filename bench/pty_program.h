// The real binary on a pseudo-terminal of 80 x 25, for measurements that
// need the terminal device: bytes sent to the terminal, CPU while idle.
#pragma once
#include <string>

namespace qsopad::bench {

class PtyProgram {
 public:
  PtyProgram(const std::string& binary, const std::string& cwd);
  ~PtyProgram();
  void send(const std::string& bytes);
  // Reads what the program sends for `seconds`; returns the byte count.
  size_t drain(double seconds, std::string* into = nullptr);
  // Waits until `text` has been sent (in the bytes read so far).
  bool waitFor(const std::string& text, double seconds);
  // CPU seconds (user + system) the program has used.
  double cpuSeconds() const;
  int pid() const { return pid_; }
  size_t bytesSeen() const { return seen_.size(); }

 private:
  int fd_ = -1;
  int pid_ = -1;
  std::string seen_;
};

}  // namespace qsopad::bench
