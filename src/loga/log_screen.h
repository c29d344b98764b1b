// The log screen: shows the last contact and waits for keys until ESC.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Returns when the operator leaves the program (ESC), files closed.
void logScreen(Program& p);

}  // namespace qsopad
