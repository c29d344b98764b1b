// Reads a record file entry by entry with a read-ahead, so a scan of the
// whole log costs a few large reads instead of one per entry.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <vector>

#include "frame/record_file.h"

namespace qsopad {

// The file under a reader: a descriptor of its own, read a run at a time.
class RecordRuns {
 public:
  // The file `file` has open; nothing is read when it is closed.
  explicit RecordRuns(const RecordFile& file);
  // `hostPath` opened read-only for the reader alone. The open never waits
  // (a FIFO without a writer would hold it for ever) and anything but a
  // regular file is refused: FileError says what it is.
  RecordRuns(const std::string& hostPath, size_t recordLength);
  ~RecordRuns();
  RecordRuns(const RecordRuns&) = delete;
  RecordRuns& operator=(const RecordRuns&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  size_t recordLength() const { return length_; }
  const std::string& path() const { return path_; }
  // The records the file holds now, counted as RecordFile::count counts.
  int count() const;
  // The open file's identity and size.
  struct stat status() const;
  // Records first.. into `buffer` (`bytes` long); what lies beyond the end
  // of the file reads as zero bytes.
  void read(int first, void* buffer, size_t bytes) const;

 private:
  int fd_ = -1;
  std::string path_;
  size_t length_;
};

// Reading goes on mostly forwards: a chunk is read ahead from the record
// asked for. A record away from that run (a contact naming an old set-up)
// is read with a few of its neighbours into a small window of its own, so
// the chunk stays for the entries that follow and a scattered file costs
// small reads, not a chunk each.
template <class R>
class RecordReader {
 public:
  static constexpr size_t kChunkBytes = 128 * 1024;
  static constexpr size_t kWindowBytes = 4 * 1024;

  explicit RecordReader(const RecordFile& file, size_t chunkRecords = kChunkBytes / sizeof(R))
      : runs_(file), ahead_(chunkRecords), near_(windowFor(chunkRecords)) {
    if (file.recordLength() != sizeof(R)) throw FileError("RECORD LENGTH DOES NOT MATCH: " + file.path());
  }
  // A file of its own, as RecordRuns opens it.
  explicit RecordReader(const std::string& hostPath, size_t chunkRecords = kChunkBytes / sizeof(R))
      : runs_(hostPath, sizeof(R)), ahead_(chunkRecords), near_(windowFor(chunkRecords)) {}

  bool isOpen() const { return runs_.isOpen(); }
  int count() const { return runs_.count(); }
  const RecordRuns& file() const { return runs_; }

  // Record n (from 1), as RecordFile::read gives it: zero bytes beyond the
  // end of the file, and none at all for n below 1. The reference holds
  // until the next call.
  const R& at(int n) {
    if (!runs_.isOpen() || n < 1) return kNone;
    if (ahead_.holds(n)) return ahead_.at(n);
    if (near_.holds(n)) return near_.at(n);
    const bool onwards = ahead_.first == 0 || (n >= ahead_.end() && n - ahead_.end() < ahead_.size()) ||
                         (near_.first != 0 && n == near_.end());
    Run& run = onwards ? ahead_ : near_;
    run.fill(runs_, n);
    return run.at(n);
  }
  void read(int n, R& record) { record = at(n); }

 private:
  struct Run {
    explicit Run(size_t records) : records(records < 1 ? 1 : records) {}
    std::vector<R> records;
    int first = 0;  // the record at the start, 0 for none
    int size() const { return static_cast<int>(records.size()); }
    int end() const { return first + size(); }
    bool holds(int n) const { return first != 0 && n >= first && n < end(); }
    const R& at(int n) const { return records[static_cast<size_t>(n - first)]; }
    void fill(const RecordRuns& runs, int n) {
      first = 0;  // nothing held should the read fail
      runs.read(n, records.data(), records.size() * sizeof(R));
      first = n;
    }
  };
  static size_t windowFor(size_t chunkRecords) {
    const size_t window = kWindowBytes / sizeof(R);
    return window < chunkRecords ? window : chunkRecords;
  }

  static constexpr R kNone{};
  RecordRuns runs_;
  Run ahead_;
  Run near_;
};

}  // namespace qsopad
