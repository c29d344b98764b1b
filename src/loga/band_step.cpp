#include "loga/band_step.h"

#include <cctype>
#include <charconv>
#include <string>


namespace qsopad {

namespace {

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The length of the longest decimal number at the start of `s` (0: none).
size_t numberLength(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only with its digits: "14.2E" is 14.2.
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < s.size() && digit(s[e])) {
      while (e < s.size() && digit(s[e])) ++e;
      i = e;
    }
  }
  return i;
}

}  // namespace

double frequencyValue(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::string number(text.substr(start, numberLength(text.substr(start))));
  if (number.empty()) return 0;
  // from_chars, unlike strtod, does not follow the host's locale, and takes
  // neither a "+" nor the BASIC "D" exponent.
  if (number[0] == '+') number.erase(0, 1);
  for (char& c : number)
    if (c == 'D' || c == 'd' || c == 'e') c = 'E';
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small is nothing; too large lies beyond every band.
    const size_t e = number.find('E');
    if (e != std::string::npos && number[e + 1] == '-') return 0;
    return number[0] == '-' ? -1e308 : 1e308;
  }
  return result.ec == std::errc() ? value : 0;
}

const BandRow* bandFor(double mhz) {
  for (const BandRow& row : kBandTable)
    if (mhz > static_cast<double>(row.lower) && mhz < static_cast<double>(row.upper)) return &row;
  return nullptr;
}

const BandRow* bandRow(std::string_view code) {
  for (const BandRow& row : kBandTable)
    if (row.code == code) return &row;
  return nullptr;
}

void bandStep(Program& p) {
  LogRecord& log = p.log;
  OperatingRecord& op = p.operating;
  const StationRecord& station = p.station;

  p.openScrDat();
  ++p.CurrentOperatingRecord;

  // Between bands, or no number at all: the previous contact's band stays.
  if (const BandRow* band = bandFor(frequencyValue(getText(log.Frequency)))) setText(log.Band, band->code);

  p.colors(15, 2);
  p.at(5, 42, getText(log.Frequency) + "  ");
  p.colors(0, 2);
  p.at(5, 51, "MHz.  ");
  p.colors(0, 6);
  p.at(11, 58, getText(log.Band));
  p.colors(0, 2);
  p.at(6, 71, getText(log.Band) + " M.    ");

  op.Frequency = log.Frequency;
  op.Band = log.Band;
  const BandRow* row = bandRow(getText(log.Band));
  if (row && row->slot != 0) {
    setText(op.Antenna, station.antennaSlot(row->slot));
    setText(op.AntennaHeight, station.heightSlot(row->slot));
  }
  const bool vhf = row && (row->code == "6  " || row->code == "2  ");
  op.Transceiver = vhf ? station.VhfTransceiver : station.HfTransceiver;
  op.Power = vhf ? station.VhfPower : station.HfPower;
  // The very first set-up names the station's owner as the operator.
  if (p.CurrentOperatingRecord == 1) setText(op.Operator, getText(station.OwnerName));

  p.colors(0, 2);
  p.at(5, 16, getText(op.Transceiver) + "     ");
  p.at(5, 71, getText(op.Power) + " W.  ");
  p.at(6, 16, getText(op.Antenna) + "     ");
  p.at(6, 42, getText(op.AntennaHeight) + " FT.    ");

  p.store(p.scrDat, p.CurrentOperatingRecord, op);
  p.scrDat.close();
}

}  // namespace qsopad
