// The civil (proleptic Gregorian) calendar: days counted from 1970-01-01 and
// back, and which dates exist.
#pragma once
#include <cstdint>

namespace qsopad {

// Days since 1970-01-01 of a civil date (negative before it), and back.
int64_t daysFromCivil(int64_t year, int month, int day);
void civilFromDays(int64_t days, int& year, int& month, int& day);

// Whether `year` has a February 29: every fourth year, but of the century
// years only every fourth.
bool leapYear(int year);

// The days of month `month` (1-12) of `year`. A month outside 1-12 never
// indexes past the table: it reads it round the year (0 is December, 13
// January), and is never a leap February.
int daysInMonth(int month, int year);

// Whether month `month` (1-12) of `year` has a day `day`.
bool validDate(int year, int month, int day);

}  // namespace qsopad
