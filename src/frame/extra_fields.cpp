#include "frame/extra_fields.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "base/ascii.h"
#include "base/worker_thread.h"
#include "frame/record_file.h"

namespace qsopad {

namespace {

constexpr size_t kHeader = 16;
constexpr char kMagic0 = 'Q', kMagic1 = 'X', kVersion = 1;

constexpr uint64_t kHashSeed = 0xCBF29CE484222325u;

uint64_t hash64(std::string_view bytes, uint64_t seed = kHashSeed) {
  Hash64 h(seed);
  const size_t blocks = bytes.size() - bytes.size() % Hash64::kBlock;
  h.blocks(bytes.data(), blocks);
  return h.end(bytes.data() + blocks, bytes.size() - blocks, bytes.size());
}

void putNumber(char* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putNumber(std::string& out, uint64_t v, int bytes) {
  char digits[8];
  putNumber(digits, v, bytes);
  out.append(digits, static_cast<size_t>(bytes));
}
// A number of `bytes` bytes (up to eight), least significant first.
uint64_t number(const char* p, int bytes) {
  uint64_t v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, static_cast<size_t>(bytes));
  } else {
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  return v;
}

std::string why(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// What the file holds is read in pieces of this size, each looked at while
// it is still in the cache.
constexpr size_t kPiece = 256 * 1024;

// A block of memory that grows without being cleared first: the file's
// bytes are read straight into it.
class Block {
 public:
  explicit Block(size_t capacity) { grow(capacity); }
  char* data() const { return data_.get(); }
  size_t capacity() const { return capacity_; }
  void grow(size_t capacity) {
    char* const moved = static_cast<char*>(std::realloc(data_.get(), std::max<size_t>(capacity, 1)));
    if (!moved) throw std::bad_alloc();
    (void)data_.release();
    data_.reset(moved);
    capacity_ = capacity;
  }
  // The block, kept until the last copy of what it is given to is gone.
  std::shared_ptr<const char> take() { return std::shared_ptr<const char>(data_.release(), Free()); }

 private:
  struct Free {
    void operator()(const char* p) const { std::free(const_cast<char*>(p)); }
  };
  std::unique_ptr<char, Free> data_;
  size_t capacity_ = 0;
};

// Reads a whole file descriptor into `block` from `size` bytes on (those
// before are there already), giving `seen` the bytes read so far after
// each piece. Returns the length read.
template <class Seen>
size_t readInto(int fd, const std::string& path, Block& block, Seen&& seen, size_t size = 0) {
  for (;;) {
    if (block.capacity() - size < kPiece / 4) {
      // Full, or nearly: most often the file's end, read into a piece of
      // its own before the block is made larger.
      char probe[4096];
      const ssize_t got = ::pread(fd, probe, sizeof probe, static_cast<off_t>(size));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw FileError(why("cannot read", path, errno));
      if (got == 0) return size;
      block.grow(std::max(block.capacity() * 2, size + kPiece));
      std::memcpy(block.data() + size, probe, static_cast<size_t>(got));
      size += static_cast<size_t>(got);
      seen(block.data(), size);
      continue;
    }
    const size_t room = std::min(kPiece, block.capacity() - size);
    const ssize_t got = ::pread(fd, block.data() + size, room, static_cast<off_t>(size));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(why("cannot read", path, errno));
    if (got == 0) return size;
    size += static_cast<size_t>(got);
    seen(block.data(), size);
  }
}

// The same for a large file, read on a second thread while `seen` is
// given each piece on this one: the reading and the looking take turns on
// two cores instead of one. The block does not move while the thread
// runs; what does not fit in it (a file that grew meanwhile) is read here
// after.
template <class Seen>
size_t readBeside(int fd, const std::string& path, Block& block, Seen&& seen) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable read;  // a piece read, or the end
    size_t size = 0;
    bool done = false;
    int error = 0;
  } shared;
  char* const data = block.data();
  const size_t room = block.capacity() - kPiece / 4;
  std::thread reader;
  try {
    reader = workerThread([&shared, fd, data, room] {
      size_t size = 0;
      int error = 0;
      while (size < room) {
        const ssize_t got = ::pread(fd, data + size, std::min(kPiece, room - size), static_cast<off_t>(size));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) break;
        size += static_cast<size_t>(got);
        std::lock_guard lock(shared.mutex);
        shared.size = size;
        shared.read.notify_one();
      }
      std::lock_guard lock(shared.mutex);
      shared.error = error;
      shared.done = true;
      shared.read.notify_one();
    });
  } catch (const std::system_error&) {
    return readInto(fd, path, block, seen);
  }
  struct Joined {
    std::thread& thread;
    ~Joined() { thread.join(); }
  } joined{reader};
  size_t size = 0;
  for (bool done = false; !done;) {
    size_t now = 0;
    {
      std::unique_lock lock(shared.mutex);
      shared.read.wait(lock, [&] { return shared.size > size || shared.done; });
      now = shared.size;
      done = shared.done;
      if (done && shared.error != 0) throw FileError(why("cannot read", path, shared.error));
    }
    if (now > size) seen(data, size = now);
  }
  // The thread stops short of the end of the block: the end of the file
  // (or the rest of a file that grew) is read here.
  return readInto(fd, path, block, seen, size);
}

