#include "adif/adif_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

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

// The rows of a table by a hash of what they are looked up by, the first
// row of each key only: a lookup is a hash and a compare or two, not a
// walk of the table. `hash` and `same` take a key; `keyOf` gives a row's.
template <class Row, size_t N, class Key, class Hash, class Same>
class Index {
 public:
  template <class KeyOf>
  Index(const Row (&rows)[N], KeyOf keyOf, Hash hash, Same same) : rows_(rows), hash_(hash), same_(same) {
    for (size_t i = 0; i < N; ++i) {
      const Key key = keyOf(rows[i]);
      if (!find(key)) slots_[freeSlot(hash(key))] = static_cast<uint16_t>(i + 1);
    }
  }
  const Row* find(const Key& key) const {
    for (size_t at = hash_(key) & kMask;; at = (at + 1) & kMask) {
      const uint16_t row = slots_[at];
      if (row == 0) return nullptr;
      if (same_(rows_[row - 1], key)) return &rows_[row - 1];
    }
  }

 private:
  static constexpr size_t kSlots = 512, kMask = kSlots - 1;
  static_assert(N < kSlots / 2, "a table of more rows wants more slots");
  size_t freeSlot(size_t h) const {
    size_t at = h & kMask;
    while (slots_[at] != 0) at = (at + 1) & kMask;
    return at;
  }
  const Row (&rows_)[N];
  Hash hash_;
  Same same_;
  std::array<uint16_t, kSlots> slots_{};
};

// FNV-1a over bytes as `each` gives them.
template <class Bytes>
size_t fnv(Bytes each) {
  uint64_t h = 0xCBF29CE484222325u;
  each([&](char c) { h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u; });
  return static_cast<size_t>(h ^ (h >> 29));
}

using ModeKey = std::pair<std::string_view, std::string_view>;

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
  static const auto hash = [](const ModeKey& k) {
    return fnv([&](auto put) {
      for (char c : k.first) put(c);
      put('\x1f');
      for (char c : k.second) put(c);
    });
  };
  static const auto same = [](const ModeRow& row, const ModeKey& k) {
    return row.mode == k.first && row.submode == k.second;
  };
  static const Index<ModeRow, std::size(kModes), ModeKey, decltype(hash), decltype(same)> index(
      kModes, [](const ModeRow& row) { return ModeKey{row.mode, row.submode}; }, hash, same);
  return index.find({mode, submode});
}

const AdifBand* findBand(std::string_view name) {
  // In any case: the hash is of the name in capitals.
  static const auto hash = [](std::string_view k) {
    return fnv([&](auto put) {
      for (char c : k) put(upperChar(c));
    });
  };
  static const auto same = [](const AdifBand& b, std::string_view k) { return sameName(k, b.name); };
  static const Index<AdifBand, std::size(kBands), std::string_view, decltype(hash), decltype(same)> index(
      kBands, [](const AdifBand& b) { return b.name; }, hash, same);
  return index.find(name);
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
