#include "adif/import_append.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame/record_file.h"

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
  Uninterrupted(const Uninterrupted&) = delete;
  Uninterrupted& operator=(const Uninterrupted&) = delete;

 private:
  sigset_t before_;
  struct sigaction xfsz_ {};
};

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

void writeAll(const Open& o) {
  const std::string_view bytes = o.part->bytes;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(o.fd, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(o.part->lengthBefore) + static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw FileError(why("cannot write", o.part->path, put < 0 ? errno : ENOSPC));
    done += static_cast<size_t>(put);
  }
}

// Every file back to its length before; what this import created goes.
// Returns what could not be undone, empty when all was.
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

}  // namespace

void appendAllOrNothing(const std::vector<FileAppend>& parts) {
  std::vector<Open> files;
  for (const FileAppend& p : parts)
    if (!p.bytes.empty()) files.push_back({&p});
  Uninterrupted quiet;
  try {
    for (Open& o : files) openFor(o);
    for (const Open& o : files) writeAll(o);
    for (const Open& o : files)
      if (::fdatasync(o.fd) != 0) throw FileError(why("cannot write to disk", o.part->path, errno));
  } catch (const FileError& e) {
    const std::string problems = cutBack(files);
    closeAll(files);
    throw AppendFailed(std::string(e.what()) + problems, problems.empty());
  }
  closeAll(files);
}

}  // namespace qsopad::adif
