/*
 * Finds a table row by field name, in any case, under its ADIF name or its APP_QSOPAD_ twin. The
 * index is built from kFieldRows at the first fieldNamed call and only read afterwards. The build
 * stops if a row is out of the enum's order, because rowOf uses the enum value as an index.
 */
#include "adif/field_table.h"

#include <string>

namespace qsopad::adif {

namespace {

constexpr bool inOrder() {
  for (size_t i = 0; i < kFieldCount; ++i)
    if (static_cast<size_t>(kFieldRows[i].field) != i) return false;
  return true;
}

// Every name the import knows, upper case, with its row: a perfect hash
// over them, its seed found once, so a look-up is one hash and one compare.
class NameIndex {
 public:
  NameIndex() {
    // A Kept row goes in twice, as MODE and APP_QSOPAD_MODE; None gives the plain name alone, Only
    // the prefixed one. Names must differ: two equal ones clash under every seed, and the search
    // below would not end.
    for (const FieldRow& row : kFieldRows) {
      if (row.twin != Twin::Only) add(std::string(row.name), {row.field, false});
      if (row.twin != Twin::None) add(std::string(kAppPrefix) + std::string(row.name), {row.field, true});
    }
    for (seed_ = 1;; ++seed_) {
      slots_.fill(-1);
      bool clash = false;
      for (size_t i = 0; i < count_ && !clash; ++i) {
        int& s = slots_[slot(entries_[i].name)];
        if (s >= 0)
          clash = true;
        else
          s = static_cast<int>(i);
      }
      if (!clash) break;
    }
  }

  std::optional<NamedField> find(std::string_view name) const {
    // Bounds the copy into buffer. The longest name in the index, APP_QSOPAD_MY_ANTENNA_HEIGHT,
    // has 28 characters, so no known name is turned away.
    if (name.size() > kLongest) return std::nullopt;
    char buffer[kLongest];
    for (size_t i = 0; i < name.size(); ++i)
      buffer[i] = name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    const std::string_view upperName(buffer, name.size());
    const int s = slots_[slot(upperName)];
    if (s < 0 || entries_[static_cast<size_t>(s)].name != upperName) return std::nullopt;
    return entries_[static_cast<size_t>(s)].named;
  }

 private:
  static constexpr size_t kLongest = 32, kSlots = 256, kMost = 2 * kFieldCount;
  struct Entry {
    std::string name;
    NamedField named;
  };
  void add(std::string name, NamedField named) { entries_[count_++] = {std::move(name), named}; }
  size_t slot(std::string_view name) const {
    uint32_t h = seed_ * 0x9E3779B9u ^ static_cast<uint32_t>(name.size());
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
    return (h ^ (h >> 15)) % kSlots;
  }

  std::array<Entry, kMost> entries_{};
  size_t count_ = 0;
  std::array<int, kSlots> slots_{};
  uint32_t seed_ = 0;
};

}  // namespace

static_assert(inOrder(), "the rows stand in the order of Field");

std::optional<NamedField> fieldNamed(std::string_view name) {
  static const NameIndex index;
  return index.find(name);
}

}  // namespace qsopad::adif