// Reads a whole file descriptor from the start.
std::string readAll(int fd, const std::string& path) {
  Block block(kPiece);
  const size_t size = readInto(fd, path, block, [](const char*, size_t) {});
  return std::string(block.data(), size);
}

// An item of a frame, as the index takes it.
struct FoundItem {
  char kind;
  uint32_t logNumber;
  uint64_t print, after;  // `after` for an 'R' item
  size_t at;              // its offset in the file
};

// The frames at the start of a file, followed as its bytes come in: each
// is checked (and its items read) as far as the bytes read allow, while
// they are still in the cache. A frame is whole when its length is there
// and its checksum holds (and, where the items are read, every item ends
// within it); the first that is not ends the whole frames.
class FrameScan {
 public:
  explicit FrameScan(bool readItems) : readItems_(readItems) {}

  // The file's first `size` bytes at `data` (which may have moved since
  // the last call); `each` is given the items of every whole frame.
  template <class Each>
  void more(const char* data, size_t size, Each&& each) {
    while (!stopped_) {
      if (!inFrame_ && !begin(data, size)) return;
      const size_t there = std::min(size, end_);
      const size_t blocks = (there - hashed_) - (there - hashed_) % Hash64::kBlock;
      hash_.blocks(data + hashed_, blocks);
      hashed_ += blocks;
      while (readItems_ && item_ < there) {
        const size_t next = itemEnd(data, there);
        if (next == kBad) return stop();
        if (next == kMore) break;
        found_.push_back(found(data));
        item_ = next;
      }
      if (there < end_) return;
      const uint64_t length = end_ - at_ - kHeader;
      if (hash_.end(data + hashed_, end_ - hashed_, length) != number(data + at_ + 8, 8)) return stop();
      each(static_cast<const std::vector<FoundItem>&>(found_));
      at_ = end_;
      inFrame_ = false;
    }
  }
  // Where the whole frames end.
  size_t whole() const { return at_; }

 private:
  static constexpr size_t kBad = 0, kMore = 1;

  void stop() { stopped_ = true; }
  bool begin(const char* data, size_t size) {
    if (size - at_ < kHeader) return false;
    const char* h = data + at_;
    if (h[0] != kMagic0 || h[1] != kMagic1 || h[2] != kVersion || h[3] != 0) {
      stop();
      return false;
    }
    end_ = at_ + kHeader + number(h + 4, 4);
    hash_ = Hash64(hash64(std::string_view(h, 8)));
    hashed_ = item_ = at_ + kHeader;
    found_.clear();
    inFrame_ = true;
    return true;
  }
  // Where the item at item_ ends; kMore when that lies beyond the `there`
  // bytes read so far, kBad when it lies beyond its frame.
  size_t itemEnd(const char* data, size_t there) const {
    auto reaches = [&](size_t to) { return to > end_ ? kBad : to > there ? kMore : to; };
    const char kind = data[item_];
    if (kind == 'R') return reaches(item_ + 21);
    if (kind != 'F') return kBad;
    size_t i = item_ + 15;
    if (const size_t r = reaches(i); r <= kMore) return r;
    for (uint64_t n = number(data + item_ + 13, 2); n > 0; --n) {
      if (const size_t r = reaches(i + 1); r <= kMore) return r;
      const size_t nameLength = static_cast<unsigned char>(data[i]);
      if (const size_t r = reaches(i + 1 + nameLength + 4); r <= kMore) return r;
      i += 1 + nameLength;
      const uint64_t valueLength = number(data + i, 4);
      if (valueLength > end_ - i - 4) return kBad;
      if (const size_t r = reaches(i + 4 + valueLength); r <= kMore) return r;
      i += 4 + valueLength;
    }
    return i;
  }
  FoundItem found(const char* data) const {
    const char* p = data + item_;
    const uint64_t after = p[0] == 'R' ? number(p + 13, 8) : 0;
    return {p[0], static_cast<uint32_t>(number(p + 1, 4)), number(p + 5, 8), after, item_};
  }

