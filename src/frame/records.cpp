#include "frame/records.h"

#include <cctype>

namespace qsopad {

std::string trimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void StationRecord::setAntennaSlot(int slot, std::string_view v) {
  for (size_t i = 0; i < 10; ++i) Antenna[(slot - 1) * 10 + i] = i < v.size() ? v[i] : ' ';
}

void StationRecord::setHeightSlot(int slot, std::string_view v) {
  for (size_t i = 0; i < 3; ++i) AntennaHeight[(slot - 1) * 3 + i] = i < v.size() ? v[i] : ' ';
}

}  // namespace qsopad
