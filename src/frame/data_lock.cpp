#include "frame/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frame/shown_text.h"

namespace qsopad {

namespace {

// Whether the run holding the lock on `dir` is `qsopad import-adif`: the
// kernel's table of locks names the process, whose arguments say what it
// is. Where the table cannot be read, it is taken for the logbook.
bool heldByAnImport(const struct stat& dir) {
  std::ifstream locks("/proc/locks");
  std::string line;
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(dir.st_dev), minor(dir.st_dev),
                static_cast<unsigned long long>(dir.st_ino));
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, where;
    fields >> number >> kind;
    if (kind == "->") continue;  // a process waiting for it
    fields >> mode >> access >> pid >> where;
    if (kind != "FLOCK" || where != device) continue;
    std::ifstream cmdline("/proc/" + pid + "/cmdline");
    std::string program, command;
    std::getline(cmdline, program, '\0');
    std::getline(cmdline, command, '\0');
    if (command == "import-adif") return true;
  }
  return false;
}

}  // namespace

DataLock::~DataLock() {
  for (const Held& h : held_) ::close(h.fd);
  release(data_);
  release(tried_);
}

void DataLock::release(std::optional<Held>& h) {
  if (h && h->fd >= 0) ::close(h->fd);
  h.reset();
}

std::string DataLock::take(const std::string& hostDir, Held& out) const {
  const int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    return "CANNOT OPEN " + shownPath(hostDir) + ": " + std::strerror(err);
  }
  struct stat st {};
  fstat(fd, &st);
  out = {fd, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  // A lock of this run's own: a second flock on another descriptor of the
  // same directory would be refused as if another run held it.
  bool ours = data_ && data_->same(out);
  for (const Held& h : held_) ours = ours || h.same(out);
  if (ours) {
    ::close(fd);
    out.fd = -1;
    return {};
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    if (heldByAnImport(st)) return "AN IMPORT IS RUNNING ON " + shownPath(hostDir);
    return "QSOPAD IS ALREADY RUNNING ON " + shownPath(hostDir);
  }
  return {};
}

std::string DataLock::lock(const std::string& hostDir) {
  Held h{};
  std::string problem = take(hostDir, h);
  if (problem.empty() && h.fd >= 0) held_.push_back(h);
  return problem;
}

std::string DataLock::tryLock(const std::string& hostDir) {
  release(tried_);
  Held h{};
  std::string problem = take(hostDir, h);
  if (problem.empty()) tried_ = h;
  return problem;
}

void DataLock::keepTried() {
  if (!tried_) return;
  if (!(data_ && data_->same(*tried_))) {
    release(data_);
    data_ = tried_;
  }
  tried_.reset();
}

void DataLock::dropTried() { release(tried_); }

}  // namespace qsopad
