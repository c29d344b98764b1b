// The time-change panel: set the clock, or give the date and time of a
// contact made earlier (a non-current contact).
#pragma once
#include <optional>
#include <string>

#include "frame/console/device.h"
#include "frame/program.h"

namespace qsopad {

void timeChange(Program& p);

// A date typed at the time change's date prompt, as both choices read it. Typed
// as month, separator, day, separator and year (one or two digits each for
// the month and the day, two or four for the year, any single non-digit as
// a separator), it names that date; a four-digit year is then kept as its
// last two digits and nothing else changes, so "12/24/1989" fits the eight
// characters of a contact's date as "12/24/89" instead of being cut to
// "12/24/19". Blanks before or after the date are dropped then. Any other
// text names no date and is kept as typed.
struct TypedDate {
  std::string text;              // what the clock texts and the contact's `Date` take
  std::optional<WallTime> date;  // its year, month and day, when it names one
};
TypedDate readTypedDate(const std::string& typed);

// The clock setting the typed date and time stand for; none when they are no
// valid date or time. An empty date keeps the clock's date, an empty time its
// time. Two-digit years 69-99 are 19xx, 00-68 are 20xx; a four-digit year is
// the year typed.
std::optional<WallTime> typedClock(const std::string& date, const std::string& time, const WallTime& now);

}  // namespace qsopad
