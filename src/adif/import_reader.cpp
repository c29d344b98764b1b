#include "adif/import_reader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"

namespace qsopad::adif {

namespace {

constexpr size_t kNone = std::string_view::npos;
// What one read asks of the file.
constexpr size_t kPiece = 64 * 1024;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The bytes of a field name or a data type, as a table: tags are most of
// what is read.
constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> t{};
  for (int u = 0; u < 256; ++u) t[static_cast<size_t>(u)] = u > ' ' && u != 0x7F && u != ':' && u != '<' && u != '>';
  return t;
}();

bool nameChar(char c) { return kNameChars[static_cast<unsigned char>(c)]; }

}  // namespace

AdiReader::AdiReader(std::string_view text) : data_(text.data()), size_(text.size()) { skipHeader(); }

AdiReader::Source AdiReader::fromFile(int fd) {
  return [fd](char* into, size_t room) -> size_t {
    for (;;) {
      const ssize_t got = ::read(fd, into, room);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) throw AdiReadError(std::strerror(errno));
    }
  };
}

AdiReader::AdiReader(Source source) : source_(std::move(source)), atEnd_(false) {
  buffer_.resize(kPiece);
  data_ = buffer_.data();
  skipHeader();
}

bool AdiReader::haveMore(size_t at) {
  while (at >= end() && !atEnd_) readMore();
  return at < end();
}

// What is before keep_ is no longer needed: the lines in it are counted
// and the rest moves to the front before the next piece is read.
void AdiReader::readMore() {
  if (keep_ > base_) {
    lineOf(std::max(keep_, countedTo_));
    const size_t drop = std::min(keep_, end()) - base_;
    std::memmove(buffer_.data(), buffer_.data() + drop, size_ - drop);
    base_ += drop;
    size_ -= drop;
  }
  if (buffer_.size() - size_ < kPiece / 2) buffer_.resize(size_ + kPiece);
  data_ = buffer_.data();
  const size_t got = source_(buffer_.data() + size_, buffer_.size() - size_);
  if (got == 0) atEnd_ = true;
  size_ += got;
}

int AdiReader::lineOf(size_t at) {
  if (at < countedTo_) {
    if (base_ > 0) return 1;  // only the start of a header is ever asked for again
    countedTo_ = 0, line_ = 1, lastLineEnd_ = kNone;
  }
  // Line ends are few beside the text: found one by one, each a step of
  // memchr, not counted byte by byte.
  const char* const from = data_ + (countedTo_ - base_);
  const char* const to = from + (at - countedTo_);
  for (const char* p = from; p < to;) {
    const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(to - p)));
    if (!nl) break;
    ++line_;
    lastLineEnd_ = countedTo_ + static_cast<size_t>(nl - from);
    p = nl + 1;
  }
  countedTo_ = at;
  return line_;
}

void AdiReader::fail(const std::string& what, size_t at) {
  const bool counted = at >= countedTo_ || base_ == 0;
  const int line = lineOf(at);
  const int column = !counted || lastLineEnd_ == kNone ? static_cast<int>(at + 1) : static_cast<int>(at - lastLineEnd_);
  throw AdiSyntaxError(what, at, line, column);
}

// The start of a tag as it stands in the file, for the message.
std::string AdiReader::excerpt(size_t at) {
  std::string out = "\"";
  for (size_t i = at; have(i) && i < at + 24; ++i) {
    const char c = byteAt(i);
    const auto u = static_cast<unsigned char>(c);
    if (c == '\r' || c == '\n') break;
    out += u >= ' ' && u < 0x7F ? c : '?';
    if (c == '>' && i > at) break;
  }
  return out + "\"";
}

size_t AdiReader::findTag(size_t from) {
  for (;;) {
    if (!slide_ && from - keep_ > kLongest)
      fail("a record running on for more than " + std::to_string(kLongest) + " bytes without <EOR>", keep_);
    if (!tagSeen_ && from >= kLongest && have(from))
      fail("no ADI tag in the first " + std::to_string(kLongest) + " bytes", kLongest);
    if (slide_) keep_ = from;
    if (!have(from)) return kNone;
    const char* p = data_ + (from - base_);
    const size_t n = tagSeen_ ? end() - from : std::min(end(), kLongest) - from;
    // Between a value and the next tag there is mostly a blank or a line
    // end: looked at here before memchr is asked.
    for (size_t k = 0, quick = std::min<size_t>(n, 8); k < quick; ++k) {
      if (p[k] == '<') {
        if (tagSeen_) return from + k;
        break;
      }
      if (p[k] == '\0') fail("a NUL byte outside a field value, which ADI text never holds", from + k);
    }
    const void* lt = std::memchr(p, '<', n);
    const size_t upTo = lt ? static_cast<size_t>(static_cast<const char*>(lt) - p) : n;
    if (const void* nul = std::memchr(p, '\0', upTo))
      fail("a NUL byte outside a field value, which ADI text never holds",
           from + static_cast<size_t>(static_cast<const char*>(nul) - p));
    if (lt) {
      tagSeen_ = true;
      return from + upTo;
    }
    from += n;
  }
}

