#include "setup/clock.h"

#include <gtest/gtest.h>

#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

struct UtcCase {
  const char *date, *time;
  int offset;
  const char *utcDate, *utcTime;
};

TEST(UtcTexts, DayMonthAndYearEnds) {
  const UtcCase cases[] = {
      {"06-15-1989", "19:30:15", 5, "06-16-89", "0:30:15"},
      {"06-05-1989", "03:07:09", 5, "06-5-89", "8:07:09"},
      {"06-15-1989", "01:00:00", -2, "06-14-89", "23:00:00"},
      {"06-05-1989", "09:05:00", 0, "06-5-89", "9:05:00"},
      {"06-05-1989", "21:05:00", 0, "06-5-89", "21:05:00"},
      {"06-15-1989", "00:00:00", 0, "06-15-89", "0:00:00"},
      // Carried into the month and the year, both ways.
      {"03-31-1989", "20:00:00", 5, "04-1-89", "1:00:00"},
      {"01-01-1990", "01:00:00", -2, "12-31-89", "23:00:00"},
      {"12-31-1999", "19:00:00", 5, "01-1-00", "0:00:00"},
      {"01-01-2000", "00:59:59", -1, "12-31-99", "23:59:59"},
      {"07-01-1989", "00:30:00", -1, "06-30-89", "23:30:00"},
      {"06-30-1989", "23:30:00", 1, "07-1-89", "0:30:00"},
      // February in leap and common years (2000 is a leap year, 1900 not).
      {"02-28-1992", "20:00:00", 5, "02-29-92", "1:00:00"},
      {"02-28-1989", "20:00:00", 5, "03-1-89", "1:00:00"},
      {"03-01-1992", "01:00:00", -2, "02-29-92", "23:00:00"},
      {"03-01-2000", "01:00:00", -2, "02-29-00", "23:00:00"},
      {"03-01-1900", "01:00:00", -2, "02-28-00", "23:00:00"},
      // The widest offsets the time-zone entry takes: still one day.
      {"06-15-1989", "12:00:00", 24, "06-16-89", "12:00:00"},
      {"06-15-1989", "12:00:00", -24, "06-14-89", "12:00:00"},
      // Beyond a day no offset is a time zone: the hours past whole days
      // count, and the hour stays 0-23 with the day carried (8224 is two
      // blanks read as a number).
      {"06-15-1989", "12:00:00", 8224, "06-16-89", "4:00:00"},
      {"06-15-1989", "12:00:00", -8224, "06-14-89", "20:00:00"},
      {"06-15-1989", "12:00:00", 25, "06-15-89", "13:00:00"},
      {"06-15-1989", "23:00:00", 25, "06-16-89", "0:00:00"},
      {"06-15-1989", "12:00:00", -30, "06-15-89", "6:00:00"},
      {"06-15-1989", "12:00:00", 48, "06-15-89", "12:00:00"},
      {"12-31-1989", "20:00:00", 32767, "01-1-90", "3:00:00"},
      {"01-01-1990", "03:00:00", -32768, "12-31-89", "19:00:00"},
  };
  for (const UtcCase &c : cases) {
    const UtcTexts t = utcTexts(c.date, c.time, c.offset);
    EXPECT_EQ(t.date, c.utcDate) << c.date << " " << c.time << " " << c.offset;
    EXPECT_EQ(t.time, c.utcTime) << c.date << " " << c.time << " " << c.offset;
  }
}

TEST(ClockTick, MidnightShortensTheTimeAndWipesItsLastCharacter) {
  Scenario s(WallTime{1989, 6, 15, 23, 59, 58});
  s.firstStart("Y");
  s.wait(1.5);  // the timer is armed at the idle loop's first pass
  EXPECT_EQ(s.text(2, 12, 59), "DATE > 06-15-89" + std::string(22, ' ') + "UTC TIME IS > 23:59:59") << s.dump();
  s.wait(1.0);
  EXPECT_EQ(s.text(2, 12, 60), "DATE > 06-16-89" + std::string(22, ' ') + "UTC TIME IS > 0:00:00  ") << s.dump();
}

TEST(ClockTick, OffsetOutOfRangeStillGivesAnHourOfTheDay) {
  Scenario s;
  StationRecord st{};
  st.ColorDisplay[0] = 'N';
  st.UtcOffsetHours.set(8224);  // a hand-made profile with blanks there
  s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(st));
  s.start().enter().wait(1.5);
  EXPECT_EQ(s.text(2, 12, 58), "DATE > 06-16-89" + std::string(22, ' ') + "UTC TIME IS > 4:00:01") << s.dump();
}

TEST(ClockTick, StandsStillWhileANonCurrentTimeHolds) {
  Scenario s;
  s.firstStart("Y");
  s.wait(1.5);
  const std::string shown = s.row(2);
  ASSERT_EQ(s.text(2, 12, 15), "DATE > 06-15-89") << s.dump();
  s.program().NonCurrentFlag = 1;
  s.program().ClockDate = "01-2-88";
  s.wait(3.0);
  EXPECT_EQ(s.row(2), shown);
  EXPECT_EQ(s.program().ClockDate, "01-2-88");
}

}  // namespace qsopad::test
