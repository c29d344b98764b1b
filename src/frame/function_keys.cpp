// The function-key table: which handler each trap runs and the frame every
// side screen runs in.
#include "frame/function_keys.h"

#include "cntrycal/callsign_info.h"
#include "cntrycal/placeholders.h"
#include "cntrycal/worked_all_states.h"
#include "frame/painters.h"
#include "print/printer_routines.h"
#include "settings/change_settings.h"
#include "settings/operator_info.h"
#include "setup/clock.h"
#include "sort/search_menus.h"

namespace qsopad {

namespace {

struct Toggle {
  std::string Program::*value;
  int col;
  const char* label;
};
constexpr Toggle kToggles[4] = {
    {&Program::CheckSwitch, 3, "CHECK > "},
    {&Program::WasSwitch, 17, "WAS > "},
    {&Program::TenTenSwitch, 52, "10-10 > "},
    {&Program::CountySwitch, 66, "COUNTY > "},
};

void toggleSwitch(Program& p, const Toggle& t) {
  auto& traps = p.con.traps();
  traps.keysOff();
  traps.timerOff();
  p.con.window(9, 20);
  std::string& v = p.*t.value;
  v = switchOn(v) ? kSwitchOff : kSwitchOn;
  p.colors(11, 6);
  p.con.locate(19, t.col);
  p.con.printLine(t.label + v);
  traps.keysOn();
}

// F5, F6, F8 and F9: the side screen, then the whole log screen again.
void sideScreen(Program& p, void (*screen)(Program&), bool endsSearch, bool disarm = true) {
  auto& traps = p.con.traps();
  traps.keysOff();
  if (disarm) traps.timerOff();
  screen(p);
  logScreenNow(p);
  if (endsSearch) p.SearchChoice.clear();
  traps.keysOn();
}

// F7 and F10: the side screen in the bottom panel, asked again until it is done.
void bottomPanel(Program& p, Program::PanelRows rows) {
  auto& traps = p.con.traps();
  traps.keysOff();
  traps.timerOff();
  p.bottomPanel(rows);
}

void operatorInfoKey(Program& p) {
  do bottomPanel(p, Program::PanelRows::onColour);
  while (!operatorInformation(p));
  logScreenNow(p);
  p.con.traps().keysOn();
}

void changeSettingsKey(Program& p) {
  do bottomPanel(p, Program::PanelRows::never);
  while (!changeSettingsMenu(p));
  // The reset of the defaults leaves DataSet.dat open.
  p.dataSet.close();
  logScreenNow(p);
  p.con.traps().keysOn();
}

}  // namespace

void installTraps(Program& p) {
  auto& traps = p.con.traps();
  for (int i = 0; i < 4; ++i) traps.install(i, [&p, i] { toggleSwitch(p, kToggles[i]); });
  traps.install(4, [&p] { sideScreen(p, p.options.was ? workedAllStates : wasCountyDisplay, true); });
  traps.install(5, [&p] { sideScreen(p, searchMenus, true, false); });
  traps.install(6, [&p] { operatorInfoKey(p); });
  traps.install(7, [&p] { sideScreen(p, p.options.prefix ? countryInformation : callsignInformation, false); });
  traps.install(8, [&p] { sideScreen(p, printerRoutines, false); });
  traps.install(9, [&p] { changeSettingsKey(p); });
  traps.install(Traps::kTimer, [&p] { clockTick(p); });
}

}  // namespace qsopad
