// What the log's modes, band codes and states are called in ADIF 3.1.7.
#pragma once
#include <string_view>

namespace qsopad::adif {

inline constexpr std::string_view kAdifVersion = "3.1.7";
inline constexpr std::string_view kProgramId = "QSOPAD";

// A mode as the three-character field holds it, and what ADIF files it under.
struct ModeRow {
  std::string_view typed;
  std::string_view mode;
  std::string_view submode;  // empty where the mode needs none
};
// The row of a mode text (trimmed, upper case); none when ADIF has no
// unambiguous name for it.
const ModeRow* findMode(std::string_view typed);

// An ADIF band with its limits in MHz, both inside the band.
struct AdifBand {
  std::string_view name;
  double lowMhz, highMhz;
};
// The ADIF band that holds a frequency; none between the bands.
const AdifBand* bandOfFrequency(double mhz);
// The ADIF band of one of the log's band codes ("20", "6", ...; trimmed);
// none for "UHF", which covers several ADIF bands, and for anything else.
const AdifBand* bandOfCode(std::string_view code);
// One of the ADIF bands that the log's "UHF" covers (220 to 1300 MHz).
bool isUhfBand(const AdifBand& band);

// One of the 51 abbreviations of the state list.
bool isStateAbbreviation(std::string_view text);

}  // namespace qsopad::adif
