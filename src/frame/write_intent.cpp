/*
 * Keeps a small text record by which a write to several files can be undone by truncation. A
 * WriteIntent writes the record to a side file and renames it into place, and finish() removes it.
 * After an interrupted write, rollBackUnfinished reads it through pendingIntent and parseIntent,
 * cuts the files and only then removes it. The syncs keep that order on the disk: the text before
 * the rename, the cut lengths before the removal. lockFileWithin stands apart and takes a lock
 * with a bounded wait.
 */
#include "frame/write_intent.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <thread>

#include "frame/record_file.h"

namespace qsopad {

namespace {

constexpr const char* kFirstLine = "QSOPAD ROLLBACK 1";
// Written first and renamed into place: the record is there whole or not at all.
constexpr const char* kNewName = "Rollback.new";

std::string in(const std::string& dir, const std::string& name) { return dir + "/" + name; }

std::string why(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// A plain name of the directory: the record can only ever cut its own files.
bool plainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name)
    if (c == '/' || static_cast<unsigned char>(c) < ' ' || c == 0x7F) return false;
  return true;
}

void syncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(why("cannot open", dir, errno));
  const int failed = ::fsync(fd);
  // Taken before close(), which may change errno.
  const int err = errno;
  ::close(fd);
  // fsync gives EINVAL where the file system cannot sync such a descriptor; that is accepted.
  if (failed != 0 && err != EINVAL) throw FileError(why("cannot write to disk", dir, err));
}

void removeDurably(const std::string& dir, const std::string& name) {
  const std::string path = in(dir, name);
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError(why("cannot remove", path, errno));
  syncDirectory(dir);
}

void writeWhole(int fd, const std::string& text, const std::string& path) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // A result of 0 sets no errno and could repeat for ever, so it ends as a full disk.
    if (put <= 0) throw FileError(why("cannot write", path, put < 0 ? errno : ENOSPC));
    done += static_cast<size_t>(put);
  }
}

}  // namespace

// Two files give the first line, "600 Loga.dat", "90 ScrDat.dat" and "END 2"; the count at the end
// lets parseIntent tell a cut text from a whole one.
std::string intentText(const std::vector<FileLength>& files) {
  std::string text = std::string(kFirstLine) + "\n";
  for (const FileLength& f : files) text += std::to_string(f.length) + " " + f.name + "\n";
  return text + "END " + std::to_string(files.size()) + "\n";
}

std::optional<std::vector<FileLength>> parseIntent(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kFirstLine) return std::nullopt;
  std::vector<FileLength> files;
  while (std::getline(lines, line)) {
    // A file line starts with a digit, so the two kinds cannot be confused. "END 2" after one file
    // refuses the whole record.
    if (line.rfind("END ", 0) == 0) {
      if (line != "END " + std::to_string(files.size()) || lines.peek() != std::char_traits<char>::eof())
        return std::nullopt;
      return files;
    }
    const size_t blank = line.find(' ');
    // At most 18 digits, so the length cannot overflow a long long. "600 Loga.dat" has its blank
    // at 3 and builds 6, 60, 600.
    if (blank == 0 || blank == std::string::npos || blank > 18) return std::nullopt;
    FileLength f;
    for (size_t i = 0; i < blank; ++i) {
      if (line[i] < '0' || line[i] > '9') return std::nullopt;
      f.length = f.length * 10 + (line[i] - '0');
    }
    f.name = line.substr(blank + 1);
    if (!plainName(f.name)) return std::nullopt;
    files.push_back(f);
  }
  return std::nullopt;
}

