// F7: the operator information menu (its choices are placeholders).
#pragma once
#include "frame/program.h"

namespace qsopad {

// False when the answer was not one of the menu's choices.
bool operatorInformation(Program& p);

}  // namespace qsopad
