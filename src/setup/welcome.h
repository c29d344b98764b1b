// The welcome screen shown at every start, with its offer of the setup.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Called with ScrDat.dat and DataSet.dat open; returns with both closed, the
// profile in the StationRecord buffer and the last set-up in the
// OperatingRecord buffer, `CurrentOperatingRecord` its number.
void welcomeScreen(Program& p);

// What the welcome screen does after its question: loads the profile and the
// current set-up and closes both files. `answer` is the first character of
// the answer, upper-cased ("" for ENTER).
void loadProfileAndSetup(Program& p, const std::string& answer);

}  // namespace qsopad
