#include "loga/notices.h"

#include <string>

#include "cntrycal/worked_all_states.h"
#include "frame/painters.h"

namespace qsopad {

namespace {

struct Notice {
  const char* text;
  bool clearBeforeFilling;  // the WAS notice clears first, the others clear once more after filling
  bool repaint;             // the log screen is drawn again afterwards
};

constexpr Notice kCallCheck{">> CALL CHECK NOT AVAILABLE THIS VERSION <<", false, false};
constexpr Notice kWas{">> WAS NOT AVAILABLE THIS VERSION <<", true, true};
constexpr Notice kCounty{">> COUNTY NOT AVAILABLE THIS VERSION <<", false, true};

void show(Program& p, const Notice& n) {
  p.con.traps().timerOff();
  p.bottomPanel();
  if (!n.clearBeforeFilling) p.con.cls();
  p.at(23, 20, n.text);
  p.enterToContinue();
  if (n.repaint) {
    p.con.window(1, 25);
    fullPainter(p);
  }
}

}  // namespace

void callCheckNotice(Program& p) { show(p, kCallCheck); }
void wasNotice(Program& p) {
  if (!p.options.was) return show(p, kWas);
  // With worked all states on, the same notice tells what the contact just
  // stored did for the award.
  std::string news;
  try {
    news = awardNews(p.loga, p.LastLogNumber - 1, p.log);
  } catch (const FileError&) {
    news = "WORKED ALL STATES CANNOT READ THE LOG";
  }
  const std::string text = ">> " + news + " <<";
  show(p, Notice{text.c_str(), kWas.clearBeforeFilling, kWas.repaint});
}
void countyNotice(Program& p) { show(p, kCounty); }

void bottomNotice(Program& p, std::string_view text) {
  const std::string t(text);
  show(p, Notice{t.c_str(), false, false});
}

}  // namespace qsopad
