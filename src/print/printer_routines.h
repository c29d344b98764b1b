// F9: the printer routines.
#pragma once
#include "frame/program.h"

namespace qsopad {

void printerRoutines(Program& p);

}  // namespace qsopad