// The common tag, <NAME>, <NAME:LENGTH> or <NAME:LENGTH:TYPE>, read in
// place where it is all in the buffer; false for anything else, which
// parseTag reads byte by byte and names the fault of.
bool AdiReader::plainTag(size_t at, Tag& tag) const {
  const char* const from = data_ + (at - base_);
  const char* const last = from + std::min<size_t>(end() - at, 128);
  const char* p = from + 1;
  while (p < last && nameChar(*p)) ++p;
  if (p == from + 1 || p == last) return false;
  tag.name = std::string_view(from + 1, static_cast<size_t>(p - from - 1));
  if (*p == '>') {
    tag.hasLength = false;
    tag.end = at + static_cast<size_t>(p - from) + 1;
    return true;
  }
  if (*p != ':') return false;
  const char* const digits = ++p;
  size_t length = 0;
  while (p < last && *p >= '0' && *p <= '9' && p - digits < 18) length = length * 10 + static_cast<size_t>(*p++ - '0');
  if (p == digits || p == last) return false;
  tag.lengthText = std::string_view(digits, static_cast<size_t>(p - digits));
  if (*p == ':') {
    const char* const type = ++p;
    while (p < last && nameChar(*p)) ++p;
    if (p == type || p == last) return false;
  }
  if (*p != '>') return false;
  tag.hasLength = true;
  tag.length = length;
  tag.end = at + static_cast<size_t>(p - from) + 1;
  return true;
}

std::string AdiReader::parseTag(size_t at, Tag& tag) {
  if (plainTag(at, tag)) return {};
  size_t q = at + 1;
  while (have(q) && nameChar(byteAt(q))) ++q;
  tag.name = span(at + 1, q - at - 1);
  if (!have(q)) return "a tag not closed by '>'";
  if (tag.name.empty()) return "a tag without a field name";
  if (byteAt(q) == '>') {
    tag.hasLength = false;
    tag.end = q + 1;
    return {};
  }
  if (byteAt(q) == '\0') return "a NUL byte in a tag";
  if (byteAt(q) != ':') return byteAt(q) == '<' ? "a tag not closed by '>'" : "a tag whose field name holds a blank";
  size_t r = q + 1;
  size_t length = 0;
  bool tooLong = false;
  while (have(r) && byteAt(r) >= '0' && byteAt(r) <= '9') {
    if (length > (kNone - 9) / 10)
      tooLong = true;
    else
      length = length * 10 + static_cast<size_t>(byteAt(r) - '0');
    ++r;
  }
  if (r == q + 1) return "the length of " + std::string(span(at + 1, q - at - 1)) + " is not a number";
  const size_t digits = r - q - 1;
  if (have(r) && byteAt(r) == ':') {  // the data-type indicator, which the field's own type makes needless
    const size_t s = ++r;
    while (have(r) && nameChar(byteAt(r))) ++r;
    if (r == s) return "an empty data type in the tag of " + std::string(span(at + 1, q - at - 1));
    if (have(r) && byteAt(r) == ':') return "a second data type in the tag of " + std::string(span(at + 1, q - at - 1));
  }
  if (!have(r) || byteAt(r) != '>') return "a tag not closed by '>'";
  // Views taken last: reading on may have moved the text.
  tag.name = span(at + 1, q - at - 1);
  tag.lengthText = span(q + 1, digits);
  tag.hasLength = true;
  tag.length = tooLong ? kNone : length;
  tag.end = r + 1;
  return {};
}

AdiReader::Value AdiReader::valueThere(const Tag& tag) {
  if (tag.length == 0) return Value::There;
  const bool beyondAny = tag.length > kNone - tag.end;
  const size_t last = beyondAny ? kNone : tag.end + tag.length - 1;
  if (slide_) {  // a header's value is passed over, not kept
    while (last >= end() && !atEnd_) {
      keep_ = end();
      readMore();
    }
    return last < end() ? Value::There : Value::PastTheEnd;
  }
  if (last - keep_ < kLongest) return have(last) ? Value::There : Value::PastTheEnd;
  // Read no further than a record may reach: whether the end comes first.
  have(keep_ + kLongest);
  return atEnd_ && last >= end() ? Value::PastTheEnd : Value::TooLong;
}

