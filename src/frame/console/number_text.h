// Numbers in text, read the one way the console reads them: digits with at
// most one decimal point, an optional sign, and an exponent (E or D) that
// counts only with its digits. Independent of the host's locale.
#pragma once
#include <cstddef>
#include <string_view>

namespace qsopad {

// The length of the number at the start of `s`; 0 when it begins with none.
size_t numberLength(std::string_view s);

// The value of the number a text begins with, leading blanks skipped; 0 when
// it begins with no number. Too small is 0, too large is +-1e308.
double leadingValue(std::string_view text);

}  // namespace qsopad
