#include <gtest/gtest.h>

#include "frame/painters.h"
#include "setup/time_change.h"
#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

namespace {

std::string stationBytes(char colour, int offset = 0) {
  StationRecord st{};
  setText(st.CallSign, "W1AW");
  setText(st.OwnerName, "HIRAM");
  st.ColorDisplay[0] = colour;
  st.UtcOffsetHours.set(offset);
  setText(st.CheckDefault, "OFF");
  setText(st.WasDefault, "OFF");
  setText(st.TenTenDefault, "OFF");
  setText(st.CountyDefault, "OFF");
  st.SplitEntry[0] = 'N';
  st.SoundEffects[0] = 'N';
  return bytesOf(st);
}

void startAt(Scenario& s, int offset = 0) {
  s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", stationBytes('Y', offset)).start().enter();
}

}  // namespace

TEST(ChangeSettings, MenuComparesTheWholeAnswer) {
  Scenario s;
  startAt(s);
  s.press(F10);
  EXPECT_EQ(s.text(21, 25, 23), "--- CHANGE SETTINGS ---") << s.dump();
  EXPECT_EQ(s.text(22, 7, 40), "(1) NEW TIME OR (ENTER NON-CURRENT QSO).");
  EXPECT_EQ(s.text(23, 59, 9), "(5) EXIT.");
  EXPECT_EQ(s.cell(22, 7).bg, 3);
  s.line("12").line("").line("5 ");  // none of these is a choice
  EXPECT_EQ(s.text(21, 25, 23), "--- CHANGE SETTINGS ---");
  s.line("5");
  EXPECT_EQ(s.text(23, 3, 10), "F1-> CHECK");
  s.press(F1);  // the keys are on again
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
}

TEST(ChangeSettings, StateListChoice) {
  Scenario s;
  startAt(s);
  EXPECT_EQ(s.program().StateListMode, 0);
  s.press(F10).line("2");
  EXPECT_EQ(s.text(21, 22, 33), "-- STATES ABREVIATIONS DISPLAY --");
  EXPECT_EQ(s.text(23, 16, 51), "(1) FULL DISPLAY.  (2) ABREVIATIONS ONLY. (3) EXIT.");
  s.line("9").line("1");
  EXPECT_EQ(s.program().StateListMode, 1);
  s.wait(1.1).press(F10).line("2").line("3");
  EXPECT_EQ(s.program().StateListMode, 1);
  s.wait(1.1).press(F10).line("2").line("2");
  EXPECT_EQ(s.program().StateListMode, 0);
}

TEST(TimeChange, SkippingChangesNothing) {
  Scenario s;
  startAt(s);
  s.wait(1.1);
  const std::string clock = s.row(2);
  s.press(F10).line("1");
  EXPECT_EQ(s.text(21, 30, 17), "-- TIME CHANGE --");
  EXPECT_EQ(s.text(23, 7, 67), "(1) RESET COMPUTER CLOCK. (2) ENTER NON-CURRENT QSO DATA. (3) EXIT.");
  s.line("x");  // an unknown choice shows the panel again
  EXPECT_EQ(s.text(21, 30, 17), "-- TIME CHANGE --");
  s.line("2 AND MORE");  // the first character is the choice
  EXPECT_EQ(s.text(21, 17, 44), "ENTER NEW TIME. (TO SKIP PRESS ENTER TWICE.)");
  s.line("").line("");
  EXPECT_EQ(s.program().TimeChangeChoice, "");
  EXPECT_EQ(s.program().NonCurrentFlag, 0);
  s.wait(1.1);
  EXPECT_NE(s.row(2), clock);  // the clock runs on
}

TEST(TimeChange, SettingTheClockShowsInTheNextTick) {
  Scenario s;
  startAt(s, 5);
  s.press(F10).line("1").line("1").line("12-24-89").line("23:15:00");
  EXPECT_EQ(s.text(10, 69, 8), "12-24-89");  // the typed texts, until a contact is read or begun
  EXPECT_EQ(s.program().TimeChangeChoice, "1");
  s.wait(1.1);
  EXPECT_EQ(s.program().ClockDate, "12-25-89");  // local 23:15 + 5 h
  EXPECT_EQ(s.program().ClockTime, "4:15:01");
  EXPECT_EQ(s.console().date(), "12-24-1989");
}

TEST(TimeChange, ClockThatCannotBeSetIsSaidAndTheProgramGoesOn) {
  Scenario s;
  startAt(s);
  s.press(F10).line("1").line("1").line("13/45/89").line("25:00:00");
  EXPECT_NE(s.row(23).find("NOT VALID"), std::string::npos) << s.dump();
  s.enter();
  EXPECT_EQ(s.text(23, 3, 10), "F1-> CHECK");
  s.wait(1.1);
  EXPECT_EQ(s.program().ClockDate, "06-15-89");
}

