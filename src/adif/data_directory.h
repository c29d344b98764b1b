// What the ADIF subcommands share: the data directory found the way the
// program finds it (DEFALT.DRV in the current directory, or in --dir, names
// `DataPath`), and the words of their summaries.
#pragma once
#include <sys/stat.h>

#include <stdexcept>
#include <string>

#include "frame/dos_path.h"

namespace qsopad::adif {

// A subcommand cannot go on: a file it needs is missing, unreadable or does
// not say what it must. The text says why.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DataDirectory {
  std::string dataPath;  // as DEFALT.DRV holds it
  std::string dir;       // its host directory
  std::string drivePath;  // DEFALT.DRV on the host
  struct stat drive {};   // and which file that is
};

// Reads DEFALT.DRV (read-only, never waiting, a regular file only) and
// checks that the directory it names is there. Throws CommandError, or
// FileError when DEFALT.DRV cannot be read.
DataDirectory findDataDirectory(const HostPaths& paths);

// Whether a host path names anything.
bool exists(const std::string& hostPath);

// "1 contact", "2 contacts".
std::string counted(long long n, const std::string& one, const std::string& many);

}  // namespace qsopad::adif