  const bool readItems_;
  bool stopped_ = false, inFrame_ = false;
  size_t at_ = 0;      // where the frame being read begins
  size_t end_ = 0;     // and where it ends
  size_t hashed_ = 0;  // how far its checksum is taken
  size_t item_ = 0;    // where its next item begins
  Hash64 hash_{0};
  std::vector<FoundItem> found_;
};

// Whether a file with no whole frame may be cut back to nothing: what it
// holds is the start of a first frame (the magic, or as much of it as was
// written, or the NULs a power cut leaves). Anything else is another
// program's file that only shares the name, and is never cut.
bool tornFirstFrame(std::string_view bytes) {
  constexpr char kMagic[] = {kMagic0, kMagic1, kVersion, 0};
  const size_t n = std::min(bytes.size(), sizeof kMagic);
  return bytes.substr(0, n) == std::string_view(kMagic, n) || bytes.substr(0, n) == std::string_view("\0\0\0\0", n);
}

std::string notOurs(const std::string& path) {
  return path +
         " is another program's file, not the fields QSOPAD keeps: it is left as it is (rename it to keep "
         "fields beside this log)";
}

}  // namespace

uint64_t fingerprint(const LogRecord& contact) {
  return hash64(std::string_view(reinterpret_cast<const char*>(&contact), sizeof contact));
}

template <class Fields>
void ExtraFrame::add(int logNumber, const LogRecord& contact, const Fields& fields) {
  const size_t count = std::min<size_t>(fields.size(), 0xFFFF);
  char head[15];
  head[0] = 'F';
  putNumber(head + 1, static_cast<uint32_t>(logNumber), 4);
  putNumber(head + 5, fingerprint(contact), 8);
  putNumber(head + 13, count, 2);
  frame_.append(head, sizeof head);
  for (size_t i = 0; i < count; ++i) {
    const auto& [name, value] = fields[i];
    const std::string_view n = std::string_view(name).substr(0, 255);
    const size_t at = frame_.size();
    frame_.resize(at + 1 + n.size() + 4 + value.size());
    char* p = frame_.data() + at;
    *p++ = static_cast<char>(n.size());
    for (char c : n) *p++ = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    putNumber(p, value.size(), 4);
    if (!value.empty()) std::memcpy(p + 4, value.data(), value.size());
  }
}

void ExtraFrame::set(int logNumber, const LogRecord& contact,
                     const std::vector<std::pair<std::string, std::string>>& fields) {
  add(logNumber, contact, fields);
}

void ExtraFrame::setFields(int logNumber, const LogRecord& contact, const std::vector<ExtraField>& fields) {
  add(logNumber, contact, fields);
}

void ExtraFrame::rebind(int logNumber, uint64_t before, uint64_t after) {
  frame_ += 'R';
  putNumber(frame_, static_cast<uint32_t>(logNumber), 4);
  putNumber(frame_, before, 8);
  putNumber(frame_, after, 8);
}

std::string_view ExtraFrame::sealed() {
  char* const header = frame_.data();
  header[0] = kMagic0;
  header[1] = kMagic1;
  header[2] = kVersion;
  header[3] = '\0';
  const std::string_view payload = std::string_view(frame_).substr(kHeader);
  putNumber(header + 4, payload.size(), 4);
  putNumber(header + 8, hash64(payload, hash64(std::string_view(frame_).substr(0, 8))), 8);
  return frame_;
}

std::string ExtraFrame::takeItems() {
  std::string items = frame_.substr(kHeader);
  frame_.resize(kHeader);
  return items;
}

namespace {
// A frame's first eight bytes: its mark, version and the items' length.
std::string headStart(size_t length) {
  std::string head = {kMagic0, kMagic1, kVersion, '\0'};
  putNumber(head, length, 4);
  return head;
}
}  // namespace

FrameHeader::FrameHeader(size_t length) : length_(length), hash_(hash64(headStart(length))) {}

void FrameHeader::add(std::string_view piece) {
  added_ += piece.size();
  if (!carry_.empty()) {
    const size_t take = std::min(piece.size(), Hash64::kBlock - carry_.size());
    carry_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (carry_.size() < Hash64::kBlock) return;
    hash_.blocks(carry_.data(), Hash64::kBlock);
    carry_.clear();
  }
  const size_t whole = piece.size() - piece.size() % Hash64::kBlock;
  hash_.blocks(piece.data(), whole);
  carry_.assign(piece.substr(whole));
}

std::string FrameHeader::bytes() const {
  std::string head = headStart(length_);
  putNumber(head, hash_.end(carry_.data(), carry_.size(), added_), 8);
  return head;
}

