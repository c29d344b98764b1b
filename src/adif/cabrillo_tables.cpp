#include "adif/cabrillo_tables.h"

#include <array>

namespace qsopad::adif {

namespace {

using Values = std::string_view;

constexpr Values kAssisted[] = {"ASSISTED", "NON-ASSISTED"};
constexpr Values kBand[] = {"ALL", "160M", "80M", "40M",  "20M",  "15M",  "10M",   "6M",         "4M",
                            "2M",  "222",  "432", "902",  "1.2G", "2.3G", "3.4G",  "5.7G",       "10G",
                            "24G", "47G",  "75G", "122G", "134G", "241G", "LIGHT", "VHF-3-BAND", "VHF-FM-ONLY"};
constexpr Values kMode[] = {"CW", "DIGI", "FM", "RTTY", "SSB", "MIXED"};
constexpr Values kOperator[] = {"SINGLE-OP", "MULTI-OP", "CHECKLOG"};
constexpr Values kPower[] = {"HIGH", "LOW", "QRP"};
constexpr Values kStation[] = {"DISTRIBUTED",     "FIXED",      "MOBILE", "PORTABLE", "ROVER",   "ROVER-LIMITED",
                               "ROVER-UNLIMITED", "EXPEDITION", "HQ",     "SCHOOL",   "EXPLORER"};
constexpr Values kTime[] = {"6-HOURS", "8-HOURS", "12-HOURS", "24-HOURS"};
constexpr Values kTransmitter[] = {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
constexpr Values kOverlay[] = {"CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "YL"};

constexpr CategoryTag kCategoryTags[] = {
    {"--category-assisted", "CATEGORY-ASSISTED", kAssisted},
    {"--category-band", "CATEGORY-BAND", kBand},
    {"--category-mode", "CATEGORY-MODE", kMode},
    {"--category-operator", "CATEGORY-OPERATOR", kOperator},
    {"--category-power", "CATEGORY-POWER", kPower},
    {"--category-station", "CATEGORY-STATION", kStation},
    {"--category-time", "CATEGORY-TIME", kTime},
    {"--category-transmitter", "CATEGORY-TRANSMITTER", kTransmitter},
    {"--category-overlay", "CATEGORY-OVERLAY", kOverlay},
};

// ADIF's mode names, as the ADIF export files the log's modes, grouped by
// the QSO line's five: voice is phone, digital voice included, and every
// other mode that is neither Morse, FM nor RTTY is data.
struct ModeGroup {
  std::string_view from;  // an ADIF mode, or a text of the mode field
  std::string_view cabrillo;
};
constexpr ModeGroup kModeGroups[] = {
    {"CW", "CW"}, {"SSB", "PH"}, {"AM", "PH"}, {"VOI", "PH"}, {"DIGITALVOICE", "PH"}, {"FM", "FM"}, {"RTTY", "RY"},
};

// Texts of the mode field that ADIF cannot name, but that say enough for
// the QSO line: the line's own codes, and cut forms that could be one of
// several data modes.
constexpr ModeGroup kTypedModes[] = {
    {"PH", "PH"}, {"RY", "RY"}, {"DG", "DG"}, {"DIG", "DG"}, {"DAT", "DG"}, {"JT6", "DG"}, {"FST", "DG"},
};

struct BandRow {
  std::string_view adif;
  CabrilloBand names;
};
constexpr BandRow kBands[] = {
    {"160m", {"160M", ""}},      {"80m", {"80M", ""}},       {"40m", {"40M", ""}},      {"20m", {"20M", ""}},
    {"15m", {"15M", ""}},        {"10m", {"10M", ""}},       {"6m", {"6M", "50"}},      {"4m", {"4M", "70"}},
    {"2m", {"2M", "144"}},       {"1.25m", {"222", "222"}},  {"70cm", {"432", "432"}},  {"33cm", {"902", "902"}},
    {"23cm", {"1.2G", "1.2G"}},  {"13cm", {"2.3G", "2.3G"}}, {"9cm", {"3.4G", "3.4G"}}, {"6cm", {"5.7G", "5.7G"}},
    {"3cm", {"10G", "10G"}},     {"1.25cm", {"24G", "24G"}}, {"6mm", {"47G", "47G"}},   {"4mm", {"75G", "75G"}},
    {"2.5mm", {"122G", "122G"}}, {"2mm", {"134G", "134G"}},  {"1mm", {"241G", "241G"}},
};

}  // namespace

std::span<const CategoryTag> categoryTags() { return kCategoryTags; }

std::string_view cabrilloMode(std::string_view typed) {
  for (const ModeGroup& g : kTypedModes)
    if (g.from == typed) return g.cabrillo;
  const ModeRow* row = findMode(typed);
  if (!row) return {};
  for (const ModeGroup& g : kModeGroups)
    if (g.from == row->mode) return g.cabrillo;
  return "DG";
}

CabrilloBand cabrilloBand(const AdifBand& band) {
  for (const BandRow& row : kBands)
    if (row.adif == band.name) return row.names;
  return {};
}

}  // namespace qsopad::adif
