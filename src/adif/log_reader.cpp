#include "adif/log_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include "adif/data_directory.h"
#include "frame/data_lock.h"
#include "frame/record_file.h"

namespace qsopad::adif {

void LogFiles::remember(const RecordRuns& file) {
  const struct stat st = file.status();
  read_.push_back({file.path(), st.st_dev, st.st_ino});
}

namespace {

// The length `name` is read to: its own, or the one an unfinished write
// goes back to.
long long lengthToRead(const std::vector<FileLength>& undoneTo, const std::string& path, long long length) {
  const std::string name = path.substr(path.rfind('/') + 1);
  for (const FileLength& f : undoneTo)
    if (f.name == name && f.length < length) return f.length;
  return length;
}

// A descriptor closed at the end of the scope.
struct Held {
  int fd;
  ~Held() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// An import holds Loga.dat's lock while it writes: the lengths are taken
// after it has finished, under a lock of the export's own (on `loga`, held
// until they are taken), so that none begins meanwhile. One that did not finish left its record of
// lengths; undone here when nothing holds the directory, and otherwise (the
// logbook or an import has it, and will undo it, or it cannot be written)
// read as undone. Returns
// the lengths to read to.
std::vector<FileLength> LogFiles::settleUnfinishedWrite(const std::string& logaPath, int loga) {
  if (loga >= 0 && !lockFileWithin(loga, false, 10000))
    throw ExportError("an import is writing " + logaPath + " and has not finished in 10 seconds: try again");
  std::optional<std::vector<FileLength>> pending = pendingIntent(dataDir_);
  if (!pending) return {};
  DataLock lock;
  if (lock.lock(dataDir_).empty()) {
    try {
      notices_.push_back(rollBackUnfinished(dataDir_).summary());
      return {};
    } catch (const FileError&) {
      // A directory that cannot be written (a backup on read-only media):
      // read as if undone, as below.
    }
  }
  notices_.push_back(
      "an earlier write that did not finish is left out (the next command that can write the data directory "
      "undoes it)");
  return *pending;
}

LogFiles::LogFiles(const HostPaths& paths) : baseDir_(paths.baseDir()) {
  try {
    const DataDirectory found = findDataDirectory(paths);
    read_.push_back({found.drivePath, found.drive.st_dev, found.drive.st_ino});
    dataPath_ = found.dataPath;
    dataDir_ = found.dir;
    auto missing = [&](const std::string& name) {
      return "no " + name + " in the data directory " + dataPath_ + " (" + dataDir_ + ")";
    };

    const std::string logaPath = paths.hostFile(dataPath_ + "Loga.dat");
    const Held lengthsLock{::open(logaPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    const std::vector<FileLength> undoneTo = settleUnfinishedWrite(logaPath, lengthsLock.fd);

    const std::string dataSetPath = paths.hostFile(dataPath_ + "DataSet.dat");
    if (!exists(dataSetPath)) throw ExportError(missing("DataSet.dat"));
    {
      RecordReader<StationRecord> dataSet(dataSetPath, 1);
      station_ = dataSet.at(1);
      remember(dataSet.file());
    }

    const std::string scrDatPath = paths.hostFile(dataPath_ + "ScrDat.dat");
    if (exists(scrDatPath)) {
      setUps_.emplace(scrDatPath);
      setUpCount_ = RecordFile::countFor(lengthToRead(undoneTo, scrDatPath, setUps_->file().status().st_size),
                                         sizeof(OperatingRecord));
      remember(setUps_->file());
    }

    if (!exists(logaPath)) throw ExportError(missing("Loga.dat"));
    log_.emplace(logaPath);
    const long long bytes = lengthToRead(undoneTo, logaPath, log_->file().status().st_size);
    contacts_ = RecordFile::countFor(bytes, sizeof(LogRecord));
    remember(log_->file());
    if (const long long torn = bytes % static_cast<long long>(sizeof(LogRecord)); torn != 0)
      notices_.push_back(
          "warning: Loga.dat (" + logaPath + ") is " + std::to_string(bytes) + " bytes, not a whole number of " +
          std::to_string(sizeof(LogRecord)) + "-byte records: its last " + std::to_string(torn) + " bytes are " +
          (contacts_ > bytes / static_cast<long long>(sizeof(LogRecord)) ? "exported as a contact, the rest of it blank"
                                                                         : "not exported"));
  } catch (const FileError& e) {
    throw ExportError(e.what());
  }
}

const LogRecord& LogFiles::contact(int n) {
  try {
    return log_->at(n);
  } catch (const FileError& e) {
    throw ExportError(e.what());
  }
}

const OperatingRecord* LogFiles::setUpOf(const LogRecord& contact) {
  const int number = contact.OperatingRecordNumber.get();
  if (number < 1 || number > setUpCount_) return nullptr;
  try {
    return &setUps_->at(number);
  } catch (const FileError& e) {
    throw ExportError(e.what());
  }
}

std::string LogFiles::fileThatIs(const struct stat& st) const {
  for (const Read& f : read_)
    if (f.dev == st.st_dev && f.ino == st.st_ino) return f.path;
  return {};
}

}  // namespace qsopad::adif
