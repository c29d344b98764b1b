// The log's texts in ADIF's data types: dates, times and numbers. Each gives
// nothing when the text does not say clearly what ADIF needs.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qsopad::adif {

// YYYYMMDD from month, day and year, separated by "-", "/" or "."; the day
// and month with or without a leading zero, the year of two digits (69-99
// are 19xx, 00-68 are 20xx) or four (1930 on). 06-5-89 is 19890605.
std::optional<std::string> adifDate(std::string_view text);

// HHMMSS from H:MM:SS, HHMM from H:MM; also the digits alone (HHMM, HHMMSS).
std::optional<std::string> adifTime(std::string_view text);

// The same into `out`, for a caller that makes many: false where there is
// no date; the time's length (4 or 6), 0 where there is none.
bool adifDateInto(std::string_view text, char (&out)[8]);
size_t adifTimeInto(std::string_view text, char (&out)[6]);

// A decimal number in ADIF's form: digits with at most one decimal point,
// "-" for a negative one; a leading "+" is dropped, "0" added before a bare
// point and a trailing point dropped. 14.205 stays 14.205, .5 is 0.5.
struct AdifNumber {
  std::string text;
  double value = 0;
};
std::optional<AdifNumber> adifNumber(std::string_view text);

// A whole number above zero, as typed.
bool isPositiveInteger(std::string_view text);

}  // namespace qsopad::adif