// A file that does not begin with '<' (blanks aside) begins with a header,
// free text and fields, which ends at <EOH>. A '<' in the free text that
// begins no tag is part of the text. Nothing of it is kept.
void AdiReader::skipHeader() {
  if (have(2) && span(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark that some programs write
  size_t first = pos_;
  while (have(first) && blank(byteAt(first)) && first - pos_ < kLongest) ++first;
  if (!have(first) || byteAt(first) == '<') {
    pos_ = keep_ = first;
    return;
  }
  const size_t start = pos_;
  slide_ = true;
  for (size_t at = findTag(pos_); at != kNone;) {
    Tag tag;
    if (parseTag(at, tag).empty()) {
      if (sameName(tag.name, "EOH")) {
        pos_ = keep_ = tag.end;
        slide_ = false;
        headerRead_ = true;
        return;
      }
      if (tag.hasLength) {
        const std::string name(tag.name);
        if (valueThere(tag) != Value::There) fail("the value of " + name + " runs past the end of the file", at);
        at = findTag(tag.end + tag.length);
        continue;
      }
    }
    at = findTag(at + 1);
  }
  fail("text before the first field, but no <EOH> ends it as a header", start);
}

void AdiReader::quickFields(size_t& start) {
  if (!tagSeen_ || slide_) return;
  const char* const limit = data_ + size_;
  for (const char* p = data_ + (pos_ - base_);;) {
    // A few blanks or a line end before the tag, no NUL among them.
    for (const char* const most = std::min(limit, p + 8); p < most && *p != '<'; ++p)
      if (*p == '\0') return;
    if (p == limit || *p != '<') return;
    const char* const tagAt = p;
    const char* const name = ++p;
    while (p < limit && nameChar(*p)) ++p;
    if (p == name || p == limit || *p != ':') return;
    const size_t nameLength = static_cast<size_t>(p - name);
    if (nameLength == 3 && (sameName({name, 3}, "EOR") || sameName({name, 3}, "EOH"))) return;
    const char* const digits = ++p;
    size_t length = 0;
    for (const char* const most = std::min(limit, digits + 7); p < most && *p >= '0' && *p <= '9'; ++p)
      length = length * 10 + static_cast<size_t>(*p - '0');
    if (p == digits || p == limit) return;
    if (*p == ':') {  // the data-type indicator
      const char* const type = ++p;
      while (p < limit && nameChar(*p)) ++p;
      if (p == type || p == limit) return;
    }
    if (*p != '>') return;
    const size_t at = base_ + static_cast<size_t>(tagAt - data_);
    const size_t valueAt = base_ + static_cast<size_t>(p + 1 - data_);
    // The value all read, and no nearer the longest record than the general
    // way lets it come.
    if (valueAt + length > end() || (length > 0 && valueAt + length - 1 - keep_ >= kLongest)) return;
    if (start == kNone) start = at;
    spans_.push_back({at + 1, nameLength, valueAt, length});
    pos_ = valueAt + length;
    p = data_ + (pos_ - base_);
  }
}

bool AdiReader::next(AdiRecord& record) {
  record.fields.clear();
  record.text = {};
  spans_.clear();
  keep_ = pos_;
  size_t start = kNone;
  for (;;) {
    quickFields(start);
    const size_t at = findTag(pos_);
    if (at == kNone) {
      pos_ = end();
      if (!spans_.empty()) fail("a record not closed by <EOR>", start);
      return false;
    }
    Tag tag;
    if (const std::string problem = parseTag(at, tag); !problem.empty()) fail(problem + " at " + excerpt(at), at);
    if (start == kNone) start = at;
    if (sameName(tag.name, "EOR")) {
      pos_ = tag.end;
      record.number = ++records_;
      record.line = lineOf(start);
      record.text = span(start, tag.end - start);
      for (const Span& s : spans_)
        record.fields.push_back({span(s.nameAt, s.nameLength), span(s.valueAt, s.valueLength)});
      return true;
    }
    if (sameName(tag.name, "EOH")) {
      // Fields before an <EOH> in a file that begins with '<' were its header.
      if (records_ > 0 || headerRead_)
        fail("a second header: <EOH> after " + std::string(records_ > 0 ? "a record" : "the header"), at);
      headerRead_ = true;
      spans_.clear();
      start = kNone;
      pos_ = keep_ = tag.end;
      continue;
    }
    if (!tag.hasLength) fail("a tag without the length of its value at " + excerpt(at), at);
    const size_t nameLength = tag.name.size(), digitsAt = tag.name.size() + at + 2;
    if (const Value v = valueThere(tag); v != Value::There) {
      const std::string what = "the value of " + std::string(span(at + 1, nameLength)) + " (" +
                               std::string(span(digitsAt, tag.lengthText.size())) + " bytes) ";
      fail(what + (v == Value::PastTheEnd ? "runs past the end of the file"
                                          : "would make a record of more than " + std::to_string(kLongest) + " bytes"),
           at);
    }
    spans_.push_back({at + 1, nameLength, tag.end, tag.length});
    pos_ = tag.end + tag.length;
  }
}

}  // namespace qsopad::adif
