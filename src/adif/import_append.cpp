#include "adif/import_append.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "frame/record_file.h"
#include "frame/write_intent.h"

namespace qsopad::adif {

namespace {

// While the files are written and, if need be, cut back, the signals that
// would end the program wait: ended halfway, the files would hold part of
// the import. A file size limit makes a write fail instead of ending it.
class Uninterrupted {
 public:
  Uninterrupted() {
    sigset_t block;
    sigemptyset(&block);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&block, s);
    pthread_sigmask(SIG_BLOCK, &block, &before_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &xfsz_);
  }
  ~Uninterrupted() {
    sigaction(SIGXFSZ, &xfsz_, nullptr);
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  // The signal that arrived while they waited, taken so that it no longer
  // ends the program; 0 when none did.
  int take() {
    sigset_t waiting;
    sigemptyset(&waiting);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&waiting, s);
    const struct timespec now {};
    int first = 0;
    for (int s; (s = sigtimedwait(&waiting, nullptr, &now)) > 0;)
      if (first == 0) first = s;
    return first;
  }
  Uninterrupted(const Uninterrupted&) = delete;
  Uninterrupted& operator=(const Uninterrupted&) = delete;

 private:
  sigset_t before_;
  struct sigaction xfsz_ {};
};

// Readers hold a file's lock only while they take its length.
constexpr int kWaitForReadersMs = 10000;

struct Open {
  const FileAppend* part;
  int fd = -1;
  bool created = false;
};

std::string why(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

void openFor(Open& o) {
  const std::string& path = o.part->path;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw FileError(why("cannot open", path, errno));
  // A file found other than it was read is left as it is.
  struct stat st {};
  std::string problem;
  if (fstat(fd, &st) != 0)
    problem = why("cannot read", path, errno);
  else if (!S_ISREG(st.st_mode))
    problem = path + " is not a file";
  else if (!lockFileWithin(fd, true, kWaitForReadersMs))
    problem = path + " is being read by another command: try again";
  else if (static_cast<long long>(st.st_size) != o.part->lengthBefore)
    problem = path + " changed while the import read it";
  if (!problem.empty()) {
    ::close(fd);
    if (created) ::unlink(path.c_str());
    throw FileError(problem);
  }
  o.fd = fd;
  o.created = created;
}

// `bytes` written at `at` of the file.
void writeAt(const Open& o, std::string_view bytes, off_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(o.fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw FileError(why("cannot write", o.part->path, put < 0 ? errno : ENOSPC));
    done += static_cast<size_t>(put);
  }
}

// The part of what is held that is in its file, copied by the kernel from
// file to file; false, with nothing written, where the two files cannot be
// copied so (another file system, an old kernel).
bool copyHeldFile(const Open& o, off_t at) {
  const HeldBytes& held = *o.part->held;
  off_t from = 0;
  while (static_cast<size_t>(from) < held.inFile()) {
    const ssize_t n = ::copy_file_range(held.file(), &from, o.fd, &at, held.inFile() - static_cast<size_t>(from), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && from == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
      return false;
    if (n <= 0) throw FileError(why("cannot write", o.part->path, n < 0 ? errno : ENOSPC));
  }
  return true;
}

void writeAll(const Open& o) {
  off_t at = static_cast<off_t>(o.part->lengthBefore);
  writeAt(o, o.part->bytes, at);
  at += static_cast<off_t>(o.part->bytes.size());
  if (!o.part->held) return;
  const HeldBytes& held = *o.part->held;
  if (held.inFile() > 0 && copyHeldFile(o, at))
    return writeAt(o, held.inMemory(), at + static_cast<off_t>(held.inFile()));
  std::string problem;
  const bool read = held.each(
      [&](std::string_view piece) {
        writeAt(o, piece, at);
        at += static_cast<off_t>(piece.size());
      },
      problem);
  if (!read) throw FileError("cannot read the records held for " + o.part->path + ": " + problem);
}

// Every file back to its length before; what this import created goes.
// Returns what could not be undone, empty when all was.
// Asks the kernel to start writing what was appended, without waiting;
// fdatasync still makes it durable. Where this cannot be asked, the sync
// alone does it.
void startWriteBack(const Open& o) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(o.fd, static_cast<off_t>(o.part->lengthBefore), static_cast<off_t>(o.part->size()),
                    SYNC_FILE_RANGE_WRITE);
#else
  (void)o;
#endif
}

std::string cutBack(std::vector<Open>& files) {
  std::string problems;
  for (Open& o : files) {
    if (o.fd < 0) continue;
    if (o.created) {
      if (::unlink(o.part->path.c_str()) != 0) problems += "; " + why("cannot remove", o.part->path, errno);
    } else if (::ftruncate(o.fd, static_cast<off_t>(o.part->lengthBefore)) != 0 || ::fdatasync(o.fd) != 0) {
      problems += "; " + why("cannot cut back", o.part->path, errno);
    }
  }
  return problems;
}

void closeAll(std::vector<Open>& files) {
  for (Open& o : files)
    if (o.fd >= 0) ::close(o.fd), o.fd = -1;
}

// The directory of a host path, and the name in it.
std::pair<std::string, std::string> split(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

int appendAllOrNothing(const std::vector<FileAppend>& parts) {
  std::vector<Open> files;
  for (const FileAppend& p : parts)
    if (p.size() > 0) files.push_back({&p});
  if (files.empty()) return 0;
  const std::string dir = split(files.front().part->path).first;
  std::vector<FileLength> lengths;
  for (const Open& o : files) {
    const auto [where, name] = split(o.part->path);
    if (where != dir) throw AppendFailed("the files to add to are not in one directory", true);
    lengths.push_back({name, o.part->lengthBefore});
  }
  Uninterrupted quiet;
  std::optional<WriteIntent> intent;
  try {
    for (Open& o : files) openFor(o);
    intent.emplace(dir, lengths);
    // Each file's way to the disk is started as soon as it is written, so
    // that the syncs after wait for the disk once rather than one by one.
    for (const Open& o : files) {
      writeAll(o);
      startWriteBack(o);
    }
    for (const Open& o : files)
      if (::fdatasync(o.fd) != 0) throw FileError(why("cannot write to disk", o.part->path, errno));
    intent->finish();
  } catch (const FileError& e) {
    std::string problems = cutBack(files);
    // Cut back, the intent has done its work; where a file could not be
    // cut, it stays for the next opener of the directory to try again.
    if (problems.empty() && intent) {
      try {
        intent->finish();
      } catch (const FileError& f) {
        problems = std::string("; ") + f.what();
      }
    }
    closeAll(files);
    throw AppendFailed(std::string(e.what()) + problems, problems.empty());
  }
  closeAll(files);
  return quiet.take();
}

}  // namespace qsopad::adif
