#include "frame/extra_fields.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"
#include "frame/record_file.h"

namespace qsopad {

namespace {

constexpr size_t kHeader = 16;
constexpr char kMagic0 = 'Q', kMagic1 = 'X', kVersion = 1;

// A 64-bit hash taken 32 bytes at a time in four lanes (the tail eight
// bytes and then one byte at a time), each step a multiply and a shift: a
// frame's checksum and a contact's fingerprint cost little beside reading
// them.
uint64_t hash64(std::string_view bytes, uint64_t seed = 0xCBF29CE484222325u) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15u;
  auto mix = [](uint64_t h, uint64_t w) {
    h = (h ^ w) * kMul;
    return h ^ (h >> 29);
  };
  auto word = [&](size_t at) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + at, 8);
    return w;
  };
  uint64_t lane[4] = {seed, seed ^ 1, seed ^ 2, seed ^ 3};
  size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32)
    for (int k = 0; k < 4; ++k) lane[k] = mix(lane[k], word(at + 8 * static_cast<size_t>(k)));
  uint64_t h = mix(mix(mix(lane[0], lane[1]), lane[2]), lane[3]) ^ bytes.size();
  for (; at + 8 <= bytes.size(); at += 8) h = mix(h, word(at));
  for (; at < bytes.size(); ++at) h = mix(h, static_cast<unsigned char>(bytes[at]));
  return h ^ (h >> 32);
}

void putNumber(char* out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putNumber(std::string& out, uint64_t v, int bytes) {
  char digits[8];
  putNumber(digits, v, bytes);
  out.append(digits, static_cast<size_t>(bytes));
}
uint64_t number(std::string_view s, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
  return v;
}

std::string why(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

// Reads a whole file descriptor from the start.
std::string readAll(int fd, const std::string& path, size_t expected = 0) {
  std::string bytes;
  bytes.reserve(expected);
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(why("cannot read", path, errno));
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(got));
    at += got;
  }
}

// Where the whole frames at the start of `bytes` end; `each` is given
// every frame's payload.
template <class Each>
size_t wholeFrames(std::string_view bytes, Each&& each) {
  size_t at = 0;
  while (bytes.size() - at >= kHeader) {
    if (bytes[at] != kMagic0 || bytes[at + 1] != kMagic1 || bytes[at + 2] != kVersion || bytes[at + 3] != 0) break;
    const uint64_t length = number(bytes, at + 4, 4);
    if (length > bytes.size() - at - kHeader) break;
    const std::string_view payload = bytes.substr(at + kHeader, length);
    if (hash64(payload, hash64(bytes.substr(at, 8))) != number(bytes, at + 8, 8)) break;
    if (!each(at + kHeader, payload)) break;
    at += kHeader + length;
  }
  return at;
}

// The items of a payload are well formed: each is read to its end within
// the payload. `item` is given each item's kind and offset.
template <class Item>
bool items(std::string_view p, size_t base, Item&& item) {
  for (size_t at = 0; at < p.size();) {
    const char kind = p[at];
    if (kind == 'R') {
      if (p.size() - at < 21) return false;
      item(kind, base + at);
      at += 21;
    } else if (kind == 'F') {
      if (p.size() - at < 15) return false;
      size_t i = at + 15;
      for (uint64_t n = number(p, at + 13, 2); n > 0; --n) {
        if (p.size() - i < 1) return false;
        const size_t nameLength = static_cast<unsigned char>(p[i]);
        if (p.size() - i < 1 + nameLength + 4) return false;
        i += 1 + nameLength;
        const uint64_t valueLength = number(p, i, 4);
        if (p.size() - i - 4 < valueLength) return false;
        i += 4 + valueLength;
      }
      item(kind, base + at);
      at = i;
    } else {
      return false;
    }
  }
  return true;
}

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

