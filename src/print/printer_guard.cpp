#include "print/printer_guard.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qsopad {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

std::string dirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where a symlink at the end of `path` leads, through every link after it;
// a link that leads nowhere yet still names the file it would create.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : dirOf(path) + "/" + target;
  }
  return path;
}

}  // namespace

std::string keptFileNamed(const std::string& printerFile, const std::vector<KeptFile>& kept) {
  if (printerFile.empty()) return {};
  const std::string path = followLinks(printerFile);
  struct stat target {
  }, targetDir{};
  const bool exists = ::stat(path.c_str(), &target) == 0;
  const bool dirExists = ::stat(dirOf(path).c_str(), &targetDir) == 0;
  const std::string name = nameOf(path);
  for (const KeptFile& k : kept) {
    struct stat dir {};
    if (dirExists && ::stat(k.dir.c_str(), &dir) == 0 && sameFile(dir, targetDir) &&
        strcasecmp(name.c_str(), k.name.c_str()) == 0)
      return k.name;
    if (!exists || !dirExists || ::stat(k.dir.c_str(), &dir) != 0) continue;
    // The file itself, under another name: a hard link, or the spelling the
    // data directory really has.
    struct stat st {};
    const std::string hostName = k.dir + "/" + k.name;
    if (::stat(hostName.c_str(), &st) == 0 && sameFile(st, target)) return k.name;
  }
  return {};
}

std::vector<KeptFile> keptFilesOf(const Program& p) {
  std::vector<KeptFile> kept = {{p.paths.baseDir(), "DEFALT.DRV"}};
  const std::string dir = p.paths.hostDirOf(p.DataPath);
  for (const char* name : {"DataSet.dat", "ScrDat.dat", "Loga.dat"}) {
    // The file as the program finds it, whatever the case of its name.
    const std::string host = p.paths.hostFile(p.dataFileName(name));
    kept.push_back({dir, name});
    if (nameOf(host) != name) kept.push_back({dir, nameOf(host)});
  }
  return kept;
}

void refuseDataFilePrinter(Program& p) {
  const std::string file = p.con.device().printer().file();
  const std::string kept = keptFileNamed(file, keptFilesOf(p));
  if (!kept.empty()) throw PrinterError("THE PRINTER " + file + " IS THE DATA FILE " + kept + ": NOTHING PRINTED");
}

}  // namespace qsopad
