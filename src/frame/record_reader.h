// Reads a record file entry by entry with a read-ahead, so a scan of the
// whole log costs a few large reads instead of one per entry.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "frame/record_file.h"

namespace qsopad {

// The file under a reader: a descriptor of its own, read a run at a time.
class RecordRuns {
 public:
  // Nothing is read when `file` is closed.
  explicit RecordRuns(const RecordFile& file);
  ~RecordRuns();
  RecordRuns(const RecordRuns&) = delete;
  RecordRuns& operator=(const RecordRuns&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  size_t recordLength() const { return length_; }
  // Records first.. into `buffer` (`bytes` long); what lies beyond the end
  // of the file reads as zero bytes.
  void read(int first, void* buffer, size_t bytes) const;

 private:
  int fd_ = -1;
  std::string path_;
  size_t length_;
};

template <class R>
class RecordReader {
 public:
  static constexpr size_t kChunkBytes = 128 * 1024;

  explicit RecordReader(const RecordFile& file, size_t chunkRecords = kChunkBytes / sizeof(R))
      : runs_(file), chunk_(chunkRecords < 1 ? 1 : chunkRecords) {
    if (file.recordLength() != sizeof(R)) throw FileError("RECORD LENGTH DOES NOT MATCH: " + file.path());
  }

  // Record n (from 1), as RecordFile::read gives it: zero bytes beyond the
  // end of the file, and none at all for n below 1. The reference holds
  // until the next call.
  const R& at(int n) {
    if (!runs_.isOpen() || n < 1) return kNone;
    const size_t count = chunk_.size();
    if (first_ == 0 || n < first_ || static_cast<size_t>(n - first_) >= count) {
      first_ = 0;
      runs_.read(n, chunk_.data(), count * sizeof(R));
      first_ = n;
    }
    return chunk_[static_cast<size_t>(n - first_)];
  }
  void read(int n, R& record) { record = at(n); }

 private:
  static constexpr R kNone{};
  RecordRuns runs_;
  std::vector<R> chunk_;
  int first_ = 0;  // the record at the start of the chunk, 0 for none
};

}  // namespace qsopad
