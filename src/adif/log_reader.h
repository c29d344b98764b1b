// The data files read for the export, found the way the program finds
// them: DEFALT.DRV in the current directory names `DataPath`. Every file is
// opened read-only; nothing is created, nothing written.
#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "adif/adi_export.h"
#include "frame/dos_path.h"

namespace qsopad::adif {

// A file the export needs is missing, unreadable or does not say what it must.
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LoadedLog {
  std::string dataPath;                // as DEFALT.DRV holds it
  std::vector<std::string> hostFiles;  // the files read
  ExportInput input;                   // the profile, the set-ups and the contacts
};

// DataSet.dat and Loga.dat must be there; ScrDat.dat may be missing, and
// then no contact finds its set-up. Throws ExportError.
LoadedLog readLog(const HostPaths& paths);

}  // namespace qsopad::adif
