// The logbook's tunes, played only with sound effects on.
#pragma once
#include "frame/program.h"

namespace qsopad {

enum class Tune { Entered, Error, Edited, Deleted };

void playTune(Program& p, Tune tune);

}  // namespace qsopad
