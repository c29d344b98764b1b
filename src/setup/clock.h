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
// the month and the year.
UtcTexts utcTexts(const std::string& date, const std::string& time, int offsetHours);

// The timer's handler: holds the keys, refreshes the clock line, keys on.
void clockTick(Program& p);

}  // namespace qsopad
