// The time-zone entry: sets `UtcOffsetHours`, the hours added to the local
// clock hour to give the UTC hour.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Rows 8-25: the six choices, "OTHER" asking for the hours. Sets
// `UtcOffsetHours` in the StationRecord buffer; writes no file.
void timeZoneEntry(Program& p);

}  // namespace qsopad
