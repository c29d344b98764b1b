// New records added to the ends of several record files at once, all or
// nothing: written in one pass and synced once per file; when any write or
// sync fails, every file is cut back to the length it had, so no file holds
// part of the import and the contacts never name set-ups that are not there.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frame/record_file.h"

namespace qsopad::adif {

// A write or sync failed; `undone` when every file was cut back.
class AppendFailed : public FileError {
 public:
  AppendFailed(const std::string& what, bool undone) : FileError(what), undone(undone) {}
  bool undone;
};

struct FileAppend {
  std::string path;        // host path; created when missing
  long long lengthBefore;  // its length when it was read (0 for a missing file)
  std::string_view bytes;  // whole records
};

// Appends each part in turn. Throws AppendFailed, naming the file and the
// reason, after the files are cut back (and those it created removed).
void appendAllOrNothing(const std::vector<FileAppend>& parts);

}  // namespace qsopad::adif