std::string ExtraFrame::bytes() const {
  ExtraFrame copy = *this;
  return std::string(copy.sealed());
}

ExtraFields ExtraFields::read(const std::string& hostPath) {
  ExtraFields x;
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return x;
    throw FileError(why("cannot open", hostPath, errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(hostPath + " is not a file");
  }
  // A frame is taken whole or not at all: its items are indexed once its
  // checksum holds.
  FrameScan scan(true);
  auto index = [&x](const std::vector<FoundItem>& items) {
    x.lines_.reserve(x.lines_.size() + items.size());
    x.items_.reserve(x.items_.size() + items.size());
    for (const FoundItem& f : items) {
      // No log holds a contact there: the item sets nothing.
      if (f.logNumber < 1 || f.logNumber > static_cast<uint32_t>(kMaxRecords)) continue;
      const int n = static_cast<int>(f.logNumber);
      uint32_t line = x.lineOf(n, f.print);
      if (f.kind == 'R') {
        if (line != kNone) {
          x.more_.push_back({f.after, x.lines_[line].more});
          x.lines_[line].more = static_cast<uint32_t>(x.more_.size() - 1);
        }
        continue;
      }
      if (line == kNone) {
        if (static_cast<size_t>(n) >= x.latest_.size()) x.latest_.resize(static_cast<size_t>(n) + 1, kNone);
        line = static_cast<uint32_t>(x.lines_.size());
        x.lines_.push_back({f.print, x.latest_[static_cast<size_t>(n)]});
        x.latest_[static_cast<size_t>(n)] = line;
      }
      const auto item = static_cast<uint32_t>(x.items_.size());
      x.items_.push_back({f.at});
      Line& l = x.lines_[line];
      if (l.last == kNone)
        l.first = item;
      else
        x.items_[l.last].next = item;
      l.last = item;
    }
  };
  Block block(static_cast<size_t>(st.st_size) + kPiece / 4);
  size_t length = 0;
  try {
    auto seen = [&](const char* data, size_t size) { scan.more(data, size, index); };
    // A thread of its own pays for a file of several pieces.
    length = static_cast<size_t>(st.st_size) >= 4 * kPiece ? readBeside(fd, hostPath, block, seen)
                                                           : readInto(fd, hostPath, block, seen);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  x.bytes_ = block.take();
  x.length_ = static_cast<long long>(length);
  x.whole_ = static_cast<long long>(scan.whole());
  return x;
}

uint32_t ExtraFields::lineOf(int logNumber, uint64_t print) const {
  if (logNumber < 0 || static_cast<size_t>(logNumber) >= latest_.size()) return kNone;
  // The line made last wins where two hold the print.
  for (uint32_t i = latest_[static_cast<size_t>(logNumber)]; i != kNone; i = lines_[i].before) {
    const Line& line = lines_[i];
    if (line.print == print) return i;
    for (uint32_t m = line.more; m != kNone; m = more_[m].next)
      if (more_[m].print == print) return i;
  }
  return kNone;
}

bool ExtraFields::holds(int logNumber, uint64_t print) const { return lineOf(logNumber, print) != kNone; }

std::vector<ExtraField> ExtraFields::of(int logNumber, const LogRecord& contact) const {
  std::vector<ExtraField> out;
  of(logNumber, contact, out);
  return out;
}

void ExtraFields::of(int logNumber, const LogRecord& contact, std::vector<ExtraField>& out) const {
  out.clear();
  if (lines_.empty() || logNumber < 0 || static_cast<size_t>(logNumber) >= latest_.size() ||
      latest_[static_cast<size_t>(logNumber)] == kNone)
    return;
  const uint32_t line = lineOf(logNumber, fingerprint(contact));
  if (line == kNone) return;
  const char* const all = bytes_.get();
  const bool several = lines_[line].first != lines_[line].last;
  bool emptied = false;
  // A bit for each name given so far, by its length and three of its
  // letters: a name whose bit is not set was not given before, and is not
  // looked for.
  uint64_t given = 0;
  auto bit = [](std::string_view n) {
    // Bit 5 cleared: a letter in either case gives the same bit.
    auto at = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(n[i]) & 0xDFu); };
    const unsigned h =
        n.empty() ? 0 : static_cast<unsigned>(n.size()) * 31 + at(0) * 7 + at(n.size() / 2) * 3 + at(n.size() - 1);
    return uint64_t{1} << (h & 63);
  };
  // The items were found whole when the file was read: their lengths hold.
  for (uint32_t item = lines_[line].first; item != kNone; item = items_[item].next) {
    const char* p = all + items_[item].at;
    const uint64_t count = number(p + 13, 2);
    p += 15;
    for (uint64_t n = count; n > 0; --n) {
      const size_t nameLength = static_cast<unsigned char>(*p);
      const std::string_view name(p + 1, nameLength);
      p += 1 + nameLength;
      const size_t valueLength = number(p, 4);
      const std::string_view value(p + 4, valueLength);
      p += 4 + valueLength;
      emptied |= value.empty();
      // A field set again takes the place of its value before.
      const uint64_t nameBit = bit(name);
      auto it = several && (given & nameBit) != 0
                    ? std::find_if(out.begin(), out.end(), [&](const ExtraField& f) { return sameName(f.name, name); })
                    : out.end();
      given |= nameBit;
      if (it != out.end())
        it->value = value;
      else
        out.push_back({name, value});
    }
  }
  if (emptied)
    out.erase(std::remove_if(out.begin(), out.end(), [](const ExtraField& f) { return f.value.empty(); }), out.end());
}

