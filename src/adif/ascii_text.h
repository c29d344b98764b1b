// Record texts (code page 437) as the ASCII that an ADI file holds.
#pragma once
#include <string>
#include <string_view>

namespace qsopad::adif {

struct AsciiText {
  std::string text;
  int unknown = 0;  // characters without an ASCII form, written as "?"
};

// The field's text without the blanks and NULs around it; letters with
// accents become their plain letters (AE, ss for the ligatures), anything
// else outside printable ASCII becomes "?".
AsciiText toAscii(std::string_view cp437);

// The same appended to `out`, for a caller that keeps its buffer from one
// record to the next; gives the count of characters written as "?".
int appendAscii(std::string_view cp437, std::string& out);

}  // namespace qsopad::adif
