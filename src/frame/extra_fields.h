// Extras.dat: what a contact carries beyond the 266 bytes of its record
// (the other ADIF fields of an imported contact, LoTW confirmations), kept
// beside Loga.dat in a file of QSOPAD's own. Loga.dat and the other files
// keep their bytes; a directory without Extras.dat reads as before.
//
// The file only grows. It is a run of frames, each written whole and
// synced: a header of sixteen bytes ("QX", a version byte, a zero byte,
// the payload's length in four bytes and a 64-bit checksum of header and
// payload in eight, all least significant byte first), then the payload,
// a list of items:
//
//   'F' log number (4 bytes), fingerprint (8), field count (2), and for
//       each field its name's length (1), the name, its value's length
//       (4), the value: these fields are set on the contact (a value of
//       no length takes the field away);
//   'R' log number (4), fingerprint before (8), fingerprint after (8):
//       the contact was rewritten (an edit, a deletion), and keeps its
//       fields.
//
// A fingerprint is a hash of the contact's 266 bytes as it stands in
// Loga.dat. An item applies only to the contact at that log number whose
// bytes give one of the fingerprints of its line, so a field can never
// attach to another contact: not after an interrupted import whose log
// numbers are later taken by other contacts, nor beside a Loga.dat that
// was replaced. A frame cut short (the program killed, the disk full)
// fails its length or checksum and it and all after it are passed over;
// the next writer cuts the file back to the last whole frame before it
// appends. A cut back to any earlier length that ended a frame restores
// the file exactly as it was then.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/records.h"

namespace qsopad {

inline constexpr std::string_view kExtraFieldsName = "Extras.dat";

// One field as ADIF names it, the name in upper case.
struct ExtraField {
  std::string_view name;
  std::string_view value;
};

uint64_t fingerprint(const LogRecord& contact);

// Frames are built item by item and then closed into their bytes.
class ExtraFrame {
 public:
  void set(int logNumber, const LogRecord& contact, const std::vector<std::pair<std::string, std::string>>& fields);
  // The same for fields that point into a text of the caller's.
  void setFields(int logNumber, const LogRecord& contact, const std::vector<ExtraField>& fields);
  void rebind(int logNumber, uint64_t before, uint64_t after);
  bool empty() const { return frame_.size() == kHeaderBytes; }
  size_t size() const { return frame_.size(); }
  // The whole frame, header and items.
  std::string bytes() const;
  // The same in place, without a copy: it holds while the frame lives and
  // is not added to.
  std::string_view sealed();
  // The items added so far, taken out for a caller that holds them
  // elsewhere (FrameHeader seals them); the frame is left empty.
  std::string takeItems();

 private:
  template <class Fields>
  void add(int logNumber, const LogRecord& contact, const Fields& fields);
  static constexpr size_t kHeaderBytes = 16;
  // The header's room, then the items.
  std::string frame_ = std::string(kHeaderBytes, '\0');
};

// A 64-bit hash taken 32 bytes at a time in four lanes (the tail eight
// bytes and then one byte at a time), each step a multiply and a shift: a
// frame's checksum and a contact's fingerprint cost little beside reading
// them. It is taken in two steps, the whole blocks and then the rest, so
// that a frame is hashed piece by piece as it is read, while its bytes are
// still in the cache.
class Hash64 {
 public:
  static constexpr size_t kBlock = 32;
  explicit Hash64(uint64_t seed) : lane_{seed, seed ^ 1, seed ^ 2, seed ^ 3} {}
  // Blocks of 32 bytes, `n` a multiple of them.
  void blocks(const char* p, size_t n) {
    for (size_t at = 0; at + kBlock <= n; at += kBlock)
      for (int k = 0; k < 4; ++k) lane_[k] = mix(lane_[k], word(p + at + 8 * static_cast<size_t>(k)));
  }
  // The hash of all `length` bytes, given the `n` after the last block.
  uint64_t end(const char* tail, size_t n, uint64_t length) const {
    uint64_t h = mix(mix(mix(lane_[0], lane_[1]), lane_[2]), lane_[3]) ^ length;
    size_t at = 0;
    for (; at + 8 <= n; at += 8) h = mix(h, word(tail + at));
    for (; at < n; ++at) h = mix(h, static_cast<unsigned char>(tail[at]));
    return h ^ (h >> 32);
  }

