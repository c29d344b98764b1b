// An ADI file (ADIF 3.1.7) read record by record: the header, when there is
// one, passed over; each record's fields as written, in any order, names in
// any case, with or without a data-type indicator (<CALL:5:S>). Lengths
// count bytes. Nothing is copied: names and values point into the text.
//
// The text is a stream: a file or pipe is read in pieces, and only the
// record being read is kept, so memory stays flat however long the file.
// What cannot be ADI is refused early: a NUL byte outside a value, no tag in
// the first megabyte, a record longer than a megabyte.
#pragma once
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qsopad::adif {

// The file breaks ADI's rules at one place: a tag that does not close, a
// length that is no number or runs past the end, a record without <EOR>.
class AdiSyntaxError : public std::runtime_error {
 public:
  AdiSyntaxError(const std::string& what, size_t offset, int line, int column)
      : std::runtime_error(what), offset(offset), line(line), column(column) {}
  size_t offset;     // from 0
  int line, column;  // from 1
};

// The input could not be read; the text says why.
class AdiReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct AdiField {
  std::string_view name;  // as written; compare without regard to case
  std::string_view value;
};

struct AdiRecord {
  int number = 0;  // in the file, from 1
  int line = 0;    // where its first field (or its <EOR>) begins
  std::vector<AdiField> fields;
  std::string_view text;  // from its first tag to the end of its <EOR>: every name and value lies in it
};

class AdiReader {
 public:
  // The longest record (from its first tag to its <EOR>) and the longest
  // run of text before the first tag that are read.
  static constexpr size_t kLongest = size_t{1} << 20;

  // Reads the header; throws AdiSyntaxError. The text must outlive the reader.
  explicit AdiReader(std::string_view text);
  // The same from a source read as far as needed: it fills up to `room`
  // bytes, returns how many (0 at the end) and throws AdiReadError.
  using Source = std::function<size_t(char* into, size_t room)>;
  explicit AdiReader(Source source);
  // A source of an open file or pipe (the descriptor stays the caller's).
  static Source fromFile(int fd);

  // The next record; false after the last. Its names and values hold
  // until the next call. Throws AdiSyntaxError, AdiReadError.
  bool next(AdiRecord& record);

 private:
  struct Tag {
    std::string_view name;
    std::string_view lengthText;  // the digits as written
    bool hasLength = false;
    size_t length = 0;
    size_t end = 0;  // just after the '>'
  };
  // Offsets are from the start of the file; bytes from keep_ on stay.
  // Whether byte `at` is there, reading up to it.
  bool have(size_t at) { return at < end() || haveMore(at); }
  bool haveMore(size_t at);
  char byteAt(size_t at) const { return data_[at - base_]; }
  std::string_view span(size_t from, size_t n) const { return {data_ + (from - base_), n}; }
  size_t end() const { return base_ + size_; }
  void readMore();
  // The next '<' from `from`, npos at the end; the text passed over must
  // hold no NUL.
  size_t findTag(size_t from);
  // The tag that begins at `at` (a '<'); an empty text when it is one,
  // otherwise what is wrong with it.
  std::string parseTag(size_t at, Tag& tag);
  bool plainTag(size_t at, Tag& tag) const;
  // The common fields from pos_ on, each with its tag and value all read
  // in, taken in one pass; what is not one is left to the general way.
  void quickFields(size_t& start);
  void skipHeader();
  // Whether the value of `tag` is all there (read up to its end).
  enum class Value { There, PastTheEnd, TooLong };
  Value valueThere(const Tag& tag);
  [[noreturn]] void fail(const std::string& what, size_t at);
  int lineOf(size_t at);
  std::string excerpt(size_t at);

  const char* data_ = nullptr;
  size_t base_ = 0;  // the offset of data_[0]
  size_t size_ = 0;
  Source source_;
  bool atEnd_ = true;
  std::vector<char> buffer_;
  size_t keep_ = 0;
  size_t pos_ = 0;
  int records_ = 0;
  bool headerRead_ = false;  // an <EOH> has been passed
  bool tagSeen_ = false;
  bool slide_ = false;    // the text passed over is not kept (a header's)
  size_t countedTo_ = 0;  // lines are counted up to here
  int line_ = 1;
  size_t lastLineEnd_ = std::string_view::npos;  // the last '\n' before countedTo_
  struct Span {
    size_t nameAt, nameLength, valueAt, valueLength;
  };
  std::vector<Span> spans_;
};

}  // namespace qsopad::adif
