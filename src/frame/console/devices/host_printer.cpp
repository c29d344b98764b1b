#include "frame/console/devices/host_printer.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>
#include <vector>

#include "base/cp437.h"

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

// A command no longer waited for is still reaped when it ends, so no zombie
// is left, by a thread of its own that takes none of the program's signals.
// A listing it printed goes; one it could not print stays where the
// operator was told it is, when `keepOnFailure`.
void reapLater(pid_t pid, const std::string& spool, const std::string& err, bool keepOnFailure) {
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    std::thread([pid, spool, err, keepOnFailure] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      const bool printed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (printed || !keepOnFailure) unlink(spool.c_str());
      if (!err.empty()) unlink(err.c_str());
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the ended command waits as a zombie until the
    // program ends, which is still better than holding the program.
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

HostPrinter::HostPrinter(std::string destination, std::string baseDir)
    : destination_(std::move(destination)), baseDir_(std::move(baseDir)) {}

HostPrinter::~HostPrinter() {
  if (file_) {
    std::fclose(file_);
    if (!command_.empty()) unlink(path_.c_str());
  }
  // The program ends while a command still prints: it reads the listing from
  // the descriptor it was given and finishes on its own; nobody is left to be
  // told where a listing it fails on would be.
  if (pid_ > 0) {
    reapLater(pid_, path_, errPath_, false);
    unlink(path_.c_str());
    if (!errPath_.empty()) unlink(errPath_.c_str());
  }
}

void HostPrinter::open() {
  if (file_) return;
  // A command nobody waited for keeps the listing it has.
  if (pid_ > 0) leave(false);
  command_.clear();
  printed_ = 0;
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
  path_ = file();
  // A printer adds to what it has printed before: the file is appended to.
  // A FIFO that nobody reads would hold the open forever: it is refused at
  // once instead ("No such device or address"), and written as usual after.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) throw PrinterError("PRINTER NOT READY: " + path_ + ": " + std::strerror(errno));
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file_ = fdopen(fd, "ab");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    throw PrinterError("PRINTER NOT READY: " + path_ + ": " + std::strerror(err));
  }
}

std::string HostPrinter::file() const {
  if (!destination_.empty() && destination_[0] == '|') return {};
  return destination_.empty() ? baseDir_ + "/LPT1.PRN" : destination_;
}

void HostPrinter::printLine(const std::string& line) { printText(line + "\r\n"); }

void HostPrinter::printText(std::string_view lines) {
  if (!file_) open();
  // The line ends are ASCII, and stay as they are in UTF-8.
  const std::string converted = command_.empty() ? std::string() : cp437::toUtf8(std::string(lines));
  const std::string_view text = command_.empty() ? lines : std::string_view(converted);
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failed_ = true;
    throw PrinterError("PRINTER ERROR: " + path_ + ": " + std::strerror(errno));
  }
  printed_ += static_cast<long>(lines.size());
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
  if (!ok || failed_ || printed_ == 0) {
    unlink(path_.c_str());
    if (!ok && !failed_) throw PrinterError("PRINTER SPOOL FILE " + path_ + ": " + std::strerror(err));
    return;
  }
  runCommand();
}

void HostPrinter::runCommand() {
  // The spooled listing goes to the command through a shell, as a printer
  // command line is written; the operator's own setting names the command.
  errPath_.clear();
  const int errFd = makeTemp(errPath_, "qsopad-print-err");
  const int in = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  const int inErr = errno;
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (in >= 0) posix_spawn_file_actions_adddup2(&fa, in, 0);
  if (devnull >= 0) posix_spawn_file_actions_adddup2(&fa, devnull, 1);
  if (errFd >= 0) posix_spawn_file_actions_adddup2(&fa, errFd, 2);
  // The program ignores SIGPIPE for itself; the command and the pipes it may
  // build get the signals as any command run from a shell has them. It runs
  // in a process group of its own, so that stopping it stops its pipeline,
  // and a command left to finish is not ended with the program's terminal.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command_.c_str()),
                             nullptr};
  pid_t pid = 0;
  const int rc = in < 0 ? inErr : posix_spawn(&pid, "/bin/sh", &fa, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&fa);
  if (in >= 0) ::close(in);
  if (devnull >= 0) ::close(devnull);
  if (errFd >= 0) ::close(errFd);
  if (rc == 0) {
    pid_ = pid;
    return;
  }
  if (!errPath_.empty()) unlink(errPath_.c_str());
  errPath_.clear();
  throw PrinterError("PRINT COMMAND FAILED: " + command_ + ": " + std::strerror(rc) + " - LISTING KEPT IN " + path_);
}

bool HostPrinter::busy() {
  if (pid_ <= 0) return false;
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return true;
  pid_ = 0;
  commandEnded(got < 0 ? -1 : status);
  return false;
}

void HostPrinter::commandEnded(int status) {
  const bool done = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::string why = errPath_.empty() ? "" : firstLineOf(errPath_);
  if (!errPath_.empty()) unlink(errPath_.c_str());
  errPath_.clear();
  if (done) {
    unlink(path_.c_str());
    return;
  }
  if (why.empty())
    why = status < 0            ? "LOST SIGHT OF IT"
          : WIFSIGNALED(status) ? "STOPPED BY A SIGNAL"
                                : "EXIT STATUS " + std::to_string(WEXITSTATUS(status));
  throw PrinterError("PRINT COMMAND FAILED: " + command_ + ": " + why + " - LISTING KEPT IN " + path_);
}

std::string HostPrinter::leave(bool stop) {
  if (pid_ <= 0) return {};
  // The whole group: the shell and the commands of its pipeline.
  if (stop) kill(-pid_, SIGTERM);
  reapLater(pid_, path_, errPath_, true);
  pid_ = 0;
  errPath_.clear();
  // The operator knows the command; where the listing is matters more.
  return std::string(stop ? "COMMAND ENDED" : "LEFT TO FINISH ON ITS OWN") + " - LISTING KEPT IN " + path_;
}

}  // namespace qsopad
