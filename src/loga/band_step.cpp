/*
 * Turns the frequency just entered into a band and a station set-up. bandStep takes the next
 * set-up number, fills the shared operating record from the log buffer and the station profile,
 * shows it, and stores it under that number. Fields it does not set carry over from the set-up
 * before.
 */
#include "loga/band_step.h"

#include <string>

#include "frame/console/number_text.h"
#include "frame/program.h"

namespace qsopad {

double frequencyValue(std::string_view text) { return leadingValue(text); }

// Both limits are excluded: 7 lies outside 40 m, but 7.3 inside, its single-precision limit being
// just above 7.3. A frequency between bands gives null.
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
  // Looked up from the band, not the frequency, so a band kept from the previous contact still
  // picks its antenna. With no row or slot 0, antenna and height stay as they were.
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
