/*
 * Turns date, time and number texts into ADIF's forms, refusing a text that does not fit instead
 * of repairing it. The two Into functions do the parsing and write bare digits into the caller's
 * array with no terminating NUL; adifDate and adifTime wrap them and return a string. Those arrays
 * are written only after every check has passed, so a refused text leaves them as they were. The
 * small helpers check little themselves and rely on their callers for digits and ranges.
 */
#include "adif/adif_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "base/calendar.h"

namespace qsopad::adif {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// An empty text counts as no digits, so callers that allow an empty part must test for it first,
// as adifNumber does with the whole and the fraction.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!digit(c)) return false;
  return true;
}

// Expects digits only and does not guard against overflow; adifTimeInto passes it two digits at
// most.
int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Needs v from 0 to 99. Returns the place after the two digits, so calls can be nested to write
// one pair after another.
char* twoDigits(char* p, int v) {
  *p++ = static_cast<char>('0' + v / 10);
  *p++ = static_cast<char>('0' + v % 10);
  return p;
}

// The parts of `s` between the characters `separator` takes, at most N of
// them; the count of parts there are, which may be more than N.
template <size_t N, class Separator>
size_t split(std::string_view s, Separator separator, std::array<std::string_view, N>& parts) {
  size_t count = 0, start = 0;
  // Runs one step past the end so that the last part is closed too; an empty text therefore gives
  // one empty part.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separator(s[i])) {
      if (count < N) parts[count] = s.substr(start, i - start);
      ++count;
      start = i + 1;
    }
  }
  return count;
}

}  // namespace

bool adifDateInto(std::string_view text, char (&out)[8]) {
  // Three runs of digits between separators, read in one pass.
  std::array<int, 3> values{};
  std::array<size_t, 3> lengths{};
  size_t parts = 0, length = 0;
  int value = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '-' || text[i] == '/' || text[i] == '.') {
      // The count is tested before values[parts] is written, so a fourth run cannot go past the
      // arrays; a length of 0 means a doubled, leading or trailing separator.
      if (parts == 3 || length == 0) return false;
      values[parts] = value, lengths[parts] = length, ++parts;
      value = 0, length = 0;
    } else if (!digit(text[i]) || ++length > 4) {
      return false;
    } else {
      value = value * 10 + (text[i] - '0');
    }
  }
  if (parts != 3 || lengths[0] > 2 || lengths[1] > 2 || (lengths[2] != 2 && lengths[2] != 4)) return false;
  const int month = values[0], day = values[1];
  int year = values[2];
  // 69 becomes 1969 and 68 becomes 2068.
  if (lengths[2] == 2) year += year >= 69 ? 1900 : 2000;
  // The 1930 limit can only catch four-digit years, since two-digit ones start at 1969.
  if (year < 1930 || !validDate(year, month, day)) return false;
  // The innermost call runs first: 1989, 6, 5 is written as 19, 89, 06, 05.
  twoDigits(twoDigits(twoDigits(twoDigits(out, year / 100), year % 100), month), day);
  return true;
}

std::optional<std::string> adifDate(std::string_view text) {
  char out[8];
  if (!adifDateInto(text, out)) return std::nullopt;
  return std::string(out, sizeof out);
}

size_t adifTimeInto(std::string_view text, char (&out)[6]) {
  std::string_view h, m, s;
  if (text.find(':') != std::string_view::npos) {
    std::array<std::string_view, 3> parts;
    const size_t count = split(
        text, [](char c) { return c == ':'; }, parts);
    // split counts parts beyond the three it stores, so 1:02:03:04 gives 4 and is refused here.
    if (count != 2 && count != 3) return 0;
    h = parts[0], m = parts[1];
    if (count == 3) s = parts[2];
    // With three parts the seconds must be there: "12:30:" is refused, so from here on an empty s
    // means that no seconds were given.
    if (h.empty() || h.size() > 2 || m.size() != 2 || (count == 3 && s.size() != 2)) return 0;
  } else {
    if (text.size() != 4 && text.size() != 6) return 0;
    h = text.substr(0, 2), m = text.substr(2, 2);
    if (text.size() == 6) s = text.substr(4, 2);
  }
  if (!allDigits(h) || !allDigits(m) || (!s.empty() && !allDigits(s))) return 0;
  const int hour = number(h), minute = number(m), second = s.empty() ? 0 : number(s);
  if (hour > 23 || minute > 59 || second > 59) return 0;
  char* end = twoDigits(twoDigits(out, hour), minute);
  if (!s.empty()) end = twoDigits(end, second);
  return static_cast<size_t>(end - out);
}

std::optional<std::string> adifTime(std::string_view text) {
  char out[6];
  const size_t n = adifTimeInto(text, out);
  if (n == 0) return std::nullopt;
  return std::string(out, n);
}

std::optional<AdifNumber> adifNumber(std::string_view text) {
  std::string_view s = text;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const size_t point = s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // A second point ends up in the fraction, as "2.3" for 1.2.3, and fails the digit test.
  if ((!whole.empty() && !allDigits(whole)) || (!fraction.empty() && !allDigits(fraction))) return std::nullopt;
  // At most a sign, the digits, a point and the 0 before a bare point.
  std::string out(s.size() + 2 + (negative ? 1 : 0), '\0');
  char* p = out.data();
  if (negative) *p++ = '-';
  if (whole.empty()) *p++ = '0';
  p = std::copy(whole.begin(), whole.end(), p);
  if (!fraction.empty()) {
    *p++ = '.';
    p = std::copy(fraction.begin(), fraction.end(), p);
  }
  out.resize(static_cast<size_t>(p - out.data()));
  double value = 0;
  // Fifteen digits stay below 2 to the 53rd, so the integer is exact: 14.205 is 14205 / 1000.
  if (whole.size() + fraction.size() <= 15) {
    // Both parts are exact in a double and so is their quotient's
    // rounding: the same value from_chars gives, without its cost.
    static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    uint64_t digits = 0;
    for (char c : whole) digits = digits * 10 + static_cast<uint64_t>(c - '0');
    for (char c : fraction) digits = digits * 10 + static_cast<uint64_t>(c - '0');
    value = static_cast<double>(digits) / kTens[fraction.size()];
    if (negative) value = -value;
  } else {
    // Reads the rebuilt text and not the input, because from_chars takes no leading "+".
    std::from_chars(out.data(), out.data() + out.size(), value);
  }
  return AdifNumber{std::move(out), value};
}

// Looks at the characters without converting them, so length does not matter: "007" passes and
// "000" does not.
bool isPositiveInteger(std::string_view text) {
  if (!allDigits(text)) return false;
  for (char c : text)
    if (c != '0') return true;
  return false;
}

}  // namespace qsopad::adif
