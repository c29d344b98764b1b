// The edit menu: a stored contact picked by its log number, shown with the
// set-up it was logged with, and marked deleted or walked through again.
#pragma once
#include "frame/program.h"

namespace qsopad {

// PgDn; called with the traps off, returns into the log screen's wait.
void editMenu(Program& p);

}  // namespace qsopad
