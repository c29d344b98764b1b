// The band step of a new contact with split entry off: the band from the
// frequency, and the station set-up for it built from the profile and
// appended to ScrDat.dat.
#pragma once
#include <string_view>

namespace qsopad {

class Program;

struct BandRow {
  std::string_view code;  // three characters
  float lower, upper;     // MHz, strictly between
  int slot;               // of the profile's antennas and heights; 0 for none
};

// The band table, tried in order. The limits are single precision, as they
// always were, and the frequency is compared with them in double precision:
// so 1.8 lies inside 160 m (its limit is just below 1.8) and 2 outside.
inline constexpr BandRow kBandTable[] = {
    {"160", 1.8f, 2.0f, 1},     {"80 ", 3.5f, 4.0f, 2},       {"40 ", 7.0f, 7.3f, 3},
    {"30 ", 10.1f, 10.15f, 4},  {"20 ", 14.0f, 14.35f, 5},    {"17 ", 18.068f, 18.168f, 6},
    {"15 ", 21.0f, 21.45f, 7},  {"12 ", 24.89f, 24.99f, 8},   {"10 ", 28.0f, 29.7f, 9},
    {"6  ", 50.0f, 54.0f, 10},  {"2  ", 144.0f, 148.0f, 11},  {"UHF", 220.0f, 1300.0f, 0},
};

// The number a frequency text begins with: leading blanks skipped, then the
// longest decimal number (sign, digits with at most one point, exponent with
// E or D); 0 when the text does not begin with one.
double frequencyValue(std::string_view text);

// The row whose band holds `mhz`, or none.
const BandRow* bandFor(double mhz);

// The row of a band code, or none.
const BandRow* bandRow(std::string_view code);

// Runs at step 8 of a new contact, with room left in ScrDat.dat.
void bandStep(Program& p);

}  // namespace qsopad
