// The control sequences of the terminal in use, from its terminfo
// description (which curses has loaded).
#pragma once
#include <memory>

#include "frame/console/devices/terminal_output.h"

namespace qsopad {

std::unique_ptr<TerminalCodes> terminfoCodes();

}  // namespace qsopad
