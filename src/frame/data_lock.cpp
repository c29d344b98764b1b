#include "frame/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qsopad {

DataLock::~DataLock() {
  for (const Held& h : held_) ::close(h.fd);
}

std::string DataLock::lock(const std::string& hostDir) {
  const int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "CANNOT OPEN " + hostDir + ": " + std::strerror(errno);
  struct stat st {};
  fstat(fd, &st);
  for (const Held& h : held_) {
    if (h.dev == st.st_dev && h.ino == st.st_ino) {  // this run holds it already
      ::close(fd);
      return {};
    }
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return "QSOPAD IS ALREADY RUNNING ON " + hostDir;
  }
  held_.push_back({fd, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)});
  return {};
}

}  // namespace qsopad
