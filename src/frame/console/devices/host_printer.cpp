#include "frame/console/devices/host_printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "frame/console/cp437.h"

extern char** environ;

namespace qsopad {

namespace {

std::string spoolDir() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// A new empty file of ours for the spool: its descriptor, -1 on failure.
int makeTemp(std::string& path, const char* stem) {
  std::string tmpl = spoolDir() + "/" + stem + "-XXXXXX";
  const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd >= 0) path = tmpl;
  return fd;
}

std::string firstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

HostPrinter::HostPrinter(std::string destination, std::string baseDir)
    : destination_(std::move(destination)), baseDir_(std::move(baseDir)) {}

HostPrinter::~HostPrinter() {
  if (!file_) return;
  std::fclose(file_);
  if (!command_.empty()) unlink(path_.c_str());
}

void HostPrinter::open() {
  if (file_) return;
  command_.clear();
  lines_ = 0;
  failed_ = false;
  if (!destination_.empty() && destination_[0] == '|') {
    command_ = destination_.substr(1);
    // A "|" with nothing after it names no command: the listing would only
    // be spooled and never printed.
    if (command_.find_first_not_of(" \t") == std::string::npos) {
      command_.clear();
      throw PrinterError("PRINTER NOT READY: NO PRINT COMMAND AFTER \"|\"");
    }
    const int fd = makeTemp(path_, "qsopad-print");
    if (fd < 0) throw PrinterError("PRINTER SPOOL FILE IN " + spoolDir() + ": " + std::strerror(errno));
    file_ = fdopen(fd, "wb");
    if (!file_) {
      const int err = errno;
      ::close(fd);
      unlink(path_.c_str());
      throw PrinterError("PRINTER SPOOL FILE " + path_ + ": " + std::strerror(err));
    }
    return;
  }
  path_ = destination_.empty() ? baseDir_ + "/LPT1.PRN" : destination_;
  // A printer adds to what it has printed before: the file is appended to.
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) throw PrinterError("PRINTER NOT READY: " + path_ + ": " + std::strerror(errno));
}

void HostPrinter::printLine(const std::string& line) {
  if (!file_) open();
  const std::string text = (command_.empty() ? line : cp437::toUtf8(line)) + "\r\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failed_ = true;
    throw PrinterError("PRINTER ERROR: " + path_ + ": " + std::strerror(errno));
  }
  ++lines_;
}

void HostPrinter::close() {
  if (!file_) return;
  bool ok = std::fflush(file_) == 0;
  // Only a file on a disk can be synced; a device or a pipe refuses it.
  struct stat st {};
  if (ok && fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode)) ok = fsync(fileno(file_)) == 0;
  int err = errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    err = errno;
  }
  file_ = nullptr;
  if (command_.empty()) {
    if (!ok && !failed_) throw PrinterError("PRINTER ERROR: " + path_ + ": " + std::strerror(err));
    return;
  }
  // A spool that is incomplete or empty is not handed on: nothing, or only
  // part of the listing, would be printed.
  if (!ok || failed_ || lines_ == 0) {
    unlink(path_.c_str());
    if (!ok && !failed_) throw PrinterError("PRINTER SPOOL FILE " + path_ + ": " + std::strerror(err));
    return;
  }
  runCommand();
}

void HostPrinter::runCommand() {
  // The spooled listing goes to the command through a shell, as a printer
  // command line is written; the operator's own setting names the command.
  std::string errPath;
  const int errFd = makeTemp(errPath, "qsopad-print-err");
  const int in = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  const int inErr = errno;
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (in >= 0) posix_spawn_file_actions_adddup2(&fa, in, 0);
  if (devnull >= 0) posix_spawn_file_actions_adddup2(&fa, devnull, 1);
  if (errFd >= 0) posix_spawn_file_actions_adddup2(&fa, errFd, 2);
  // The program ignores SIGPIPE for itself; the command and the pipes it may
  // build get the signals as any command run from a shell has them.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                             const_cast<char*>(command_.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = in < 0 ? inErr : posix_spawn(&pid, "/bin/sh", &fa, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (in >= 0) ::close(in);
  if (devnull >= 0) ::close(devnull);
  if (errFd >= 0) ::close(errFd);
  int status = 0;
  if (rc == 0)
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  const bool done = rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::string why = rc != 0 ? std::strerror(rc) : errPath.empty() ? "" : firstLineOf(errPath);
  if (!errPath.empty()) unlink(errPath.c_str());
  if (done) {
    unlink(path_.c_str());
    return;
  }
  if (why.empty()) why = WIFSIGNALED(status) ? "STOPPED BY A SIGNAL" : "EXIT STATUS " + std::to_string(WEXITSTATUS(status));
  throw PrinterError("PRINT COMMAND FAILED: " + command_ + ": " + why + " - LISTING KEPT IN " + path_);
}

}  // namespace qsopad
