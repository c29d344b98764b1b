// A line of the call check or the worked-all-states screen, centred on its
// row. A text too long for the row keeps its end, where a file error says
// why.
#pragma once
#include <string>
#include <string_view>

#include "frame/program.h"

namespace qsopad {

inline void centred(Program& p, int row, std::string_view text) {
  constexpr size_t kMax = 79;  // a row filled to column 80 would break
  const std::string shown =
      text.size() <= kMax ? std::string(text) : "..." + std::string(text.substr(text.size() - (kMax - 3)));
  p.at(row, static_cast<int>((80 - shown.size()) / 2 + 1), shown);
}

}  // namespace qsopad
