// The time-change panel: set the clock, or give the date and time of a
// contact made earlier (a non-current contact).
#pragma once
#include <optional>
#include <string>

#include "frame/console/device.h"
#include "frame/program.h"

namespace qsopad {

void timeChange(Program& p);

// The clock setting the typed date (month, day, year at their places, any
// separators) and time stand for; none when they are no valid date or time.
// An empty date keeps the clock's date, an empty time its time. Two-digit
// years 69-99 are 19xx, 00-68 are 20xx.
std::optional<WallTime> typedClock(const std::string& date, const std::string& time, const WallTime& now);

}  // namespace qsopad
