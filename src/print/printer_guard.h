// The printer must never be one of the program's own files: a listing
// appended to Loga.dat would be read back as contacts.
#pragma once
#include <string>
#include <vector>

#include "frame/program.h"

namespace qsopad {

// A file the printer must not write: its directory on the host and its
// name as the program spells it.
struct KeptFile {
  std::string dir;
  std::string name;
};

// The name of the kept file that `printerFile` is, "" when it is none. It is
// one when it is the same file on the disk (by any path, a symlink, a hard
// link), or when it lies in the same directory under the same name in any
// case spelling, whether the file exists yet or not.
std::string keptFileNamed(const std::string& printerFile, const std::vector<KeptFile>& kept);

// DEFALT.DRV and the three data files of `DataPath`.
std::vector<KeptFile> keptFilesOf(const Program& p);

// Throws PrinterError with the reason when the printer is one of them.
void refuseDataFilePrinter(Program& p);

}  // namespace qsopad
