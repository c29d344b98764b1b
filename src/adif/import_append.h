// New records added to the ends of several record files of one directory
// at once, all or nothing: the lengths to go back to are made durable
// first (a write intent), the files written in one pass and synced once
// each, and the intent removed. When a write or sync fails, every file is
// cut back to the length it had; when the program is killed or the power
// goes, whoever opens the directory next cuts them back. So no file holds
// part of the import and the contacts never name set-ups that are not there.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "adif/held_bytes.h"
#include "frame/record_file.h"

namespace qsopad::adif {

// A write or sync failed; `undone` when every file was cut back.
class AppendFailed : public FileError {
 public:
  AppendFailed(const std::string& what, bool undone) : FileError(what), undone(undone) {}
  bool undone;
};

struct FileAppend {
  std::string path;                 // host path; created when missing
  long long lengthBefore;           // its length when it was read (0 for a missing file)
  std::string_view bytes;           // whole records
  const HeldBytes* held = nullptr;  // and after them these, where given
  size_t size() const { return bytes.size() + (held ? held->size() : 0); }
};

// Appends each part in turn, every file locked against readers of its
// length meanwhile. Throws AppendFailed, naming the file and the reason,
// after the files are cut back (and those it created removed). SIGINT,
// SIGTERM, SIGHUP and SIGQUIT wait while the files are written: the one
// that arrived meanwhile is returned (0 for none), for the caller to end
// with once it has said what was stored.
int appendAllOrNothing(const std::vector<FileAppend>& parts);

}  // namespace qsopad::adif
