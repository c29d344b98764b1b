// A data directory laid out as the logbook leaves it, for the export's
// command tests: DEFALT.DRV naming C:\LOGS\, and the three data files.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "adif/adif_fixture.h"
#include "support/scenario.h"

namespace qsopad::test {

inline std::string driveRecord(const std::string& dataPath) {
  std::string r = dataPath;
  r.resize(32, ' ');
  return r;
}

struct DataDir {
  TempDir base;
  std::filesystem::path logs = base.path() / "LOGS";

  // The names as an old disk may spell them: found whatever their case.
  DataDir(const std::vector<LogRecord>& log, const std::vector<OperatingRecord>& setups) {
    std::filesystem::create_directories(logs);
    writeFile(base.path() / "DEFALT.DRV", driveRecord("C:\\LOGS\\"));
    StationRecord station{};
    setText(station.CallSign, "W1AW");
    setText(station.OwnerName, "HIRAM");
    writeFile(logs / "DATASET.DAT", bytesOf(station));
    writeFile(logs / "ScrDat.dat", bytesOf(setups));
    writeFile(logs / "loga.dat", bytesOf(log));
  }
};

// Sets every modification time under a root well in the past, so that any
// write shows, however soon it follows.
inline void ageAll(const std::filesystem::path& root) {
  const timespec past[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
  std::vector<std::filesystem::path> all{root};
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) all.push_back(e.path());
  for (const auto& p : all) ::utimensat(AT_FDCWD, p.c_str(), past, AT_SYMLINK_NOFOLLOW);
}

// Every file and directory under a root with its bytes and modification time.
struct Entry {
  std::string bytes;
  long long mtimeNs;
  bool operator==(const Entry&) const = default;
};
inline std::map<std::string, Entry> snapshot(const std::filesystem::path& root) {
  std::map<std::string, Entry> out;
  auto add = [&](const std::filesystem::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    const long long ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    out[p.string()] = {S_ISREG(st.st_mode) ? readFile(p) : std::string(), ns};
  };
  add(root);
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) add(e.path());
  return out;
}

// Runs the real binary without a terminal: standard input from /dev/null,
// the outputs to files. Returns the exit status.
inline int runQsopad(const std::string& args, const std::filesystem::path& out, const std::filesystem::path& err,
                     const std::filesystem::path& cwd = ".") {
  const std::string cmd = "cd '" + cwd.string() + "' && env -u QSOPAD_DRIVE_C '" + std::string(QSOPAD_BINARY) + "' " + args + " </dev/null >'" +
                          out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qsopad::test
