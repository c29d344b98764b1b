#include "adif/import_reader.h"

#include <algorithm>

#include "base/ascii.h"

namespace qsopad::adif {

namespace {

constexpr size_t kNone = std::string_view::npos;

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (upperChar(a[i]) != b[i]) return false;
  }
  return true;
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool nameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > ' ' && u != 0x7F && c != ':' && c != '<' && c != '>';
}

// The start of a tag as it stands in the file, for the message.
std::string excerpt(std::string_view text, size_t at) {
  std::string out = "\"";
  for (size_t i = at; i < text.size() && i < at + 24; ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (text[i] == '\r' || text[i] == '\n') break;
    out += u >= ' ' && u < 0x7F ? text[i] : '?';
    if (text[i] == '>' && i > at) break;
  }
  return out + "\"";
}

}  // namespace

AdiReader::AdiReader(std::string_view text) : text_(text) { skipHeader(); }

int AdiReader::lineOf(size_t at) {
  if (at < countedTo_) countedTo_ = 0, line_ = 1;
  line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(countedTo_),
                                       text_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
  countedTo_ = at;
  return line_;
}

void AdiReader::fail(const std::string& what, size_t at) {
  const int line = lineOf(at);
  const size_t lineStart = at == 0 ? kNone : text_.rfind('\n', at - 1);
  const int column = static_cast<int>(lineStart == kNone ? at + 1 : at - lineStart);
  throw AdiSyntaxError(what, at, line, column);
}

std::string AdiReader::parseTag(size_t at, Tag& tag) const {
  const size_t n = text_.size();
  size_t q = at + 1;
  while (q < n && nameChar(text_[q])) ++q;
  tag.name = text_.substr(at + 1, q - at - 1);
  if (q >= n) return "a tag not closed by '>'";
  if (tag.name.empty()) return "a tag without a field name";
  if (text_[q] == '>') {
    tag.hasLength = false;
    tag.end = q + 1;
    return {};
  }
  if (text_[q] != ':') return text_[q] == '<' ? "a tag not closed by '>'" : "a tag whose field name holds a blank";
  size_t r = q + 1;
  size_t length = 0;
  bool tooLong = false;
  while (r < n && text_[r] >= '0' && text_[r] <= '9') {
    if (length > (kNone - 9) / 10)
      tooLong = true;
    else
      length = length * 10 + static_cast<size_t>(text_[r] - '0');
    ++r;
  }
  if (r == q + 1) return "the length of " + std::string(tag.name) + " is not a number";
  if (r < n && text_[r] == ':') {  // the data-type indicator, which the field's own type makes needless
    const size_t s = ++r;
    while (r < n && nameChar(text_[r])) ++r;
    if (r == s) return "an empty data type in the tag of " + std::string(tag.name);
  }
  if (r >= n || text_[r] != '>') return "a tag not closed by '>'";
  tag.hasLength = true;
  tag.length = tooLong ? kNone : length;
  tag.end = r + 1;
  return {};
}

// A file that does not begin with '<' begins with a header, free text and
// fields, which ends at <EOH>. A '<' in the free text that begins no tag is
// part of the text.
void AdiReader::skipHeader() {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte-order mark that some programs write
  if (pos_ >= text_.size() || text_[pos_] == '<') return;
  const size_t first = text_.find('<', pos_);
  for (size_t at = first; at != kNone;) {
    Tag tag;
    if (parseTag(at, tag).empty()) {
      if (sameName(tag.name, "EOH")) {
        pos_ = tag.end;
        headerRead_ = true;
        return;
      }
      if (tag.hasLength) {
        if (tag.length > text_.size() - tag.end)
          fail("the value of " + std::string(tag.name) + " runs past the end of the file", at);
        at = text_.find('<', tag.end + tag.length);
        continue;
      }
    }
    at = text_.find('<', at + 1);
  }
  // No <EOH>: only blanks before the first field is a file without a header.
  const size_t end = first == kNone ? text_.size() : first;
  if (std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(pos_), text_.begin() + static_cast<std::ptrdiff_t>(end),
                  blank)) {
    pos_ = end;
    return;
  }
  fail("text before the first field, but no <EOH> ends it as a header", pos_);
}

bool AdiReader::next(AdiRecord& record) {
  record.fields.clear();
  size_t start = kNone;
  for (;;) {
    const size_t at = text_.find('<', pos_);
    if (at == kNone) {
      pos_ = text_.size();
      if (!record.fields.empty()) fail("a record not closed by <EOR>", start);
      return false;
    }
    Tag tag;
    if (const std::string problem = parseTag(at, tag); !problem.empty())
      fail(problem + " at " + excerpt(text_, at), at);
    if (start == kNone) start = at;
    if (sameName(tag.name, "EOR")) {
      pos_ = tag.end;
      record.number = ++records_;
      record.line = lineOf(start);
      return true;
    }
    if (sameName(tag.name, "EOH")) {
      // Fields before an <EOH> in a file that begins with '<' were its header.
      if (records_ > 0 || headerRead_)
        fail("a second header: <EOH> after " + std::string(records_ > 0 ? "a record" : "the header"), at);
      headerRead_ = true;
      record.fields.clear();
      start = kNone;
      pos_ = tag.end;
      continue;
    }
    if (!tag.hasLength) fail("a tag without the length of its value at " + excerpt(text_, at), at);
    if (tag.length > text_.size() - tag.end)
      fail("the value of " + std::string(tag.name) + " (" + std::to_string(tag.length) +
               " bytes) runs past the end of the file",
           at);
    record.fields.push_back({tag.name, text_.substr(tag.end, tag.length)});
    pos_ = tag.end + tag.length;
  }
}

}  // namespace qsopad::adif
