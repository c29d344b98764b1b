#include "adif/adif_tables.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "settings/state_lists.h"

namespace qsopad::adif {

namespace {

// The mode field holds three characters, so longer names arrive cut short.
// A cut form is mapped only where one ADIF name begins with it: "JT6" could
// be JT65 or JT6M and "FST" FST4 or FST4W, so they stay unmapped, and "DIG"
// says too little to be DIGITALVOICE.
constexpr ModeRow kModes[] = {
    // ADIF modes that fit the field whole.
    {"AM", "AM", ""},
    {"ATV", "ATV", ""},
    {"CLO", "CLO", ""},
    {"CW", "CW", ""},
    {"FAX", "FAX", ""},
    {"FM", "FM", ""},
    {"FSK", "FSK", ""},
    {"FT8", "FT8", ""},
    {"JT4", "JT4", ""},
    {"JT9", "JT9", ""},
    {"PAC", "PAC", ""},
    {"PAX", "PAX", ""},
    {"PKT", "PKT", ""},
    {"PSK", "PSK", ""},
    {"Q15", "Q15", ""},
    {"ROS", "ROS", ""},
    {"SSB", "SSB", ""},
    {"T10", "T10", ""},
    {"TOR", "TOR", ""},
    {"V4", "V4", ""},
    {"VOI", "VOI", ""},
    // Submodes that fit whole, filed under their mode.
    {"USB", "SSB", "USB"},
    {"LSB", "SSB", "LSB"},
    {"PCW", "CW", "PCW"},
    {"FT4", "MFSK", "FT4"},
    {"JS8", "MFSK", "JS8"},
    {"Q65", "MFSK", "Q65"},
    {"DMR", "DIGITALVOICE", "DMR"},
    {"M17", "DIGITALVOICE", "M17"},
    // Cut forms of modes.
    {"ARD", "ARDOP", ""},
    {"CHI", "CHIP", ""},
    {"CON", "CONTESTI", ""},
    {"DOM", "DOMINO", ""},
    {"DYN", "DYNAMIC", ""},
    {"HEL", "HELL", ""},
    {"ISC", "ISCAT", ""},
    {"MFS", "MFSK", ""},
    {"MSK", "MSK144", ""},
    {"MT6", "MT63", ""},
    {"MTO", "MTONE", ""},
    {"OLI", "OLIVIA", ""},
    {"OPE", "OPERA", ""},
    {"QRA", "QRA64", ""},
    {"RTT", "RTTY", ""},
    {"SST", "SSTV", ""},
    {"THO", "THOR", ""},
    {"THR", "THRB", ""},
    {"WIN", "WINMOR", ""},
    {"WSP", "WSPR", ""},
    // Cut forms of submodes.
    {"AMT", "TOR", ""},  // AMTOR: ADIF files AMTOR under TOR
    {"ASC", "RTTY", "ASCI"},
    {"C4F", "DIGITALVOICE", "C4FM"},
    {"DST", "DIGITALVOICE", "DSTAR"},
    {"FRE", "DIGITALVOICE", "FREEDV"},
    {"GTO", "TOR", "GTOR"},
    {"NAV", "TOR", "NAVTEX"},
    {"SIT", "TOR", "SITORB"},
};

constexpr AdifBand kBands[] = {
    {"2190m", 0.1357, 0.1378}, {"630m", 0.472, 0.479},    {"560m", 0.501, 0.504},
    {"160m", 1.8, 2.0},        {"80m", 3.5, 4.0},         {"60m", 5.06, 5.45},
    {"40m", 7.0, 7.3},         {"30m", 10.1, 10.15},      {"20m", 14.0, 14.35},
    {"17m", 18.068, 18.168},   {"15m", 21.0, 21.45},      {"12m", 24.89, 24.99},
    {"10m", 28.0, 29.7},       {"8m", 40.0, 45.0},        {"6m", 50.0, 54.0},
    {"5m", 54.000001, 69.9},   {"4m", 70.0, 71.0},        {"2m", 144.0, 148.0},
    {"1.25m", 222.0, 225.0},   {"70cm", 420.0, 450.0},    {"33cm", 902.0, 928.0},
    {"23cm", 1240.0, 1300.0},  {"13cm", 2300.0, 2450.0},  {"9cm", 3300.0, 3500.0},
    {"6cm", 5650.0, 5925.0},   {"3cm", 10000.0, 10500.0}, {"1.25cm", 24000.0, 24250.0},
    {"6mm", 47000.0, 47200.0}, {"4mm", 75500.0, 81000.0}, {"2.5mm", 119980.0, 123000.0},
    {"2mm", 134000.0, 149000.0}, {"1mm", 241000.0, 250000.0}, {"submm", 300000.0, 7500000.0},
};

struct CodeRow {
  std::string_view code;  // the band code without its blanks
  std::string_view band;
};
constexpr CodeRow kCodes[] = {{"160", "160m"}, {"80", "80m"}, {"40", "40m"}, {"30", "30m"},
                              {"20", "20m"},   {"17", "17m"}, {"15", "15m"}, {"12", "12m"},
                              {"10", "10m"},   {"6", "6m"},   {"2", "2m"}};

constexpr std::string_view kUhfBands[] = {"1.25m", "70cm", "33cm", "23cm"};

const AdifBand* bandNamed(std::string_view name) {
  for (const AdifBand& b : kBands)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace

const ModeRow* findMode(std::string_view typed) {
  for (const ModeRow& row : kModes)
    if (row.typed == typed) return &row;
  return nullptr;
}

const AdifBand* bandOfFrequency(double mhz) {
  for (const AdifBand& b : kBands)
    if (mhz >= b.lowMhz && mhz <= b.highMhz) return &b;
  return nullptr;
}

const AdifBand* bandOfCode(std::string_view code) {
  for (const CodeRow& row : kCodes)
    if (row.code == code) return bandNamed(row.band);
  return nullptr;
}

bool isUhfBand(const AdifBand& band) {
  return std::find(std::begin(kUhfBands), std::end(kUhfBands), band.name) != std::end(kUhfBands);
}

const ModeRow* findModeOf(std::string_view mode, std::string_view submode) {
  for (const ModeRow& row : kModes)
    if (row.mode == mode && row.submode == submode) return &row;
  return nullptr;
}

const AdifBand* findBand(std::string_view name) {
  for (const AdifBand& b : kBands)
    if (sameName(name, b.name)) return &b;
  return nullptr;
}

std::string_view logCodeOf(const AdifBand& band) {
  for (const CodeRow& row : kCodes)
    if (row.band == band.name) return row.code;
  const AdifBand* seventyCm = bandNamed("70cm");
  if (isUhfBand(band) || band.lowMhz >= seventyCm->lowMhz) return "UHF";
  return {};
}

bool isStateAbbreviation(std::string_view text) { return qsopad::isStateAbbreviation(text); }

bool isProvinceAbbreviation(std::string_view text) {
  static constexpr std::string_view kProvinces[] = {"AB", "BC", "MB", "NB", "NL", "NS", "NT",
                                                    "NU", "ON", "PE", "QC", "SK", "YT"};
  return std::find(std::begin(kProvinces), std::end(kProvinces), text) != std::end(kProvinces);
}

}  // namespace qsopad::adif
