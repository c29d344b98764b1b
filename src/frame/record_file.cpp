#include "frame/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/records.h"

namespace qsopad {

namespace {
std::string why(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

RecordFile::~RecordFile() { close(); }

void RecordFile::open(const std::string& hostPath, bool readOnly) {
  close();
  const int flags = readOnly ? O_RDONLY : (O_RDWR | O_CREAT);
  fd_ = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0666);
  if (fd_ < 0) throw FileError(why("CANNOT OPEN", hostPath));
  struct stat st {};
  if (fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    errno = EISDIR;
    throw FileError(why("NOT A FILE:", hostPath));
  }
  path_ = hostPath;
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int RecordFile::countFor(long long bytes, size_t len) {
  const long long l = static_cast<long long>(len);
  long long q = bytes / l;
  const long long r = bytes % l;
  if (2 * r > l || (2 * r == l && (q % 2) == 1)) ++q;
  return static_cast<int>(std::min<long long>(q, 1 << 30));
}

int RecordFile::count() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw FileError(why("CANNOT READ", path_));
  return countFor(st.st_size, length_);
}

void RecordFile::read(int n, void* buffer) const {
  // Record 0 does not exist; the callers never ask for it, and a mistake
  // must not read the bytes before the first record.
  std::memset(buffer, 0, length_);
  if (fd_ < 0 || n < 1) return;
  const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(length_);
  size_t done = 0;
  auto* p = static_cast<char*>(buffer);
  while (done < length_) {
    const ssize_t got = ::pread(fd_, p + done, length_ - done, at + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(why("CANNOT READ", path_));
    }
    if (got == 0) break;  // the rest lies beyond the end: zero bytes
    done += static_cast<size_t>(got);
  }
}

void RecordFile::write(int n, const void* buffer) {
  // No caller asks for record 0: that would be a fault of the program, not of the disk.
  if (n < 1) throw std::invalid_argument("record " + std::to_string(n) + " of " + path_);
  if (n > kMaxRecords) throw RecordLimit(path_ + " IS FULL (" + std::to_string(kMaxRecords) + " RECORDS)");
  if (fd_ < 0) throw FileError("FILE NOT OPEN: " + path_);
  const off_t at = static_cast<off_t>(n - 1) * static_cast<off_t>(length_);
  size_t done = 0;
  const auto* p = static_cast<const char*>(buffer);
  while (done < length_) {
    const ssize_t put = ::pwrite(fd_, p + done, length_ - done, at + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      // Never leave part of a record behind: cut the file back to where it was.
      struct stat st {};
      if (fstat(fd_, &st) == 0 && st.st_size > at && st.st_size < at + static_cast<off_t>(length_))
        (void)!ftruncate(fd_, at);
      errno = err;
      throw FileError(why("CANNOT WRITE", path_));
    }
    done += static_cast<size_t>(put);
  }
  if (fdatasync(fd_) != 0) throw FileError(why("CANNOT WRITE TO DISK", path_));
}

}  // namespace qsopad
