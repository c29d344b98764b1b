/*
 * Case-changed and left-padded copies of text; the input view is never modified.
 */
#include "base/ascii.h"

namespace qsopad {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upperChar(c);
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerChar(c);
  return out;
}

std::string rightAligned(std::string_view s, size_t width) {
  // Compared first: the unsigned subtraction would wrap for a text longer than `width`.
  std::string out(s.size() < width ? width - s.size() : 0, ' ');
  return out.append(s);
}

}  // namespace qsopad
