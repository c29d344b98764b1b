#include "setup/time_zone.h"

#include <cmath>
#include <optional>

namespace qsopad {

namespace {

// A choice of the menu and the offset it stands for; "OTHER" has none, its
// hours are asked.
struct Zone {
  const char* choice;
  const char* label;
  std::optional<int> offset;
};

const Zone kZones[] = {
    {"1", "AST/EDT--- 1", 4}, {"2", "EST/CDT--- 2", 5}, {"3", "CST/MDT--- 3", 6},
    {"4", "MST/PDT--- 4", 7}, {"5", "    PST--- 5", 8}, {"6", "  OTHER--- 6", std::nullopt},
};

// The clock adds or removes a day only once, so an offset beyond a day
// would show hours outside 0-23; half-hour zones cannot be stored at all.
constexpr double kMaxOffset = 24;

// The hours for "OTHER". Not a number: the console's redo and read again; a
// fraction or more than a day: the question is drawn again.
int otherHours(Program& p) {
  for (;;) {
    p.con.cls();
    p.con.locate(10, 15);
    std::optional<double> hours;
    while (!(hours = parseInputNumber(p.con.inputText("ENTER HOURS + OR - UTC ? ", false))))
      p.con.printLine(Console::kRedoFromStart);
    if (*hours == std::trunc(*hours) && std::fabs(*hours) <= kMaxOffset) return static_cast<int>(*hours);
  }
}

// The zone whose choice is the whole answer, as typed.
const Zone* chosenZone(const std::string& answer) {
  for (const Zone& z : kZones)
    if (answer == z.choice) return &z;
  return nullptr;
}

}  // namespace

void timeZoneEntry(Program& p) {
  const Zone* zone = nullptr;
  while (!zone) {
    p.con.traps().timerOff();
    p.con.window(8, 25);
    p.con.cls();
    p.at(10, 15, "ENTER THE TIME ZONE YOU ARE IN :");
    int row = 11;
    for (const Zone& z : kZones) p.at(row++, 30, z.label);
    p.con.locate(18, 36);
    zone = chosenZone(p.con.lineInput());
  }
  p.station.UtcOffsetHours.set(zone->offset ? *zone->offset : otherHours(p));
  p.con.cls();
}

}  // namespace qsopad
