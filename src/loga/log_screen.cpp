#include "loga/log_screen.h"

#include "frame/console/keys.h"
#include "frame/painters.h"
#include "loga/logbook_actions.h"
#include "loga/tunes.h"

namespace qsopad {

namespace {

void start(Program& p) {
  p.con.traps().timerOff();
  // After a new drive setting too: the log moves with its set-ups, so the
  // numbers, the contact shown and the set-up each names all belong to the
  // directory now set. A new log shows no contact, as at a first start.
  p.openLoga();
  p.LogCount = p.loga.count();
  p.LastLogNumber = p.LogCount;
  p.log = LogRecord{};
  if (p.LogCount != 0) p.loga.read(p.LastLogNumber, p.log);
  p.con.window(1, 25);
  const StationRecord& s = p.station;
  const std::string defaults[4] = {getText(s.CheckDefault), getText(s.WasDefault), getText(s.TenTenDefault),
                                   getText(s.CountyDefault)};
  contactPanelPainter(p, defaults, p.LastLogNumber);
  p.CheckSwitch = defaults[0];
  p.WasSwitch = defaults[1];
  p.TenTenSwitch = defaults[2];
  p.CountySwitch = defaults[3];
}

// The toggles change the buffer only; the file keeps the stored defaults.
void toggleSound(Program& p) {
  char& v = p.station.SoundEffects[0];
  v = v == 'Y' ? 'N' : 'Y';
  p.con.window(3, 8);
  yesNoState(p, kSoundColumn, kSoundLabel, v);
}

void toggleSplit(Program& p) {
  char& v = p.station.SplitEntry[0];
  v = v == 'N' ? 'Y' : 'N';
  p.con.window(3, 8);
  yesNoState(p, kSplitColumn, kSplitLabel, v);
}

// Up arrow, and a non-current contact asked for in the time-change menu.
void stationInfoAction(Program& p) {
  stationInfoEditor(p);
  if (p.nonCurrentContactPending()) enterContact(p);
}

void leave(Program& p) {
  p.closeAll();
  p.con.window(1, 25);
  p.colors(7, 0);
  p.con.cls();
}

}  // namespace

void logScreen(Program& p) {
  auto& traps = p.con.traps();
  start(p);
  traps.keysOn();
  for (;;) {
    const std::string key = p.con.inkey();
    if (p.nonCurrentContactPending()) {
      traps.keysOff();
      stationInfoAction(p);
      continue;
    }
    traps.timerOn();
    if (key.empty()) continue;
    traps.timerOff();
    traps.keysOff();

    if (!keys::isExtended(key)) {
      if (key[0] == keys::kEsc) {
        leave(p);
        return;
      }
      if (key[0] == keys::kCtrlS) toggleSound(p);
      continue;
    }
    switch (keys::scanCode(key)) {
      case keys::kScanAltS: toggleSplit(p); break;
      case keys::kScanDown: enterContact(p); break;
      case keys::kScanPgDn: editMenu(p); break;
      case keys::kScanUp: stationInfoAction(p); break;
      default: playTune(p, Tune::Error); break;
    }
  }
}

}  // namespace qsopad
