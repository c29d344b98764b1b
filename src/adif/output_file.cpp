#include "adif/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <ostream>
#include <system_error>
#include <thread>
#include <vector>

#include "base/ascii.h"
#include "base/worker_thread.h"

namespace qsopad::adif {

namespace {

// The names of the data files, which the program matches whatever their case.
constexpr const char* kDataFileNames[] = {"DEFALT.DRV", "DataSet.dat", "ScrDat.dat", "Loga.dat"};

bool sameDirectory(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Where writing `path` would put the bytes: a symbolic link is followed to
// the name it points to, whether that exists yet or not.
std::string finalPath(std::string path) {
  for (int hop = 0; hop < 16; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) break;
    target.resize(static_cast<size_t>(n));
    if (target.empty() || target[0] == '/') {
      path = target;
    } else {
      const size_t slash = path.rfind('/');
      path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
  }
  return path;
}

}  // namespace

// The output must not be one of the files it is made from, nor a name that
// the program would take for one of them: the data directory (and the
// directory of DEFALT.DRV) match names whatever their case, so -o Loga.dat
// beside LOGA.DAT would become the log of the next run.
void refuseDataFile(const std::string& output, const LogFiles& files) {
  struct stat target {};
  if (::stat(output.c_str(), &target) == 0) {
    const std::string file = files.fileThatIs(target);
    if (!file.empty()) throw ExportError(output + " is the data file " + file + ": not overwritten");
  }
  const std::string path = finalPath(output);
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const char* dataFile : kDataFileNames) {
    if (!sameName(name, dataFile)) continue;
    if (sameDirectory(dir, files.dataDir()))
      throw ExportError(output + " would be taken for the data file " + dataFile + " in the data directory " +
                        files.dataPath() + ": not written");
    if (sameDirectory(dir, files.baseDir()))
      throw ExportError(output + " would be taken for the data file " + dataFile + " in " + files.baseDir() +
                        ": not written");
  }
}

void refuseDataFile(int fd, const std::string& name, const LogFiles& files) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  const std::string file = files.fileThatIs(st);
  if (!file.empty()) throw ExportError(name + " is the data file " + file + ": not written");
}

namespace {

// Writes all of `text`; gives the error that stopped it, 0 when none did.
int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

}  // namespace

// The writes of a file, in order, on a thread of their own: at most two
// pieces of up to kPiece bytes wait, so the text held stays small.
struct Output::Behind {
  static constexpr size_t kWaiting = 2;
  static constexpr size_t kPiece = 1 << 20;

  Behind(int fd, bool empty) : thread(workerThread([this, fd, empty] { run(fd, empty); })) {}

  void put(std::string_view text) {
    for (size_t at = 0; at < text.size(); at += kPiece) putPiece(text.substr(at, kPiece));
  }
  // Waits for every piece to be written (or, `discard`, for the one being
  // written) and ends the thread.
  void stop(bool discard) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      if (discard) waiting.clear();
    }
    moved.notify_all();
    thread.join();
  }
  int failure() {
    std::lock_guard lock(mutex);
    return error;
  }

 private:
  // The next piece, copied into a buffer of those written already.
  void putPiece(std::string_view text) {
    std::string piece;
    {
      std::unique_lock lock(mutex);
      moved.wait(lock, [&] { return waiting.size() < kWaiting || error != 0; });
      if (error != 0) return;
      if (!spare.empty()) {
        piece = std::move(spare.back());
        spare.pop_back();
      }
    }
    piece.assign(text);
    {
      std::lock_guard lock(mutex);
      waiting.push_back(std::move(piece));
    }
    moved.notify_all();
  }
  void run(int fd, bool empty) {
    if (empty && ::ftruncate(fd, 0) != 0) fail(errno);
    for (;;) {
      std::string piece;
      {
        std::unique_lock lock(mutex);
        moved.wait(lock, [&] { return !waiting.empty() || stopping; });
        if (waiting.empty()) return;
        piece = std::move(waiting.front());
        waiting.pop_front();
      }
      if (failure() == 0)
        if (const int err = writeAll(fd, piece); err != 0) fail(err);
      {
        std::lock_guard lock(mutex);
        spare.push_back(std::move(piece));
      }
      moved.notify_all();
    }
  }
  void fail(int err) {
    {
      std::lock_guard lock(mutex);
      if (error == 0) error = err;
    }
    moved.notify_all();
  }

  std::mutex mutex;
  std::condition_variable moved;  // a piece put, written, or an error
  std::deque<std::string> waiting;
  std::vector<std::string> spare;
  int error = 0;  // the first write's that failed
  bool stopping = false;
  std::thread thread;  // last: it starts once the rest is made
};

