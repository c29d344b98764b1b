// An ADI file (ADIF 3.1.7) read record by record: the header, when there is
// one, passed over; each record's fields as written, in any order, names in
// any case, with or without a data-type indicator (<CALL:5:S>). Lengths
// count bytes. Nothing is copied: names and values point into the text.
#pragma once
#include <cstddef>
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

struct AdiField {
  std::string_view name;  // as written; compare without regard to case
  std::string_view value;
};

struct AdiRecord {
  int number = 0;  // in the file, from 1
  int line = 0;    // where its first field (or its <EOR>) begins
  std::vector<AdiField> fields;
};

class AdiReader {
 public:
  // Reads the header; throws AdiSyntaxError.
  explicit AdiReader(std::string_view text);

  // The next record; false after the last. Throws AdiSyntaxError.
  bool next(AdiRecord& record);

 private:
  struct Tag {
    std::string_view name;
    bool hasLength = false;
    size_t length = 0;
    size_t end = 0;  // just after the '>'
  };
  // The tag that begins at `at` (a '<'); an empty text when it is one,
  // otherwise what is wrong with it.
  std::string parseTag(size_t at, Tag& tag) const;
  void skipHeader();
  [[noreturn]] void fail(const std::string& what, size_t at);
  int lineOf(size_t at);

  std::string_view text_;
  size_t pos_ = 0;
  int records_ = 0;
  bool headerRead_ = false;  // an <EOH> has been passed
  size_t countedTo_ = 0;     // lines are counted up to here
  int line_ = 1;
};

}  // namespace qsopad::adif
