#include "frame/record_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/shown_text.h"

namespace qsopad {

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

RecordRuns::~RecordRuns() {
  if (fd_ >= 0) ::close(fd_);
}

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
  std::memset(p + done, 0, bytes - done);
}

}  // namespace qsopad