TEST(TimeChange, NonCurrentContactHoldsTheClock) {
  Scenario s;
  startAt(s);
  s.wait(1.1);
  s.press(F10).line("1").line("2").line("12/24/89").line("23:15:00");
  Program& p = s.program();
  EXPECT_EQ(p.NonCurrentFlag, 1);
  EXPECT_EQ(p.ClockDate, "12/24/89");
  EXPECT_EQ(getText(p.log.Date), "12/24/89");
  EXPECT_EQ(getText(p.log.UtcTime), "23:15:00");
  EXPECT_EQ(p.TimeChangeChoice, "2");
}

TEST(TimeChange, TypedClockTable) {
  const WallTime now{2026, 12, 20, 10, 0, 0};
  struct Case {
    std::string date, time;
    bool ok;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  } cases[] = {
      {"12-24-89", "23:15:00", true, 1989, 12, 24, 23, 15, 0},
      {"12/20/26", "08:30:15", true, 2026, 12, 20, 8, 30, 15},
      {"01.01.69", "", true, 1969, 1, 1, 10, 0, 0},
      {"02/29/00", "1:2:3", true, 2000, 2, 29, 1, 2, 3},
      {"", "12:00", true, 2026, 12, 20, 12, 0, 0},
      {"12-24-68", "", true, 2068, 12, 24, 10, 0, 0},
      {"1/5/89", "", true, 1989, 1, 5, 10, 0, 0},
      {"12/24/1989", "23:15:00", true, 1989, 12, 24, 23, 15, 0},
      {"12-24-1968", "", true, 1968, 12, 24, 10, 0, 0},  // four digits: the year typed
      {"6-5-2024", "", true, 2024, 6, 5, 10, 0, 0},
      {"12/24/198", "", false},
      {"12/24/19891", "", false},
      {"123/4/1989", "", false},
      // Blanks around a date are no part of it.
      {"12/24/1989 ", "", true, 1989, 12, 24, 10, 0, 0},
      {" 12/24/1989", "", true, 1989, 12, 24, 10, 0, 0},
      {"  12-24-89  ", "23:15:00", true, 1989, 12, 24, 23, 15, 0},
      {"AB/CD/EF", "", false},
      {"12-24-89", "NOON", false},
      {"12-24-89", "1:2:3:4", false},
  };
  for (const auto& c : cases) {
    auto t = typedClock(c.date, c.time, now);
    ASSERT_EQ(t.has_value(), c.ok) << c.date << " " << c.time;
    if (!c.ok) continue;
    EXPECT_EQ(t->year, c.year) << c.date;
    EXPECT_EQ(t->month, c.month) << c.date;
    EXPECT_EQ(t->day, c.day) << c.date;
    EXPECT_EQ(t->hour, c.hour) << c.time;
    EXPECT_EQ(t->minute, c.minute) << c.time;
    EXPECT_EQ(t->second, c.second) << c.time;
  }
}

TEST(TimeChange, SettingTheClockWithAFourDigitYear) {
  Scenario s;
  startAt(s, 5);
  s.press(F10).line("1").line("1").line("12-24-1989").line("23:15:00");
  EXPECT_EQ(s.text(10, 69, 8), "12-24-89") << s.dump();  // the DATE box shows what was typed
  // Back on the log screen the clock shows UTC at once: 23:15 local is 4:15
  // the next day with the offset of 5.
  EXPECT_EQ(s.program().ClockDate, "12-25-89");
  EXPECT_EQ(s.text(2, 12, 16), "DATE > 12-25-89 ");
  EXPECT_EQ(s.console().date(), "12-24-1989");
  s.wait(1.1);
  EXPECT_EQ(s.program().ClockDate, "12-25-89");
}

// The clock line shown after a clock setting holds the typed texts, which
// can be longer than the tick's; the tick leaves nothing of them behind.
TEST(TimeChange, TheNextTickLeavesNothingOfALongerTypedText) {
  for (const char* date : {"12-24-1989", "24 DECEMBER 1989"}) {
    Scenario s;
    startAt(s, 5);
    s.press(F10).line("1").line("1").line(date).line("23:15:00");
    if (s.row(23).find("NOT VALID") != std::string::npos) s.enter();  // no clock date: shown all the same
    s.wait(1.1);
    ASSERT_TRUE(s.program().ClockTextsFromTick) << date;
    const std::string line = clockLineText(s.program());
    EXPECT_EQ(s.row(2), std::string(11, ' ') + line + std::string(80 - 11 - line.size(), ' '))
        << date << "\n" << s.dump();
    EXPECT_EQ(s.cell(2, 80).bg, 1);
    EXPECT_EQ(s.text(3, 1, 3), "~~~") << "no row broken twice";
  }
}

