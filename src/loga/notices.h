// The notices of the logbook in the bottom window: the three switch notices
// of features this version does not have, and the refusals.
#pragma once
#include <string_view>

#include "frame/program.h"

namespace qsopad {

// After the call sign, with `CheckSwitch` on; the bottom window keeps it.
void callCheckNotice(Program& p);
// After a contact is stored, with `WasSwitch` / `CountySwitch` on; each
// ends with the whole log screen repainted. With worked all states on (the
// setting), the WAS notice says what the contact did for the award.
void wasNotice(Program& p);
void countyNotice(Program& p);

// A notice of the program's own at row 23, column 20, in the bottom window
// black on cyan, and "ENTER TO CONTINUE. ". The bottom window keeps it.
void bottomNotice(Program& p, std::string_view text);


}  // namespace qsopad
