// Callsign information (F8) and the worked-all-states and county display
// (F5): not offered in this version; each shows its notice.
#pragma once
#include "frame/program.h"

namespace qsopad {

void callsignInformation(Program& p);
void wasCountyDisplay(Program& p);

}  // namespace qsopad
