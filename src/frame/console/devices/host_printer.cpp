#include "frame/console/devices/host_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "frame/console/cp437.h"

extern char** environ;

namespace qsopad {

HostPrinter::HostPrinter(std::string destination, std::string baseDir)
    : destination_(std::move(destination)), baseDir_(std::move(baseDir)) {}

HostPrinter::~HostPrinter() {
  if (file_) std::fclose(file_);
}

void HostPrinter::open() {
  if (file_) return;
  command_.clear();
  if (!destination_.empty() && destination_[0] == '|') {
    command_ = destination_.substr(1);
    char tmpl[] = "/tmp/qsopad-print-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) throw PrinterError(std::string("PRINTER SPOOL FILE: ") + std::strerror(errno));
    path_ = tmpl;
    file_ = fdopen(fd, "wb");
  } else {
    path_ = destination_.empty() ? baseDir_ + "/LPT1.PRN" : destination_;
    // A printer adds to what it has printed before: the file is appended to.
    file_ = std::fopen(path_.c_str(), "ab");
  }
  if (!file_) throw PrinterError("PRINTER NOT READY: " + path_ + ": " + std::strerror(errno));
}

void HostPrinter::printLine(const std::string& line) {
  if (!file_) open();
  const std::string text = (command_.empty() ? line : cp437::toUtf8(line)) + "\r\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    throw PrinterError("PRINTER ERROR: " + path_ + ": " + std::strerror(errno));
}

void HostPrinter::close() {
  if (!file_) return;
  const bool ok = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
  const int err = errno;
  std::fclose(file_);
  file_ = nullptr;
  if (!ok && command_.empty()) throw PrinterError("PRINTER ERROR: " + path_ + ": " + std::strerror(err));
  if (command_.empty()) return;

  // The spooled listing goes to the command through a shell, as a printer
  // command line is written; the operator's own setting names the command.
  int in = ::open(path_.c_str(), O_RDONLY);
  int devnull = ::open("/dev/null", O_WRONLY);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (in >= 0) posix_spawn_file_actions_adddup2(&fa, in, 0);
  if (devnull >= 0) {
    posix_spawn_file_actions_adddup2(&fa, devnull, 1);
    posix_spawn_file_actions_adddup2(&fa, devnull, 2);
  }
  std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                             const_cast<char*>(command_.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/bin/sh", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (in >= 0) ::close(in);
  if (devnull >= 0) ::close(devnull);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  const bool done = rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (done) {
    unlink(path_.c_str());
    return;
  }
  throw PrinterError("PRINT COMMAND FAILED: " + command_ + " (LISTING KEPT IN " + path_ + ")");
}

}  // namespace qsopad
