// The entry of a new contact: stamped, taken field by field over the
// previous contact, and stored as the next record of Loga.dat.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Down arrow, and a non-current contact; called with the traps off.
void enterContact(Program& p);

}  // namespace qsopad
