// Placeholder until the search screens are built: only the timer is disarmed.
#include "sort/search_menus.h"

namespace qsopad {

void searchMenus(Program& p) { p.con.traps().timerOff(); }

}  // namespace qsopad
