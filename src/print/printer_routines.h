// F9: the printer routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/shown_text.h"

namespace qsopad {

void printerRoutines(Program& p);

}  // namespace qsopad
