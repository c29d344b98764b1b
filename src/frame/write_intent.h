// A write that adds to several files of one directory, made all or
// nothing across a crash: before the first byte, a small record in the
// directory says which files go back to which lengths; it is made durable
// (written, synced, renamed into place, the directory synced), and removed
// only after the last file is synced. Whoever opens the directory next and
// finds the record cuts the files back to those lengths, so a kill or a
// power cut at any moment leaves all before or all after.
//
// Only lengths are kept, not copies: the files are only ever added to, so
// going back is a truncation, whatever the size of the log.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qsopad {

// The record's name in the directory.
inline constexpr const char* kWriteIntentName = "Rollback.dat";

// A file of the directory (its name there, no directory part) and the
// length it goes back to.
struct FileLength {
  std::string name;
  long long length = 0;
};

// The record's text, and back; nullopt when the text is not a whole record
// or names a file outside the directory.
std::string intentText(const std::vector<FileLength>& files);
std::optional<std::vector<FileLength>> parseIntent(const std::string& text);

class WriteIntent {
 public:
  // Makes the record durable in `dir` (a host directory). Throws FileError.
  WriteIntent(const std::string& dir, const std::vector<FileLength>& files);
  // Left without finish() (an exception, a failure to cut back), the
  // record stays, and the next opener of the directory goes back.
  ~WriteIntent() = default;
  WriteIntent(const WriteIntent&) = delete;
  WriteIntent& operator=(const WriteIntent&) = delete;

  // The write is whole and synced: the record goes, durably. Throws FileError.
  void finish();

 private:
  std::string dir_;
  bool finished_ = false;
};

// The record an unfinished write left in `dir`, nullopt when there is none.
// Throws FileError when it cannot be read or is not a record.
std::optional<std::vector<FileLength>> pendingIntent(const std::string& dir);

// What going back did.
struct RollBack {
  bool found = false;              // there was a record
  std::vector<std::string> files;  // one text per file cut: "Loga.dat from 8388608 to 6291456 bytes"
  // "an earlier write that did not finish was undone: ...", empty when
  // nothing was found.
  std::string summary() const;
};

// Cuts the files the record names back to their lengths (never longer,
// never a file that is missing), syncs them and removes the record. The
// caller holds the directory, so that no write is under way. Throws
// FileError, leaving the record for another try.
RollBack rollBackUnfinished(const std::string& dir);

// A lock of the open file `fd` for the span of a write (exclusive) or of
// the reading of its length (shared), waited for up to `waitMs`: readers
// of a file never take lengths halfway through a write of several files.
// False when it did not come in time.
bool lockFileWithin(int fd, bool exclusive, int waitMs);

}  // namespace qsopad
