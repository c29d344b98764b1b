// Bytes made for an append that may not happen: the newest piece in
// memory, the rest in a file without a name in the directory they are for,
// which the system removes however the program ends. So what an import
// holds stays flat however much it makes, and the data files are not
// touched until all of it is known to be taken. Where no such file can be
// made or written (a file system without them, a full disk), the bytes
// stay in memory.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qsopad::adif {

class HeldBytes {
 public:
  // What stays in memory before it goes to the file.
  static constexpr size_t kPiece = 256 * 1024;

  // Held beside the files of host directory `dir`.
  explicit HeldBytes(const std::string& dir);
  ~HeldBytes();
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;

  void append(std::string_view bytes);
  void append(const void* record, size_t length) { append({static_cast<const char*>(record), length}); }
  size_t size() const { return inFile_ + memory_.size(); }
  bool empty() const { return size() == 0; }
  // The `n` bytes from `at` into `out`. Throws FileError.
  void get(size_t at, void* out, size_t n) const;

  // Where the bytes are: the first `inFile()` of them in the file of no
  // name (-1 without one), the rest in memory.
  int file() const { return fd_; }
  size_t inFile() const { return inFile_; }
  std::string_view inMemory() const { return memory_; }

  // Every byte in turn, in pieces: `put` takes each. False when the held
  // file could not be read; `why` says why.
  template <class Put>
  bool each(Put put, std::string& why) const {
    std::vector<char> room;
    for (size_t at = 0; at < inFile_;) {
      room.resize(std::min(inFile_ - at, kPiece));
      if (!readAt(at, room.data(), room.size(), why)) return false;
      put(std::string_view(room.data(), room.size()));
      at += room.size();
    }
    if (!memory_.empty()) put(std::string_view(memory_));
    return true;
  }

 private:
  bool readAt(size_t at, char* into, size_t n, std::string& why) const;
  void spill();

  int fd_ = -1;  // the file of no name, -1 without one
  bool writable_ = false;
  size_t inFile_ = 0;   // bytes there, those before the ones in memory
  std::string memory_;  // the newest bytes
};

}  // namespace qsopad::adif
