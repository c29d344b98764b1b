/*
 * One growing run of bytes is split at inFile_: offsets below it are read from the file, later
 * ones from memory_. Appending fills memory_, and a full piece moves to the file's end. Reads and
 * writes name their offsets, so neither disturbs the other's place.
 */
#include "adif/held_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/record_file.h"

namespace qsopad::adif {

HeldBytes::HeldBytes(const std::string& dir) {
#ifdef O_TMPFILE
  fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  writable_ = fd_ >= 0;
#else
  (void)dir;
#endif
}

HeldBytes::~HeldBytes() {
  if (fd_ >= 0) ::close(fd_);
}

void HeldBytes::append(std::string_view bytes) {
  // The spare quarter lets an append of up to 64 KB cross the 256 KB mark without a reallocation.
  if (memory_.capacity() < kPiece) memory_.reserve(kPiece + kPiece / 4);
  memory_.append(bytes);
  if (memory_.size() >= kPiece && writable_) spill();
}

// The piece in memory goes to the file; where it cannot, the bytes from
// here on stay in memory.
void HeldBytes::spill() {
  size_t done = 0;
  while (done < memory_.size()) {
    const ssize_t put = ::pwrite(fd_, memory_.data() + done, memory_.size() - done, static_cast<off_t>(inFile_ + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  inFile_ += done;
  memory_.erase(0, done);
  // A short write of 100000 out of 262144 bytes leaves 162144 here, still directly after inFile_;
  // no later spill is tried.
  if (!memory_.empty()) writable_ = false;  // what was written is there, and stays
}

bool HeldBytes::readAt(size_t at, char* into, size_t n, std::string& why) const {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, into + done, n - done, static_cast<off_t>(at + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      why = got < 0 ? std::strerror(errno) : "the file of held bytes ended early";
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

void HeldBytes::get(size_t at, void* out, size_t n) const {
  char* const into = static_cast<char*>(out);
  std::string why;
  if (at < inFile_) {
    // A range may straddle the split: with inFile_ 262144, 100 bytes from 262100 take 44 from the
    // file and 56 from memory.
    const size_t there = std::min(n, inFile_ - at);
    if (!readAt(at, into, there, why)) throw FileError("cannot read what the import holds: " + why);
    at += there, n -= there;
    if (n == 0) return;
    std::memcpy(into + there, memory_.data(), n);
    return;
  }
  std::memcpy(into, memory_.data() + (at - inFile_), n);
}

}  // namespace qsopad::adif
