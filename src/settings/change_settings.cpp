#include "settings/change_settings.h"

#include "frame/colour_question.h"
#include "frame/drive_question.h"
#include "setup/time_change.h"
#include "setup/wizard.h"

namespace qsopad {

namespace {

void stateListChoice(Program& p) {
  for (;;) {
    p.menuPanel("-- STATES ABREVIATIONS DISPLAY --", 22);
    p.at(23, 16, "(1) FULL DISPLAY.  (2) ABREVIATIONS ONLY. (3) EXIT.");
    p.con.locate(25, 30);
    const std::string answer = p.con.lineInput("ENTER CHOICE. ");
    if (answer == "1")
      p.StateListMode = 1;
    else if (answer == "2")
      p.StateListMode = 0;
    else if (answer != "3")
      continue;
    return;
  }
}

// The colour question again, then the whole setup; DataSet.dat is written
// after each and left open for the common exit to close.
void resetDefaults(Program& p) {
  p.openDataSet();
  for (;;) {
    p.con.window(1, 25);
    p.con.cls();
    const std::string answer = askColourMonitor(p);
    p.ColorSwitch = answer;
    if (answer == "Y" || answer == "N") {
      storeColourAnswer(p, answer);
      break;
    }
  }
  // From now on no screen sets a colour: without this the last one set (the
  // menu's black on cyan) would colour everything until the next start.
  if (!p.colorOn()) p.con.color(7, 0);
  setupWizard(p);
  p.store(p.dataSet, 1, p.station);
}

}  // namespace

bool changeSettingsMenu(Program& p) {
  auto& traps = p.con.traps();
  traps.keysOff();
  traps.timerOff();
  p.menuPanel("--- CHANGE SETTINGS ---", 25);
  p.at(22, 7, "(1) NEW TIME OR (ENTER NON-CURRENT QSO).");
  p.at(22, 49, "(2) STATE ABREV. DISP.");
  p.at(23, 10, "(3) RESET DRIVE INFORMATION.");
  p.at(23, 39, "(4) RESET DEFAULTS.");
  p.at(23, 59, "(5) EXIT.");
  p.con.locate(25, 30);
  const std::string answer = p.con.lineInput("ENTER CHOICE. ");
  if (answer == "1")
    timeChange(p);
  else if (answer == "2")
    stateListChoice(p);
  else if (answer == "3")
    resetDrive(p);
  else if (answer == "4")
    resetDefaults(p);
  else if (answer != "5")
    return false;
  return true;
}

}  // namespace qsopad
