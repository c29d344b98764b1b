#include "frame/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/shown_text.h"

namespace qsopad {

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
