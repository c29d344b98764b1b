// The colour-monitor question of the start-up and of the reset of the defaults.
#pragma once
#include <string>

#include "frame/program.h"

namespace qsopad {

// Asks at row 12, column 20; the first character of the answer, upper-cased.
std::string askColourMonitor(Program& p);
// Keeps a "Y" or "N" answer as the colour switch and in `ColorDisplay`, and
// writes the profile as record 1 of DataSet.dat.
void storeColourAnswer(Program& p, const std::string& answer);

}  // namespace qsopad
