/*
 * Opens a titled menu panel for each of two side screens and leaves the rest to
 * optionNotAvailable.
 */
#include "cntrycal/placeholders.h"

namespace qsopad {

void callsignInformation(Program& p) {
  p.con.traps().timerOff();
  p.menuPanel("--- CALLSIGN INFORMATION ---", 25);
  p.optionNotAvailable();
}

void wasCountyDisplay(Program& p) {
  p.menuPanel("DISPLAY WAS/COUNTY", 30);
  p.optionNotAvailable();
  p.con.window(1, 25);
}

}  // namespace qsopad