Output::Output(std::ostream& out) : stream_(&out) {}

Output::Output(const std::string& path, const LogFiles& files) : path_(path) {
  refuseDataFile(path, files);
  // Not truncated before it is known for what it is: a file that became
  // a data file in the meantime is left as it is. Opened without waiting,
  // so that a FIFO without a reader is refused instead of holding the
  // command forever.
  constexpr int kFlags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  fd_ = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
  created_ = fd_ >= 0;
  if (fd_ < 0 && errno == EEXIST) fd_ = ::open(path.c_str(), kFlags);
  if (fd_ < 0 && errno == EISDIR) throw ExportError(path + " is a directory: not written");
  if (fd_ < 0 && errno == ENXIO) throw ExportError(path + " is a FIFO: not written");
  if (fd_ < 0) throw ExportError("cannot write " + path + ": " + std::strerror(errno));
  // Refused after the open: what is there is left as it was.
  auto refuse = [&](const std::string& why) {
    ::close(fd_);
    fd_ = -1;
    if (created_) ::unlink(path.c_str());
    throw ExportError(why);
  };
  struct stat st {};
  if (::fstat(fd_, &st) != 0) refuse("cannot write " + path + ": " + std::strerror(errno));
  if (S_ISFIFO(st.st_mode)) refuse(path + " is a FIFO: not written");
  if (S_ISREG(st.st_mode)) {
    const std::string file = files.fileThatIs(st);
    if (!file.empty()) refuse(path + " is the data file " + file + ": not overwritten");
  } else if (!S_ISCHR(st.st_mode)) {
    refuse(path + " is not a file: not written");
  }
  // A terminal or /dev/null is written as usual, waiting where it must.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // A file that was there is emptied first, on the writing thread: nothing
  // reaches it before that.
  const bool empty = S_ISREG(st.st_mode) && !created_;
  try {
    behind_ = std::make_unique<Behind>(fd_, empty);
  } catch (const std::system_error&) {
    // No thread to be had: written here, as it is made.
    if (empty && ::ftruncate(fd_, 0) != 0) refuse("cannot write " + path + ": " + std::strerror(errno));
  }
}

Output::~Output() {
  if (fd_ >= 0) abandon();
}

void Output::stopBehind(bool discard) {
  if (!behind_) return;
  behind_->stop(discard);
  const int error = behind_->failure();
  behind_.reset();
  if (error != 0 && !discard) failed(error);
}

void Output::failed(int error) const { throw ExportError("cannot write " + path_ + ": " + std::strerror(error)); }

void Output::abandon() {
  stopBehind(true);
  // What was written is no whole file: a file this run made goes, one that
  // was there keeps nothing of it.
  if (created_)
    ::unlink(path_.c_str());
  else
    ::ftruncate(fd_, 0);
  ::close(fd_);
  fd_ = -1;
}

void Output::write(std::string_view text) {
  if (stream_) {
    stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!*stream_) throw ExportError("cannot write to standard output");
    return;
  }
  if (!behind_) {
    if (const int error = writeAll(fd_, text); error != 0) failed(error);
    return;
  }
  if (const int error = behind_->failure(); error != 0) failed(error);
  behind_->put(text);
}

void Output::close() {
  if (stream_) {
    stream_->flush();
    if (!*stream_) throw ExportError("cannot write to standard output");
    return;
  }
  stopBehind(false);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    if (created_) ::unlink(path_.c_str());
    throw ExportError("cannot write " + path_ + ": " + std::strerror(error));
  }
}

}  // namespace qsopad::adif
