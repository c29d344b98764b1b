#include "setup/clock.h"

#include <cstdlib>

#include "base/calendar.h"
#include "frame/painters.h"

namespace qsopad {

namespace {

int number(const std::string& s, size_t at, size_t len) {
  return at + len <= s.size() ? std::atoi(s.substr(at, len).c_str()) : 0;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr int kDayHours = 24;

}  // namespace

UtcTexts utcTexts(const std::string& date, const std::string& time, int offsetHours) {
  int month = number(date, 0, 2), day = number(date, 3, 2), year = number(date, 6, 4);
  // An offset beyond a day is no time zone (blanks in a hand-made profile
  // read as 8224): its hours past whole days still give an hour of the day.
  if (offsetHours > kDayHours || offsetHours < -kDayHours) offsetHours %= kDayHours;
  int hour = number(time, 0, 2) + offsetHours;

  // One step only, as the clock always took it.
  if (hour >= 24) {
    hour -= 24;
    if (++day > daysInMonth(month, year)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  } else if (hour < 0) {
    hour += 24;
    if (--day < 1) {
      if (--month < 1) month = 12, --year;
      day = daysInMonth(month, year);
    }
  }
  UtcTexts t;
  t.time = std::to_string(hour) + ":" + time.substr(3, 2) + ":" + time.substr(6, 2);
  t.date = twoDigits(month) + "-" + std::to_string(day) + "-" + twoDigits(((year % 100) + 100) % 100);
  return t;
}

void showClock(Program& p) {
  if (p.nonCurrentTimeShown()) return;
  p.con.window(1, 3);
  readClock(p);
  p.colors(14, 1);
  constexpr int kColumn = 12;
  p.con.locate(2, kColumn);
  // Blanks to the end of the row: the line shown before may be longer than
  // the two closing blanks can wipe (a date or time typed in the time
  // change). Filled to column 80, the line break moves down one row only.
  constexpr size_t kToRowEnd = Screen::kCols - kColumn + 1;
  std::string line = clockLineText(p);
  if (line.size() < kToRowEnd) line.resize(kToRowEnd, ' ');
  p.con.printLine(line);
}

void readClock(Program& p) {
  if (p.nonCurrentTimeShown()) return;
  const std::string date = p.con.date();
  const std::string time = p.con.time();
  const UtcTexts utc = utcTexts(date, time, p.station.UtcOffsetHours.get());
  p.ClockDate = utc.date;
  p.ClockTime = utc.time;
  p.ClockTextsFromTick = true;
}

void logScreenNow(Program& p) {
  readClock(p);
  fullPainter(p);
  legendPainter(p);
}

void clockTick(Program& p) {
  auto& traps = p.con.traps();
  traps.timerOff();
  // Keys pressed during the tick are kept and run once it is done.
  traps.keysHold();
  if (p.nonCurrentTimeShown()) return;
  showClock(p);
  traps.keysOn();
}

}  // namespace qsopad
