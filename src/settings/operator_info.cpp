#include "settings/operator_info.h"

#include "frame/painters.h"
#include "settings/reference_screens.h"

namespace qsopad {

bool operatorInformation(Program& p) {
  auto& traps = p.con.traps();
  traps.keysOff();
  traps.timerOff();
  p.menuPanel("--- OPERATOR INFORMATION ---", 25);
  p.at(23, 4, "(1) RST SYSTEM (2) Q - SIGNALS (3) PHONETICS (4) FREQUENCY INFO. (5) EXIT.");
  p.con.locate(25, 30);
  const std::string answer = p.con.lineInput("ENTER CHOICE ");
  if (answer == "1" || answer == "2" || answer == "3" || answer == "4") {
    if (p.options.reference) {
      // The screen covered the log screen from row 8: it comes back under
      // the menu, which is shown again.
      showReference(p, referenceScreen(answer[0] - '0'));
      fullPainter(p);
      return false;
    }
    p.con.cls();
    p.optionNotAvailable();
  } else if (answer != "5") {
    return false;
  }
  fullPainter(p);
  legendPainter(p);
  return true;
}

}  // namespace qsopad
