// The handlers of F1-F10 and the timer, installed by the start-up.
#pragma once
#include "frame/program.h"

namespace qsopad {

void installTraps(Program& p);

}  // namespace qsopad
