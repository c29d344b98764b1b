// F10: the change-settings menu.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Runs the menu once; false when the answer was not one of its choices (the
// handler then starts over), true on every way back to the log screen.
bool changeSettingsMenu(Program& p);

}  // namespace qsopad
