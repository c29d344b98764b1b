#include "adif/log_reader.h"

#include "adif/data_directory.h"

#include "frame/record_file.h"

namespace qsopad::adif {

void LogFiles::remember(const RecordRuns& file) {
  const struct stat st = file.status();
  read_.push_back({file.path(), st.st_dev, st.st_ino});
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
      setUpCount_ = setUps_->count();
      remember(setUps_->file());
    }

    const std::string logaPath = paths.hostFile(dataPath_ + "Loga.dat");
    if (!exists(logaPath)) throw ExportError(missing("Loga.dat"));
    log_.emplace(logaPath);
    contacts_ = log_->count();
    remember(log_->file());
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
