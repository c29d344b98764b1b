// The full display of the search: each match on the complete log screen,
// with the station set-up it was logged with.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Runs the scan and shows it; returns at its end or when the operator quits,
// with the set-up in force back in the OperatingRecord buffer.
void fullDisplay(Program& p);

}  // namespace qsopad
