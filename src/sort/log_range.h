// The dialog that asks for a range of log numbers, used by the search's
// list menu and by the printing.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Asks the start on `startRow` and the end on `endRow` (column 25) until
// 1 <= RangeStart <= RangeEnd <= LastLogNumber, and returns true. An empty
// log has no start to give: whatever is answered there, the dialog returns
// false at once, and the caller goes back to its menu with nothing listed.
bool logRangePrompt(Program& p, int startRow, int endRow);

}  // namespace qsopad
