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

// The same tables read backwards, for the import: each gives what the export
// maps to the ADIF value it is given, so a contact read back exports again
// as it was.

// The first row filing a mode under this MODE and SUBMODE (upper case;
// SUBMODE empty where there is none): its typed form exports to the same
// pair. None when no row holds the pair.
const ModeRow* findModeOf(std::string_view mode, std::string_view submode);
// The ADIF band of a name in any case ("20M" is 20m); none for other names.
const AdifBand* findBand(std::string_view name);
// The log's band code for an ADIF band, without its blanks: "20" for 20m,
// "UHF" for the bands "UHF" covers and every band from 70 cm up; empty for
// the bands the log has no code for (60m, 4m, ...).
std::string_view logCodeOf(const AdifBand& band);

// One of the 51 abbreviations of the state list.
bool isStateAbbreviation(std::string_view text);
// One of Canada's provinces and territories, as ADIF's STATE gives them.
bool isProvinceAbbreviation(std::string_view text);

}  // namespace qsopad::adif
