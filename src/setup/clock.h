// The UTC clock: the system's local date and time turned into the texts
// that the clock line shows and new contacts are stamped with.
#pragma once
#include <string>

#include "frame/program.h"

namespace qsopad {

struct UtcTexts {
  std::string date;  // month, "-", day without a leading zero, "-", two-digit year
  std::string time;  // hour without a leading zero, ":", minutes, ":", seconds
};

// From the system date "MM-DD-YYYY" and time "HH:MM:SS", adding
// `offsetHours` to the hour. A day that moves past a month's end carries into
// the month and the year. An offset of more than 24 hours either way counts
// only its hours past whole days, so the hour is always 0-23.
UtcTexts utcTexts(const std::string& date, const std::string& time, int offsetHours);

// `ClockDate` and `ClockTime` from the system clock now, unless a contact
// made earlier holds them (`NonCurrentFlag`).
void readClock(Program& p);
// That, and the clock line shown with it, as a tick shows it; leaves the
// text window at rows 1-3.
void showClock(Program& p);
// The whole log screen again, its clock line at the time now: the clock
// stood still while a side screen, a contact or an edit had the screen.
void logScreenNow(Program& p);

// The timer's handler: holds the keys, refreshes the clock line, keys on.
void clockTick(Program& p);

}  // namespace qsopad
