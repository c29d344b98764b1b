/*
 * Takes text out of blank-padded record fields and overwrites one antenna slot at a time, leaving
 * its neighbours as they are.
 */
#include "frame/records.h"

namespace qsopad {

std::string trimRight(std::string_view s) { return std::string(trimmedRight(s)); }

std::optional<std::string> dataPathOf(const DriveRecord& r) {
  const std::string text = getText(r.PathText);
  // A blank in first place gives an empty path, not nullopt.
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  return text.substr(0, blank);
}

void StationRecord::setAntennaSlot(int slot, std::string_view v) {
  // Slots count from 1: slot 3 fills characters 20 to 29.
  for (size_t i = 0; i < 10; ++i) Antenna[(slot - 1) * 10 + i] = i < v.size() ? v[i] : ' ';
}

void StationRecord::setHeightSlot(int slot, std::string_view v) {
  for (size_t i = 0; i < 3; ++i) AntennaHeight[(slot - 1) * 3 + i] = i < v.size() ? v[i] : ' ';
}

}  // namespace qsopad
