// A file of fixed-length records read and written by record number, the
// way all four of QSOPAD's files are kept.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace qsopad {

// A file could not be opened, read or written; the text says which and why.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A record number beyond what the 16-bit numbers of the files can hold.
class RecordLimit : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecordFile {
 public:
  explicit RecordFile(size_t recordLength) : length_(recordLength) {}
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file, creating it empty where it is missing (unless read-only).
  // Only a regular file is taken: a directory, FIFO, device or socket, or a
  // link that leads nowhere, is refused with what it is (never waited on,
  // nothing created through the link).
  void open(const std::string& hostPath, bool readOnly = false);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  size_t recordLength() const { return length_; }

  // Makes the open file the one its path names now (backup and sync tools
  // replace files by rename, and the open one is then no longer the file):
  // false when it is so already, true when the file there was opened in its
  // place. A path that names nothing (moved or removed) is a FileError;
  // nothing is created.
  bool followPath();

  // A descriptor of its own onto the open file (not the path, which may
  // name another by now); -1 when the file is closed.
  int duplicate() const;

  // Length / record length, rounded to the nearest (a half to the even one).
  int count() const;
  static int countFor(long long bytes, size_t recordLength);

  // Record n (from 1); bytes beyond the end of the file read as zero.
  void read(int n, void* buffer) const;
  // Writes record n (n = count + 1 appends) and waits until it is on disk.
  void write(int n, const void* buffer);

  template <class R>
  void read(int n, R& record) const {
    static_assert(sizeof(R) > 1);
    read(n, static_cast<void*>(&record));
  }
  template <class R>
  void write(int n, const R& record) {
    write(n, static_cast<const void*>(&record));
  }

 private:
  size_t length_;
  int fd_ = -1;
  bool readOnly_ = false;
  unsigned long long dev_ = 0, ino_ = 0;
  std::string path_;
};

}  // namespace qsopad
