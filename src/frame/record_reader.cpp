/*
 * Reads runs of consecutive records through a descriptor that each reader owns from construction
 * to destruction. That descriptor is either a duplicate of the one a RecordFile has open or a
 * fresh open of a path, and both serve the same positioned reads. These carry their own offset, so
 * the file position shared with a duplicated descriptor plays no part.
 */
#include "frame/record_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/shown_text.h"

namespace qsopad {

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Opens `path` read-only without waiting and takes only a regular file.
int openRegular(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved first, since building the message may change errno.
    const int err = errno;
    throw FileError("CANNOT OPEN " + shownPath(path) + ": " + std::strerror(err));
  }
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    // Worked out before the close, which may overwrite errno.
    const std::string what = known ? kindOf(st.st_mode) : std::strerror(errno);
    ::close(fd);
    throw FileError("NOT A FILE: " + shownPath(path) + " is " + what);
  }
  // A regular file reads the same either way; keep reads plain blocking ones.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

RecordRuns::RecordRuns(const RecordFile& file) : path_(file.path()), length_(file.recordLength()) {
  if (!file.isOpen()) return;
  // The file the program has open, even where its path names another now
  // (a FIFO put there would block an open of the path).
  fd_ = file.duplicate();
  if (fd_ < 0) {
    const int err = errno;
    throw FileError("CANNOT OPEN " + shownPath(path_) + ": " + std::strerror(err));
  }
}

RecordRuns::RecordRuns(const std::string& hostPath, size_t recordLength) : path_(hostPath), length_(recordLength) {
  fd_ = openRegular(path_);
  (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

RecordRuns::~RecordRuns() {
  // Closing a duplicate leaves the RecordFile's own descriptor open.
  if (fd_ >= 0) ::close(fd_);
}

struct stat RecordRuns::status() const {
  struct stat st {};
  if (fd_ >= 0 && ::fstat(fd_, &st) != 0) {
    const int err = errno;
    throw FileError("CANNOT READ " + shownPath(path_) + ": " + std::strerror(err));
  }
  return st;
}

int RecordRuns::count() const {
  if (fd_ < 0) return 0;
  // The size is rounded to whole records: 400 bytes of 266-byte records count as 2, the second one
  // partial.
  return RecordFile::countFor(status().st_size, length_);
}

// Needs an open file and `first` of at least 1, which RecordReader::at checks; record 3 of 266
// bytes starts at byte 532.
void RecordRuns::read(int first, void* buffer, size_t bytes) const {
  auto* p = static_cast<char*>(buffer);
  const off_t at = static_cast<off_t>(first - 1) * static_cast<off_t>(length_);
  size_t done = 0;
  while (done < bytes) {
    const ssize_t got = ::pread(fd_, p + done, bytes - done, at + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      throw FileError("CANNOT READ " + shownPath(path_) + ": " + std::strerror(err));
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  // Clears what the file did not supply, so a partial last record ends in zeros and no stale
  // buffer bytes remain.
  std::memset(p + done, 0, bytes - done);
}

}  // namespace qsopad
