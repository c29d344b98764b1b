// F6: the search menus, with the scan and its two displays.
#pragma once
#include "frame/program.h"

namespace qsopad {

void searchMenus(Program& p);

}  // namespace qsopad
