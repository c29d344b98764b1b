// What a Cabrillo 3.0 contest log may say: the values each CATEGORY tag
// takes, the five modes of a QSO line, and the names of the bands.
#pragma once
#include <span>
#include <string_view>

#include "adif/adif_tables.h"

namespace qsopad::adif {

// A header tag whose value is one of a list, with the option that sets it.
struct CategoryTag {
  std::string_view option;  // "--category-power"
  std::string_view tag;     // "CATEGORY-POWER"
  std::span<const std::string_view> allowed;
};
std::span<const CategoryTag> categoryTags();

// The QSO line's mode (CW, PH, FM, RY or DG) of the log's mode field
// (trimmed, upper case); empty when the format has none for it.
std::string_view cabrilloMode(std::string_view typed);

// A band as the header's CATEGORY-BAND names it ("20M", "432") and as a QSO
// line names it instead of a frequency of 100 MHz and up ("144", "1.2G");
// either is empty where the format has no such name (the WARC bands, 60 m).
struct CabrilloBand {
  std::string_view category;
  std::string_view designator;
};
CabrilloBand cabrilloBand(const AdifBand& band);

}  // namespace qsopad::adif
