// The start of QSOPAD: the data directory, the station and operating files,
// the colour question, the traps, the welcome screen, then the log screen.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Runs the whole program; returns when the operator leaves it.
void runProgram(Program& p);

}  // namespace qsopad
