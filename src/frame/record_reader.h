// Reads a record file entry by entry with a read-ahead, so a scan of the
// whole log costs a few large reads instead of one per entry.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "frame/record_file.h"

namespace qsopad {

class RecordReader {
 public:
  static constexpr int kChunkRecords = 256;

  // Reads `file` through a descriptor of its own; nothing when it is closed.
  explicit RecordReader(const RecordFile& file, int chunkRecords = kChunkRecords);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Record n (from 1), as RecordFile::read gives it: zero bytes beyond the
  // end of the file, and nothing at all for n below 1.
  void read(int n, void* buffer);

  template <class R>
  void read(int n, R& record) {
    static_assert(sizeof(R) > 1);
    read(n, static_cast<void*>(&record));
  }

 private:
  void fill(int first);

  int fd_ = -1;
  std::string path_;
  size_t length_;
  int chunkRecords_;
  std::vector<char> chunk_;
  int first_ = 0;  // the record held at the start of the chunk, 0 for none
};

}  // namespace qsopad
