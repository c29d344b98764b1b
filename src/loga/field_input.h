// What the logbook's field steps share: a fixed-width text field reached
// through a table row, and the line typed into it.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "frame/program.h"

namespace qsopad {

// A table row names its field through one of these.
template <class Record>
using FieldOf = std::span<char> (*)(Record&);
#define QSOPAD_FIELD(Record, name) [](Record& r) { return std::span<char>(r.name); }

inline std::string fieldText(std::span<const char> field) { return std::string(field.data(), field.size()); }

// Cut to the field's width or padded with blanks.
inline void storeText(std::span<char> field, std::string_view value) {
  for (size_t i = 0; i < field.size(); ++i) field[i] = i < value.size() ? value[i] : ' ';
}

// One line read at (row, col), typed in blinking red on light grey, in
// upper case. The line may be longer than any field.
std::string typedLine(Program& p, int row, int col);

// An empty line keeps the field; anything else, a blank included, replaces it.
inline void keepOrStore(std::span<char> field, const std::string& line) {
  if (!line.empty()) storeText(field, line);
}

}  // namespace qsopad