 private:
  static uint64_t mix(uint64_t h, uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15u;
    return h ^ (h >> 29);
  }
  static uint64_t word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  uint64_t lane_[4];
};

// The header of a frame whose items are held elsewhere: `length` bytes
// of them in all, given in their order, piece by piece, to add().
class FrameHeader {
 public:
  explicit FrameHeader(size_t length);
  void add(std::string_view piece);
  // The frame's first bytes, once every piece is added.
  std::string bytes() const;

 private:
  size_t length_, added_ = 0;
  Hash64 hash_;
  std::string carry_;  // the bytes past the last whole block
};

class ExtraFields {
 public:
  // The file at a host path; a missing file holds nothing. Throws
  // FileError when it is there and cannot be read.
  static ExtraFields read(const std::string& hostPath);

  bool empty() const { return lines_.empty(); }
  // Where the last whole frame ends, and the file's length.
  long long wholeLength() const { return whole_; }
  long long fileLength() const { return length_; }

  // The fields of log number n while it holds `contact`, in the order they
  // were first set; empty when it has none.
  std::vector<ExtraField> of(int logNumber, const LogRecord& contact) const;
  // The same into `out`, kept by a caller that asks for every contact.
  void of(int logNumber, const LogRecord& contact, std::vector<ExtraField>& out) const;
  // One field of them, empty when it is not there.
  std::string_view get(int logNumber, const LogRecord& contact, std::string_view name) const;
  // Whether log number n has a line whose fingerprints hold `print`.
  bool holds(int logNumber, uint64_t print) const;

 private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  // The items of one contact: its fingerprints (the first, then those an
  // edit gave it, linked through more_) and its 'F' items in file order,
  // linked through items_.
  struct Line {
    uint64_t print;
    uint32_t before;  // the line of the same log number made before it
    uint32_t first = kNone, last = kNone;
    uint32_t more = kNone;
  };
  struct Item {
    size_t at;  // its offset in bytes_
    uint32_t next = kNone;
  };
  struct More {
    uint64_t print;
    uint32_t next;
  };
  uint32_t lineOf(int logNumber, uint64_t print) const;

  // The file's bytes as read, in one block shared by the copies.
  std::shared_ptr<const char> bytes_;
  std::vector<Line> lines_;
  std::vector<Item> items_;
  std::vector<More> more_;
  std::vector<uint32_t> latest_;  // by log number, the line made last
  long long whole_ = 0, length_ = 0;
};

// Whether LoTW confirmed the contact: LOTW_QSL_RCVD Y among its fields.
bool confirmedByLotw(const ExtraFields& extras, int logNumber, const LogRecord& contact);

// The fields kept beside an open log, read for a screen that counts
// confirmations: none when the file is missing or cannot be read.
ExtraFields extraFieldsOf(const std::string& logaHostPath);

// The host path of Extras.dat in the directory of a host file (Loga.dat),
// matched whatever its case; the documented spelling when it is missing.
std::string extraFieldsBeside(const std::string& hostFile);

// Appends a frame to the file (created when missing) after cutting off a
// torn tail, and syncs it. On failure the file is cut back to where it
// was and FileError says why.
void appendExtraFrame(const std::string& hostPath, const ExtraFrame& frame);

// Cuts a torn tail off: the file back to `wholeLength`, synced. Throws
// FileError. Neither this nor appendExtraFrame cuts a file that holds no
// frame and does not begin as one: another program's file of that name
// is refused, never emptied.
void cutExtraFieldsTo(const std::string& hostPath, long long wholeLength);

// After an edit has rewritten log number n from `before` to `after`: the
// contact's fields follow it. Nothing is written when Extras.dat does not
// exist or holds nothing for the contact. Throws FileError.
void keepExtraFields(const std::string& logaHostPath, int logNumber, const LogRecord& before, const LogRecord& after);

}  // namespace qsopad
