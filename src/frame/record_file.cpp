#include "frame/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/records.h"
#include "frame/shown_text.h"

namespace qsopad {

namespace {

std::string why(const std::string& what, const std::string& path, int err = errno) {
  return what + " " + shownPath(path) + ": " + std::strerror(err);
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "A DIRECTORY";
  if (S_ISFIFO(mode)) return "A FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "A DEVICE";
  if (S_ISSOCK(mode)) return "A SOCKET";
  return "NO REGULAR FILE";
}

FileError notAFile(const std::string& path, mode_t mode) {
  return FileError("NOT A FILE: " + shownPath(path) + " IS " + kindOf(mode));
}

FileError brokenLink(const std::string& path) {
  return FileError("BROKEN LINK: " + shownPath(path) + " LEADS NOWHERE");
}

// The descriptor of a regular file, or the reason there is none. Never
// blocks: the name is looked at before it is opened, and the open itself
// does not wait (a FIFO made in between).
int openRegular(const std::string& path, bool readOnly, struct stat& st) {
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) throw notAFile(path, st.st_mode);
  const int flags = (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(path.c_str(), flags);
  int err = errno;
  if (fd < 0 && err == ENOENT) {
    struct stat ls {};
    if (::lstat(path.c_str(), &ls) == 0 && S_ISLNK(ls.st_mode)) throw brokenLink(path);
    if (!readOnly) {
      // O_EXCL: a file is made only where no name is, never through a link.
      fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags);  // made meanwhile
      err = errno;
    }
  }
  if (fd < 0) throw FileError(why("CANNOT OPEN", path, err));
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const mode_t mode = st.st_mode;
    ::close(fd);
    throw notAFile(path, mode);
  }
  const int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace

RecordFile::~RecordFile() { close(); }

void RecordFile::open(const std::string& hostPath, bool readOnly) {
  close();
  struct stat st {};
  fd_ = openRegular(hostPath, readOnly, st);
  path_ = hostPath;
  readOnly_ = readOnly;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
}

bool RecordFile::followPath() {
  if (fd_ < 0) return false;
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      throw FileError("NO LONGER THERE: " + shownPath(path_) + " (MOVED OR REMOVED)");
    throw FileError(why("CANNOT FIND", path_));
  }
  if (st.st_dev == dev_ && st.st_ino == ino_) return false;
  // The file there is opened before the old one is let go, so a refusal
  // leaves this one as it was.
  const int fd = openRegular(path_, readOnly_, st);
  ::close(fd_);
  fd_ = fd;
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  return true;
}

int RecordFile::duplicate() const { return fd_ < 0 ? -1 : fcntl(fd_, F_DUPFD_CLOEXEC, 0); }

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
  if (n > kMaxRecords) throw RecordLimit(shownPath(path_) + " IS FULL (" + std::to_string(kMaxRecords) + " RECORDS)");
  if (fd_ < 0) throw FileError("FILE NOT OPEN: " + shownPath(path_));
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