std::string_view ExtraFields::get(int logNumber, const LogRecord& contact, std::string_view name) const {
  for (const ExtraField& f : of(logNumber, contact))
    if (sameName(f.name, name)) return f.value;
  return {};
}

bool confirmedByLotw(const ExtraFields& extras, int logNumber, const LogRecord& contact) {
  if (extras.empty()) return false;
  const std::string_view v = extras.get(logNumber, contact, "LOTW_QSL_RCVD");
  return v == "Y" || v == "y";
}

ExtraFields extraFieldsOf(const std::string& logaHostPath) {
  try {
    return ExtraFields::read(extraFieldsBeside(logaHostPath));
  } catch (const FileError&) {
    return {};
  }
}

std::string extraFieldsBeside(const std::string& hostFile) {
  const size_t slash = hostFile.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : hostFile.substr(0, slash);
  const std::string prefix = slash == std::string::npos ? "" : hostFile.substr(0, slash + 1);
  if (DIR* d = ::opendir(dir.c_str())) {
    std::string found;
    while (const dirent* e = ::readdir(d)) {
      if (::strcasecmp(e->d_name, std::string(kExtraFieldsName).c_str()) == 0) {
        found = e->d_name;
        if (found == kExtraFieldsName) break;
      }
    }
    ::closedir(d);
    if (!found.empty()) return prefix + found;
  }
  return prefix + std::string(kExtraFieldsName);
}

void appendExtraFrame(const std::string& hostPath, const ExtraFrame& frame) {
  if (frame.empty()) return;
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError(why("cannot open", hostPath, errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw FileError(hostPath + " is not a file");
  const std::string before = readAll(fd, hostPath);
  FrameScan scan(false);
  scan.more(before.data(), before.size(), [](const std::vector<FoundItem>&) {});
  const size_t whole = scan.whole();
  if (whole == 0 && !tornFirstFrame(before)) throw FileError(notOurs(hostPath));
  const std::string bytes = frame.bytes();
  const auto cutBack = [&] { return ::ftruncate(fd, static_cast<off_t>(whole)) == 0 && ::fdatasync(fd) == 0; };
  if (whole != before.size() && !cutBack()) throw FileError(why("cannot cut back", hostPath, errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(whole + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      const int err = put < 0 ? errno : ENOSPC;
      cutBack();
      throw FileError(why("cannot write", hostPath, err));
    }
    done += static_cast<size_t>(put);
  }
  if (::fdatasync(fd) != 0) {
    const int err = errno;
    cutBack();
    throw FileError(why("cannot write to disk", hostPath, err));
  }
}

void cutExtraFieldsTo(const std::string& hostPath, long long wholeLength) {
  const int fd = ::open(hostPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw FileError(why("cannot open", hostPath, errno));
  if (wholeLength == 0) {
    char start[4];
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    if (got > 0 && !tornFirstFrame(std::string_view(start, static_cast<size_t>(got)))) {
      ::close(fd);
      throw FileError(notOurs(hostPath));
    }
  }
  const bool done = ::ftruncate(fd, static_cast<off_t>(wholeLength)) == 0 && ::fdatasync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!done) throw FileError(why("cannot cut back", hostPath, err));
}

void keepExtraFields(const std::string& logaHostPath, int logNumber, const LogRecord& before, const LogRecord& after) {
  const uint64_t was = fingerprint(before), now = fingerprint(after);
  if (was == now) return;
  const std::string path = extraFieldsBeside(logaHostPath);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if (!ExtraFields::read(path).holds(logNumber, was)) return;
  ExtraFrame frame;
  frame.rebind(logNumber, was, now);
  appendExtraFrame(path, frame);
}

}  // namespace qsopad
