/*
 * Checks the conversion between civil dates and a day number in which 1970-01-01 is 0 and earlier
 * days are negative, along with date validity and month lengths. Fixed dates pin the count to
 * known values, and a walk over 400 years then shows that no day between is skipped or repeated.
 */
#include "base/calendar.h"

#include <gtest/gtest.h>

namespace qsopad::test {

TEST(Calendar, DaysFromCivilAndBack) {
  struct Case {
    int year, month, day;
    int64_t days;
  };
  const Case cases[] = {
      {1970, 1, 1, 0},      {1969, 12, 31, -1},    {1900, 1, 1, -25567},  {2000, 2, 29, 11016},  {2000, 3, 1, 11017},
      {2024, 2, 29, 19782}, {2068, 12, 31, 36159}, {2099, 12, 31, 47481}, {1600, 1, 1, -135140},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(daysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
    int y = 0, m = 0, d = 0;
    civilFromDays(c.days, y, m, d);
    EXPECT_EQ(y, c.year) << c.days;
    EXPECT_EQ(m, c.month) << c.days;
    EXPECT_EQ(d, c.day) << c.days;
  }
}

// 1900 to 2300 spans one full 400-year Gregorian cycle, so each kind of century year is met. Every
// date must be a legal successor of the one before and convert back to its own number; ASSERT ends
// the walk at the first break, since later steps build on y, m and d.
TEST(Calendar, EveryDayOfFourCenturiesFollowsTheDayBefore) {
  int y = 0, m = 0, d = 0;
  civilFromDays(daysFromCivil(1900, 1, 1), y, m, d);
  for (int64_t n = daysFromCivil(1900, 1, 1); n < daysFromCivil(2300, 1, 1); ++n) {
    int ny, nm, nd;
    civilFromDays(n + 1, ny, nm, nd);
    const bool nextDay = ny == y && nm == m && nd == d + 1;
    const bool nextMonth = ny == y && nm == m + 1 && nd == 1;
    const bool nextYear = ny == y + 1 && nm == 1 && nd == 1 && m == 12 && d == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << y << "-" << m << "-" << d;
    ASSERT_EQ(daysFromCivil(ny, nm, nd), n + 1);
    y = ny, m = nm, d = nd;
  }
}

TEST(Calendar, ValidDates) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  const Case cases[] = {
      {2023, 2, 28, true},  {2023, 2, 29, false}, {2024, 2, 29, true},  {1900, 2, 29, false}, {2000, 2, 29, true},
      {2100, 2, 29, false}, {2023, 4, 30, true},  {2023, 4, 31, false}, {2023, 12, 31, true}, {2023, 13, 1, false},
      {2023, 0, 10, false}, {2023, 1, 0, false},  {2023, 1, -1, false}, {2023, 1, 32, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(validDate(c.year, c.month, c.day), c.valid) << c.year << "-" << c.month << "-" << c.day;
}

TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    int month, year, days;
  };
  // Months outside 1 to 12 roll into the neighbouring years: 14/2024 is February 2025 with 28
  // days, though 2024 is a leap year, and -9/2023 is March 2022 with 31.
  const Case cases[] = {
      {2, 2023, 28},  {2, 2024, 29}, {2, 1900, 28},  {2, 2000, 29},  {2, 2100, 28},  {1, 2023, 31},  {4, 2023, 30},
      {12, 2023, 31}, {0, 2023, 31}, {13, 2023, 31}, {14, 2024, 28}, {-1, 2023, 30}, {-9, 2023, 31},
  };
  for (const Case& c : cases) EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
  for (int year : {1996, 2000, 2004, 2400}) EXPECT_TRUE(leapYear(year)) << year;
  for (int year : {1900, 1999, 2023, 2100}) EXPECT_FALSE(leapYear(year)) << year;
}

}  // namespace qsopad::test
