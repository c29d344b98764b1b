#include "adif/adif_values.h"

#include <charconv>
#include <vector>

namespace qsopad::adif {

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!digit(c)) return false;
  return true;
}

int number(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::string twoDigits(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

int daysIn(int month, int year) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::vector<std::string_view> split(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separators.find(s[i]) != std::string_view::npos) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

}  // namespace

std::optional<std::string> adifDate(std::string_view text) {
  const auto parts = split(text, "-/.");
  if (parts.size() != 3) return std::nullopt;
  const auto &m = parts[0], &d = parts[1], &y = parts[2];
  if (!allDigits(m) || !allDigits(d) || !allDigits(y)) return std::nullopt;
  if (m.size() > 2 || d.size() > 2 || (y.size() != 2 && y.size() != 4)) return std::nullopt;
  const int month = number(m), day = number(d);
  int year = number(y);
  if (y.size() == 2) year += year >= 69 ? 1900 : 2000;
  if (year < 1930 || month < 1 || month > 12 || day < 1 || day > daysIn(month, year)) return std::nullopt;
  return std::to_string(year) + twoDigits(month) + twoDigits(day);
}

std::optional<std::string> adifTime(std::string_view text) {
  std::string_view h, m, s;
  if (text.find(':') != std::string_view::npos) {
    const auto parts = split(text, ":");
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    h = parts[0], m = parts[1];
    if (parts.size() == 3) s = parts[2];
    if (h.empty() || h.size() > 2 || m.size() != 2 || (parts.size() == 3 && s.size() != 2)) return std::nullopt;
  } else {
    if (text.size() != 4 && text.size() != 6) return std::nullopt;
    h = text.substr(0, 2), m = text.substr(2, 2);
    if (text.size() == 6) s = text.substr(4, 2);
  }
  if (!allDigits(h) || !allDigits(m) || (!s.empty() && !allDigits(s))) return std::nullopt;
  const int hour = number(h), minute = number(m), second = s.empty() ? 0 : number(s);
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::string out = twoDigits(hour) + twoDigits(minute);
  if (!s.empty()) out += twoDigits(second);
  return out;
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
  if ((!whole.empty() && !allDigits(whole)) || (!fraction.empty() && !allDigits(fraction))) return std::nullopt;
  std::string out = negative ? "-" : "";
  out += whole.empty() ? "0" : std::string(whole);
  if (!fraction.empty()) out += "." + std::string(fraction);
  double value = 0;
  std::from_chars(out.data(), out.data() + out.size(), value);
  return AdifNumber{out, value};
}

bool isPositiveInteger(std::string_view text) {
  if (!allDigits(text)) return false;
  for (char c : text)
    if (c != '0') return true;
  return false;
}

}  // namespace qsopad::adif
