// How the call check and the worked-all-states count compare a field of the
// log: blanks and never-written bytes around it dropped, letters in upper
// case, so a contact typed, imported or written by another build counts the
// same.
#pragma once
#include <string>
#include <string_view>

#include "frame/records.h"

namespace qsopad {

inline std::string keyOf(std::string_view text) {
  size_t b = 0, e = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\0'; };
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return upper(text.substr(b, e - b));
}

template <size_t N>
std::string keyOf(const Text<N>& field) {
  return keyOf(std::string_view(field.data(), N));
}

}  // namespace qsopad
