/*
 * Turns the choice stored in DEFALT.DRV into a data directory on the host. findDataDirectory
 * checks in order that the drive file exists, that it yields a path and that this path is a
 * directory, and throws CommandError at the first check that fails.
 */
#include "adif/data_directory.h"

#include "frame/record_reader.h"
#include "frame/records.h"

namespace qsopad::adif {

namespace {

std::string where(const HostPaths& paths) {
  return paths.baseDir() == "." ? std::string("the current directory") : paths.baseDir();
}

}  // namespace

bool exists(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0;
}

std::string counted(long long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

DataDirectory findDataDirectory(const HostPaths& paths) {
  DataDirectory d;
  d.drivePath = paths.hostFile("DEFALT.DRV");
  if (!exists(d.drivePath))
    throw CommandError("no DEFALT.DRV in " + where(paths) + ": run qsopad there first to choose the data directory");
  std::optional<std::string> dataPath;
  {
    RecordReader<DriveRecord> drv(d.drivePath);
    // Only a file of exactly one record is believed; with none or several, dataPath stays empty
    // and the check after this block throws.
    if (drv.count() == 1) dataPath = dataPathOf(drv.at(1));
    d.drive = drv.file().status();
  }
  if (!dataPath)
    throw CommandError("DEFALT.DRV in " + where(paths) + " does not name the data directory: run qsopad there to set it");
  d.dataPath = *dataPath;
  d.dir = paths.hostDirOf(d.dataPath);
  struct stat st {};
  if (::stat(d.dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    throw CommandError("the data directory " + d.dataPath + " (" + d.dir + ") does not exist: run qsopad there first");
  return d;
}

}  // namespace qsopad::adif
