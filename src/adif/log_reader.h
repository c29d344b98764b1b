// The data files read for the export, found the way the program finds
// them: DEFALT.DRV in the current directory names `DataPath`. Every file is
// opened read-only and without waiting, only a regular file is read, and
// nothing is created or written, but for undoing an import that did not
// finish. An import writing now is waited for, so the log read is the one
// of before it or of after it. The log and its set-ups are read as they
// are asked for, a run of records at a time, so the export holds a few
// hundred kilobytes whatever the size of the log.
#pragma once
#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "adif/data_directory.h"
#include "frame/dos_path.h"
#include "frame/record_reader.h"
#include "frame/records.h"
#include "frame/write_intent.h"

namespace qsopad::adif {

// A file the export needs is missing, unreadable or does not say what it must.
class ExportError : public CommandError {
 public:
  using CommandError::CommandError;
};

class LogFiles {
 public:
  // DataSet.dat and Loga.dat must be there; ScrDat.dat may be missing, and
  // then no contact finds its set-up. Throws ExportError.
  explicit LogFiles(const HostPaths& paths);

  const std::string& dataPath() const { return dataPath_; }  // as DEFALT.DRV holds it
  const std::string& dataDir() const { return dataDir_; }    // its host directory
  const std::string& baseDir() const { return baseDir_; }    // where DEFALT.DRV is
  const StationRecord& station() const { return station_; }

  // The records of Loga.dat, counted once when it was opened.
  int contacts() const { return contacts_; }
  // Log number n; the reference holds until the next call. Throws ExportError.
  const LogRecord& contact(int n);
  // The set-up a contact names, null when ScrDat.dat does not hold it; it
  // holds until the next call. Throws ExportError.
  const OperatingRecord* setUpOf(const LogRecord& contact);

  // What the reading found worth telling: a write of several files that
  // did not finish (undone, or left out), a log that is not whole records.
  const std::vector<std::string>& notices() const { return notices_; }

  // The host path of the file read that `st` is (the same device and
  // inode), empty when it is none of them.
  std::string fileThatIs(const struct stat& st) const;

 private:
  struct Read {
    std::string path;
    dev_t dev;
    ino_t ino;
  };
  void remember(const RecordRuns& file);
  std::vector<FileLength> settleUnfinishedWrite(const std::string& logaPath, int loga);

  std::string dataPath_, dataDir_, baseDir_;
  StationRecord station_{};
  std::vector<Read> read_;
  std::optional<RecordReader<OperatingRecord>> setUps_;
  std::optional<RecordReader<LogRecord>> log_;
  std::vector<std::string> notices_;
  int setUpCount_ = 0;
  int contacts_ = 0;
};

}  // namespace qsopad::adif