TEST(ResetDrive, StartsTheLogScreenOverOnTheNewPath) {
  Scenario s;
  startAt(s);
  s.press(F10).line("3");
  EXPECT_EQ(s.text(21, 30, 15), "-- SET DRIVE --") << s.dump();
  EXPECT_EQ(s.text(23, 15, 43), "ENTER THE DRIVE THAT SAVE FILES WILL BE ON ");
  s.line("c").line("\\new\\");
  EXPECT_EQ(s.text(24, 15, 26), "IS -> C:\\NEW\\ <- CORRECT ?");
  EXPECT_EQ(s.screen().col(), 35 + 2 + 5);
  s.line("y");
  Program& p = s.program();
  EXPECT_EQ(p.DriveReset, 1);
  EXPECT_EQ(p.DataPath, "C:\\NEW\\");
  EXPECT_EQ(s.file("DEFALT.DRV"), "C:\\NEW\\" + std::string(25, ' '));
  EXPECT_TRUE(s.exists("NEW/DataSet.dat"));
  EXPECT_TRUE(s.exists("NEW/ScrDat.dat"));
  EXPECT_EQ(s.file("NEW/DataSet.dat").size(), 0u);  // the profile is not moved
  // The log moves with its set-ups: the one under the new path is open.
  EXPECT_EQ(s.file("NEW/Loga.dat").size(), 0u);
  EXPECT_EQ(p.loga.path(), (s.base() / "NEW" / "Loga.dat").string());
  EXPECT_EQ(s.text(18, 30, 22), "DRIVE SET TO > C:\\NEW\\") << s.dump();
  EXPECT_EQ(s.text(4, 23, 4), "W1AW");
  s.press(F1);  // the traps are in place again
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
}

TEST(ResetDefaults, AsksTheColourQuestionAndRunsTheWizard) {
  Scenario s;
  startAt(s);
  s.press(F10).line("4");
  EXPECT_NE(s.row(12).find("DO YOU HAVE A COLOR MONITOR ? "), std::string::npos) << s.dump();
  s.line("x").line("n");
  // Written once with the answer before the wizard runs...
  EXPECT_EQ(s.file("LOGS/DataSet.dat")[129], 'N');
  EXPECT_EQ(s.program().ColorSwitch, "N");
  EXPECT_NE(s.row(10).find("ENTER YOUR CALLSIGN ? "), std::string::npos) << s.dump();
  s.line("k9new");
  for (int i = 0; i < 5; ++i) s.enter();  // the rest of the identity
  s.enter();                              // no time zone
  for (int i = 0; i < 6; ++i) s.enter();  // the switches
  s.line("ft-1000");
  for (int i = 0; i < 3; ++i) s.enter();
  for (int i = 0; i < 20; ++i) s.enter();  // the antennas
  s.enter();                               // the closing note
  // ...and again with the wizard's answers.
  const std::string st = s.file("LOGS/DataSet.dat");
  EXPECT_EQ(st.substr(0, 12), "K9NEW       ");
  EXPECT_EQ(st.substr(144, 10), "FT-1000   ");
  EXPECT_EQ(st[129], 'N');
  EXPECT_FALSE(s.program().dataSet.isOpen());
  EXPECT_EQ(s.text(4, 23, 5), "K9NEW") << s.dump();
}

// A colour display given up in the reset: the wizard and the log screen
// after it draw in the console's default colours, not in the colours last set.
TEST(ResetDefaults, AnswerNDrawsInTheDefaultColoursFromThenOn) {
  Scenario s;
  startAt(s);
  s.press(F10).line("4").line("n");
  EXPECT_NE(s.row(10).find("ENTER YOUR CALLSIGN ? "), std::string::npos) << s.dump();
  EXPECT_EQ(s.cell(10, 10).fg, 7);
  EXPECT_EQ(s.cell(10, 10).bg, 0);
  for (int i = 0; i < 6 + 1 + 6 + 4 + 20 + 1; ++i) s.enter();  // the whole wizard
  ASSERT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
  for (const auto& [row, col] : {std::pair{1, 28}, {2, 1}, {4, 5}, {9, 3}, {19, 3}, {23, 3}, {25, 80}}) {
    EXPECT_EQ(s.cell(row, col).fg, 7) << row << "," << col;
    EXPECT_EQ(s.cell(row, col).bg, 0) << row << "," << col;
  }
}

}  // namespace qsopad::test