WriteIntent::WriteIntent(const std::string& dir, const std::vector<FileLength>& files) : dir_(dir) {
  // Checked before anything is created: parseIntent would refuse such a record when it is needed.
  for (const FileLength& f : files)
    if (!plainName(f.name) || f.length < 0) throw FileError("cannot keep the length of " + f.name);
  const std::string fresh = in(dir, kNewName);
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) throw FileError(why("cannot write", fresh, errno));
  try {
    writeWhole(fd, intentText(files), fresh);
    // Synced before the rename, or a power cut could leave the final name on an incomplete text.
    if (::fsync(fd) != 0) throw FileError(why("cannot write to disk", fresh, errno));
  } catch (...) {
    ::close(fd);
    ::unlink(fresh.c_str());
    throw;
  }
  ::close(fd);
  const std::string record = in(dir, kWriteIntentName);
  if (::rename(fresh.c_str(), record.c_str()) != 0) {
    const int err = errno;
    ::unlink(fresh.c_str());
    throw FileError(why("cannot write", record, err));
  }
  syncDirectory(dir);
}

void WriteIntent::finish() {
  if (finished_) return;
  removeDurably(dir_, kWriteIntentName);
  // Set only once the removal has succeeded, so finish() can be tried again after it throws.
  finished_ = true;
}

std::optional<std::vector<FileLength>> pendingIntent(const std::string& dir) {
  const std::string path = in(dir, kWriteIntentName);
  // O_NONBLOCK keeps a FIFO of this name from holding up the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError(why("cannot read", path, errno));
  }
  struct stat st {};
  std::string text;
  // Anything but a regular file under 64 KiB leaves the text empty, which parseIntent refuses: the
  // caller gets an error, not "no record".
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 64 * 1024) {
    text.resize(static_cast<size_t>(st.st_size));
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  ::close(fd);
  std::optional<std::vector<FileLength>> files = parseIntent(text);
  if (!files) throw FileError(path + " is not a record of lengths to go back to: left as it is");
  return files;
}

RollBack rollBackUnfinished(const std::string& dir) {
  RollBack done;
  // Left by a write that ended before its record was in place: it had
  // not begun to add to any file.
  if (::unlink(in(dir, kNewName).c_str()) == 0) syncDirectory(dir);
  const std::optional<std::vector<FileLength>> files = pendingIntent(dir);
  if (!files) return done;
  done.found = true;
  for (const FileLength& f : *files) {
    const std::string path = in(dir, f.name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      throw FileError(why("cannot cut back", path, errno));
    }
    struct stat st {};
    std::string problem;
    if (::fstat(fd, &st) != 0)
      problem = why("cannot read", path, errno);
    else if (S_ISREG(st.st_mode) && st.st_size > f.length) {
      // Only a longer file is cut, since ftruncate would fill a shorter one up with zero bytes:
      // with 600 recorded, 900 becomes 600, while 600 or 450 stays.
      if (::ftruncate(fd, static_cast<off_t>(f.length)) != 0 || ::fdatasync(fd) != 0)
        problem = why("cannot cut back", path, errno);
      else
        done.files.push_back(f.name + " from " + std::to_string(st.st_size) + " to " + std::to_string(f.length) +
                             " bytes");
    }
    ::close(fd);
    if (!problem.empty()) throw FileError(problem);
  }
  // Reached only when no file failed. After a stop before this the record is still there, and the
  // next call goes through the list again.
  removeDurably(dir, kWriteIntentName);
  return done;
}

std::string RollBack::summary() const {
  if (!found) return {};
  std::string text = "an earlier write that did not finish was undone: ";
  if (files.empty()) return text + "none of it had reached the files";
  for (size_t i = 0; i < files.size(); ++i) text += (i ? ", " : "") + files[i];
  return text;
}

}  // namespace qsopad

namespace qsopad {

// The wait is counted in slices, not by a clock: with `waitMs` 12 it tries at 0, 5, 10 and 15,
// then gives up; with 0 it tries once.
bool lockFileWithin(int fd, bool exclusive, int waitMs) {
  constexpr int kSliceMs = 5;
  for (int waited = 0;; waited += kSliceMs) {
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (waited >= waitMs) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
  }
}

}  // namespace qsopad
