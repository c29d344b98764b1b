// One run of QSOPAD per data directory: two would overwrite each other's
// contacts. An advisory lock on the directory itself, so nothing is written.
#pragma once
#include <string>
#include <vector>

namespace qsopad {

class DataLock {
 public:
  DataLock() = default;
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  // Locks the directory (kept for the rest of the run); an error text when
  // another run holds it or it cannot be opened, empty on success.
  std::string lock(const std::string& hostDir);

 private:
  struct Held {
    int fd;
    unsigned long long dev, ino;
  };
  std::vector<Held> held_;
};

}  // namespace qsopad