// hash64 taken piece by piece, with the seed of a frame's header.
namespace {
constexpr uint64_t kFrameMul = 0x9E3779B97F4A7C15u;
uint64_t frameMix(uint64_t h, uint64_t w) {
  h = (h ^ w) * kFrameMul;
  return h ^ (h >> 29);
}
uint64_t frameWord(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
std::string headStart(size_t length) {
  std::string head = {kMagic0, kMagic1, kVersion, '\0'};
  putNumber(head, length, 4);
  return head;
}
}  // namespace

FrameHeader::FrameHeader(size_t length) : length_(length) {
  const uint64_t seed = hash64(headStart(length));
  for (uint64_t k = 0; k < 4; ++k) lane_[k] = seed ^ k;
}

void FrameHeader::add(std::string_view piece) {
  added_ += piece.size();
  auto block = [this](const char* p) {
    for (size_t k = 0; k < 4; ++k) lane_[k] = frameMix(lane_[k], frameWord(p + 8 * k));
  };
  if (!carry_.empty()) {
    const size_t take = std::min(piece.size(), 32 - carry_.size());
    carry_.append(piece.substr(0, take));
    piece.remove_prefix(take);
    if (carry_.size() < 32) return;
    block(carry_.data());
    carry_.clear();
  }
  for (; piece.size() >= 32; piece.remove_prefix(32)) block(piece.data());
  carry_.assign(piece);
}

std::string FrameHeader::bytes() const {
  uint64_t h = frameMix(frameMix(frameMix(lane_[0], lane_[1]), lane_[2]), lane_[3]) ^ added_;
  size_t at = 0;
  for (; at + 8 <= carry_.size(); at += 8) h = frameMix(h, frameWord(carry_.data() + at));
  for (; at < carry_.size(); ++at) h = frameMix(h, static_cast<unsigned char>(carry_[at]));
  std::string head = headStart(length_);
  putNumber(head, h ^ (h >> 32), 8);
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
  try {
    x.bytes_ = readAll(fd, hostPath, static_cast<size_t>(st.st_size));
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  x.length_ = static_cast<long long>(x.bytes_.size());
  const std::string_view all = x.bytes_;
  std::vector<std::pair<char, size_t>> found;
  x.whole_ = static_cast<long long>(wholeFrames(all, [&](size_t base, std::string_view payload) {
    // A frame is taken whole or not at all.
    found.clear();
    if (!items(payload, base, [&](char kind, size_t at) { found.emplace_back(kind, at); })) return false;
    for (const auto& [kind, at] : found) {
      const uint64_t logNumber = number(all, at + 1, 4);
      // No log holds a contact there: the item sets nothing.
      if (logNumber < 1 || logNumber > static_cast<uint64_t>(kMaxRecords)) continue;
      const int n = static_cast<int>(logNumber);
      const uint64_t print = number(all, at + 5, 8);
      uint32_t line = x.lineOf(n, print);
      if (kind == 'R') {
        if (line != kNone) x.lines_[line].more.push_back(number(all, at + 13, 8));
        continue;
      }
      if (line == kNone) {
        if (static_cast<size_t>(n) >= x.latest_.size()) x.latest_.resize(static_cast<size_t>(n) + 1, kNone);
        line = static_cast<uint32_t>(x.lines_.size());
        x.lines_.push_back({print, {}, x.latest_[static_cast<size_t>(n)]});
        x.latest_[static_cast<size_t>(n)] = line;
      }
      const auto item = static_cast<uint32_t>(x.items_.size());
      x.items_.push_back({at});
      Line& l = x.lines_[line];
      if (l.last == kNone)
        l.first = item;
      else
        x.items_[l.last].next = item;
      l.last = item;
    }
    return true;
  }));
  return x;
}

uint32_t ExtraFields::lineOf(int logNumber, uint64_t print) const {
  if (logNumber < 0 || static_cast<size_t>(logNumber) >= latest_.size()) return kNone;
  // The line made last wins where two hold the print.
  for (uint32_t i = latest_[static_cast<size_t>(logNumber)]; i != kNone; i = lines_[i].before) {
    const Line& line = lines_[i];
    if (line.print == print || std::find(line.more.begin(), line.more.end(), print) != line.more.end()) return i;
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
  const std::string_view all = bytes_;
  const bool several = lines_[line].first != lines_[line].last;
  bool emptied = false;
  // A bit for each name given so far, by its length and three of its
  // letters: a name whose bit is not set was not given before, and is not
  // looked for.
  uint64_t given = 0;
  auto bit = [](std::string_view n) {
    auto at = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(upperChar(n[i]))); };
    const unsigned h =
        n.empty() ? 0 : static_cast<unsigned>(n.size()) * 31 + at(0) * 7 + at(n.size() / 2) * 3 + at(n.size() - 1);
    return uint64_t{1} << (h & 63);
  };
  for (uint32_t item = lines_[line].first; item != kNone; item = items_[item].next) {
    const size_t at = items_[item].at;
    size_t i = at + 15;
    for (uint64_t n = number(all, at + 13, 2); n > 0; --n) {
      const size_t nameLength = static_cast<unsigned char>(all[i]);
      const std::string_view name = all.substr(i + 1, nameLength);
      i += 1 + nameLength;
      const size_t valueLength = number(all, i, 4);
      const std::string_view value = all.substr(i + 4, valueLength);
      i += 4 + valueLength;
      emptied |= value.empty();
      // A field set again takes the place of its value before.
      auto it = several && (given & bit(name)) != 0
                    ? std::find_if(out.begin(), out.end(), [&](const ExtraField& f) { return sameName(f.name, name); })
                    : out.end();
      given |= bit(name);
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
  const size_t whole = wholeFrames(before, [](size_t, std::string_view) { return true; });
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
