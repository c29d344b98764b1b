/*
 * Finds how much of a text is a number and converts that part. leadingValue relies on numberLength
 * to cut the text, then rewrites what is left into the form std::from_chars accepts.
 */
#include "frame/console/number_text.h"

#include <cctype>
#include <charconv>
#include <string>

namespace qsopad {

namespace {
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

// Digits on either side of the point are enough: ".5" gives 2 and "5." gives 2, while "." or "-"
// alone gives 0.
size_t numberLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only with its digits: "14.2E" is 14.2.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // Looks ahead with its own index, so i stays before the letter when no digit follows.
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < s.size() && digit(s[e])) {
      while (e < s.size() && digit(s[e])) ++e;
      i = e;
    }
  }
  return i;
}

double leadingValue(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::string number(text.substr(start, numberLength(text.substr(start))));
  if (number.empty()) return 0;
  // from_chars takes neither a "+" nor the "D" exponent.
  if (number[0] == '+') number.erase(0, 1);
  // One letter for every exponent also lets the range check below find it with a single search.
  for (char& c : number)
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const size_t e = number.find('E');
    // Reading e + 1 stays inside the string, because numberLength keeps an exponent letter only
    // with a digit after it. "1E-400" gives 0 and "-1E400" gives -1e308.
    if (e != std::string::npos && number[e + 1] == '-') return 0;
    return number[0] == '-' ? -1e308 : 1e308;
  }
  return result.ec == std::errc() ? value : 0;
}

}  // namespace qsopad
