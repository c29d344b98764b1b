#include "sort/entry_set_up.h"

namespace qsopad {

namespace {

// An entry without a set-up on file shows and prints it blank.
void blankSetUp(OperatingRecord& o) {
  o = OperatingRecord{};
  setText(o.Operator, "");
  setText(o.Transceiver, "");
  setText(o.Frequency, "");
  setText(o.Power, "");
  setText(o.Antenna, "");
  setText(o.AntennaHeight, "");
  setText(o.Band, "");
}

}  // namespace

void readEntrySetUp(Program& p) {
  if (!p.readSetUpOf(p.log)) blankSetUp(p.operating);
}

EntrySetUps::EntrySetUps(Program& p) : p_(p), reader_(p.scrDat), count_(p.scrDat.count()) {}

void EntrySetUps::read() {
  const int number = p_.log.OperatingRecordNumber.get();
  if (number >= 1 && number <= count_) reader_.read(number, p_.operating);
  else blankSetUp(p_.operating);
}

}  // namespace qsopad
