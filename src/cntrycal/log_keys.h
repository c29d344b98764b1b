// How the call check and the worked-all-states count compare a field of the
// log: blanks and never-written bytes around it dropped, letters in upper
// case, so a contact typed, imported or written by another build counts the
// same.
#pragma once
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "frame/records.h"

namespace qsopad {

inline std::string keyOf(std::string_view text) { return upper(trimmed(text)); }

template <size_t N>
std::string_view viewOf(const Text<N>& field) {
  return std::string_view(field.data(), N);
}

// Whether a field holds `key` (a keyOf result); the scans ask this of every
// contact of the log, so it makes no copy.
template <size_t N>
bool holds(const Text<N>& field, std::string_view key) {
  const std::string_view t = trimmed(viewOf(field));
  if (t.size() != key.size()) return false;
  for (size_t i = 0; i < t.size(); ++i)
    if (upperChar(t[i]) != key[i]) return false;
  return true;
}

}  // namespace qsopad
