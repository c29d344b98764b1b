/*
 * Turns a DOS path into a host path by walking it part by part from a drive's root or the base
 * directory, taking at each level the spelling that exists on disk. File and directory lookups
 * share that one walk, differ only in whether the last part counts, and create nothing. Creating
 * directories starts from the walk's result, so missing ones get the spelling given.
 */
#include "frame/dos_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/ascii.h"
#include "frame/shown_text.h"

namespace qsopad {

namespace {

// The entry of `dir` spelt like `name` in any case, or `name` itself.
std::string matchName(const std::string& dir, const std::string& name) {
  if (name == "." || name == "..") return name;
  struct stat st {};
  // An exact match wins, so the directory is scanned only when the name as spelt is missing.
  if (::stat((dir + "/" + name).c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

HostPaths::HostPaths(std::string baseDir, Env env) : base_(std::move(baseDir)), env_(std::move(env)) {
  // Calling an empty std::function throws, so a lookup that finds nothing takes its place.
  if (!env_) env_ = [](const std::string&) { return std::optional<std::string>(); };
  if (base_.empty()) base_ = ".";
}

std::string HostPaths::driveRoot(char letter) const {
  const char up = upperChar(letter);
  if (auto v = env_(std::string("QSOPAD_DRIVE_") + up)) return *v;
  if (up == 'C') return base_;
  return base_ + "/" + matchName(base_, std::string(1, up));
}

std::string HostPaths::resolve(std::string_view dos, bool dirOnly) const {
  std::string dir = base_;
  std::string_view rest = dos;
  if (rest.size() >= 2 && rest[1] == ':' &&
      ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'))) {
    dir = driveRoot(rest[0]);
    rest.remove_prefix(2);
  }
  // Directories separated by backslash or slash; the last part names a
  // file unless only the directory is wanted.
  std::vector<std::string> parts;
  std::string cur;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      // Empty parts are dropped: C:LOGS\A and C:\LOGS\\A resolve alike.
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  std::string last = cur;
  for (const auto& part : parts) dir += "/" + matchName(dir, part);
  if (dirOnly) return dir;
  if (last.empty()) return dir;
  return dir + "/" + matchName(dir, last);
}

std::string HostPaths::hostFile(std::string_view dosName) const { return resolve(dosName, false); }

std::string HostPaths::hostDirOf(std::string_view dataPath) const { return resolve(dataPath, true); }

std::string HostPaths::ensureDirOf(std::string_view dataPath) const {
  const std::string dir = hostDirOf(dataPath);
  std::string path;
  size_t i = 0;
  if (!dir.empty() && dir[0] == '/') path = "/", i = 1;
  while (i <= dir.size()) {
    size_t j = dir.find('/', i);
    if (j == std::string::npos) j = dir.size();
    const std::string part = dir.substr(i, j - i);
    if (!part.empty()) {
      if (!path.empty() && path.back() != '/') path += "/";
      path += part;
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) {
        // EEXIST passes: another process may have made the directory since the stat.
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
          const int err = errno;
          return "CANNOT CREATE " + shownPath(path) + ": " + std::strerror(err);
        }
      } else if (!S_ISDIR(st.st_mode)) {
        return "NOT A DIRECTORY: " + shownPath(path);
      }
    }
    i = j + 1;
  }
  // A directory that was already there may still refuse new files, which need both write and
  // search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    const int err = errno;
    return "CANNOT WRITE IN " + shownPath(dir) + ": " + std::strerror(err);
  }
  return {};
}

}  // namespace qsopad
