// F7: the operator information menu. Its choices are placeholders unless
// QSOPAD_REFERENCE=1 turns on the reference screens.
#pragma once
#include "frame/program.h"

namespace qsopad {

// False when the menu is to be shown again: the answer was not one of its
// choices, or a reference screen was shown.
bool operatorInformation(Program& p);

}  // namespace qsopad
