#include "frame/record_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qsopad {

RecordReader::RecordReader(const RecordFile& file, int chunkRecords)
    : path_(file.path()), length_(file.recordLength()), chunkRecords_(chunkRecords < 1 ? 1 : chunkRecords) {
  if (!file.isOpen()) return;
  fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw FileError("CANNOT OPEN " + path_ + ": " + std::strerror(errno));
  chunk_.resize(length_ * static_cast<size_t>(chunkRecords_));
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordReader::fill(int first) {
  std::memset(chunk_.data(), 0, chunk_.size());
  first_ = 0;
  const off_t at = static_cast<off_t>(first - 1) * static_cast<off_t>(length_);
  size_t done = 0;
  while (done < chunk_.size()) {
    const ssize_t got = ::pread(fd_, chunk_.data() + done, chunk_.size() - done, at + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError("CANNOT READ " + path_ + ": " + std::strerror(errno));
    }
    if (got == 0) break;  // the rest lies beyond the end: zero bytes
    done += static_cast<size_t>(got);
  }
  first_ = first;
}

void RecordReader::read(int n, void* buffer) {
  std::memset(buffer, 0, length_);
  if (fd_ < 0 || n < 1) return;
  if (first_ == 0 || n < first_ || n >= first_ + chunkRecords_) fill(n);
  std::memcpy(buffer, chunk_.data() + static_cast<size_t>(n - first_) * length_, length_);
}

}  // namespace qsopad
