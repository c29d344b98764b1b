// The welcome screen shown at every start, with its offer of the setup.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Called with ScrDat.dat and DataSet.dat open; returns with both closed, the
// profile in the StationRecord buffer (written as record 1 when the setup
// ran) and the last set-up in the OperatingRecord buffer,
// `CurrentOperatingRecord` its number.
void welcomeScreen(Program& p);

}  // namespace qsopad
