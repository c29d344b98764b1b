#include "sort/entry_set_up.h"

namespace qsopad {

void readEntrySetUp(Program& p) {
  if (p.readSetUpOf(p.log)) return;
  // Shown and printed blank.
  OperatingRecord& o = p.operating;
  setText(o.Operator, "");
  setText(o.Transceiver, "");
  setText(o.Frequency, "");
  setText(o.Power, "");
  setText(o.Antenna, "");
  setText(o.AntennaHeight, "");
  setText(o.Band, "");
}

}  // namespace qsopad
