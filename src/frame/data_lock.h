// One run of QSOPAD per data directory: two would overwrite each other's
// contacts. An advisory lock on the directory itself, so nothing is written.
#pragma once
#include <optional>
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

  // The data directory can change during a run. A directory being tried is
  // locked first (the same error texts), and the one in use stays locked
  // until the tried one is kept; given up, the tried one is let go again.
  std::string tryLock(const std::string& hostDir);
  void keepTried();
  void dropTried();

 private:
  struct Held {
    int fd;  // -1: held through another entry
    unsigned long long dev, ino;
    bool same(const Held& o) const { return dev == o.dev && ino == o.ino; }
  };
  // Opens `hostDir` and locks it unless this run holds it already.
  std::string take(const std::string& hostDir, Held& out) const;
  static void release(std::optional<Held>& h);

  std::vector<Held> held_;
  std::optional<Held> data_, tried_;
};

}  // namespace qsopad
