#include "adif/log_reader.h"

#include <sys/stat.h>

#include "frame/drive_question.h"
#include "frame/record_file.h"
#include "frame/records.h"

namespace qsopad::adif {

namespace {

std::string where(const HostPaths& paths) {
  return paths.baseDir() == "." ? std::string("the current directory") : paths.baseDir();
}

bool exists(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0;
}

// Opens a file read-only; a missing one is said so in the operator's terms.
void openReadOnly(RecordFile& file, const std::string& hostPath, const std::string& missing) {
  if (!exists(hostPath)) throw ExportError(missing);
  try {
    file.open(hostPath, true);
  } catch (const FileError& e) {
    throw ExportError(e.what());
  }
}

template <class R>
std::vector<R> readAll(const RecordFile& file) {
  std::vector<R> records(static_cast<size_t>(file.count()));
  for (size_t i = 0; i < records.size(); ++i) file.read(static_cast<int>(i + 1), records[i]);
  return records;
}

}  // namespace

LoadedLog readLog(const HostPaths& paths) {
  LoadedLog out;
  try {
    const std::string drvPath = paths.hostFile("DEFALT.DRV");
    RecordFile drv(sizeof(DriveRecord));
    openReadOnly(drv, drvPath,
                 "no DEFALT.DRV in " + where(paths) + ": run qsopad there first to choose the data directory");
    DriveRecord drive{};
    const int driveCount = drv.count();
    if (driveCount == 1) drv.read(1, drive);
    const auto dataPath = driveCount == 1 ? dataPathOf(drive) : std::nullopt;
    if (!dataPath)
      throw ExportError("DEFALT.DRV in " + where(paths) +
                        " does not name the data directory: run qsopad there to set it");
    out.dataPath = *dataPath;
    out.hostFiles.push_back(drvPath);

    const std::string dir = paths.hostDirOf(out.dataPath);
    if (!exists(dir))
      throw ExportError("the data directory " + out.dataPath + " (" + dir + ") does not exist");
    auto missing = [&](const std::string& name) {
      return "no " + name + " in the data directory " + out.dataPath + " (" + dir + ")";
    };

    const std::string dataSetPath = paths.hostFile(out.dataPath + "DataSet.dat");
    RecordFile dataSet(sizeof(StationRecord));
    openReadOnly(dataSet, dataSetPath, missing("DataSet.dat"));
    dataSet.read(1, out.input.station);
    out.hostFiles.push_back(dataSetPath);

    const std::string scrDatPath = paths.hostFile(out.dataPath + "ScrDat.dat");
    if (exists(scrDatPath)) {
      RecordFile scrDat(sizeof(OperatingRecord));
      openReadOnly(scrDat, scrDatPath, missing("ScrDat.dat"));
      out.input.setups = readAll<OperatingRecord>(scrDat);
      out.hostFiles.push_back(scrDatPath);
    }

    const std::string logaPath = paths.hostFile(out.dataPath + "Loga.dat");
    RecordFile loga(sizeof(LogRecord));
    openReadOnly(loga, logaPath, missing("Loga.dat"));
    out.input.log = readAll<LogRecord>(loga);
    out.hostFiles.push_back(logaPath);
  } catch (const FileError& e) {
    throw ExportError(e.what());
  }
  return out;
}

}  // namespace qsopad::adif
