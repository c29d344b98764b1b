// A contact made earlier, logged with its own date and time; and the drive
// setting in the middle of a run, with the contacts that follow it.
#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

Station onTwenty() {
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1)};
  return st;
}

// F10, time change, choice 2, with the typed date and time.
void nonCurrent(Scenario& s, const std::string& date, const std::string& time) {
  s.press(F10).line("1").line("2");
  say(s, date);
  say(s, time);
}

}  // namespace

TEST(NonCurrentContact, IsStampedWithTheTypedTextsOnceThenTheClockRuns) {
  Scenario s;
  onTwenty().startIn(s);
  nonCurrent(s, "12/24/89", "23:15:00");
  Program& p = s.program();
  EXPECT_EQ(s.row(2), std::string(80, ' '));  // the clock line is off
  EXPECT_EQ(s.text(10, 69, 8), "12/24/89");
  EXPECT_EQ(s.text(13, 70, 8), "23:15:00");
  s.wait(2.5);
  EXPECT_EQ(s.row(2), std::string(80, ' '));  // and stays off while the contact is pending
  // The wait goes straight to the station information editor (split entry
  // is off) and then to the new contact.
  EXPECT_EQ(p.TimeChangeChoice, "2");
  enters(s, 7);  // the station information
  s.line("w9non");
  enters(s, kNewContactLines - 1);
  const std::string log = s.file("LOGS/Loga.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
  const LogRecord stored = recordOf<LogRecord>(log, 2);
  EXPECT_EQ(getText(stored.HisCall), "W9NON       ");
  EXPECT_EQ(getText(stored.Date), "12/24/89");
  EXPECT_EQ(getText(stored.UtcTime), "23:15:00");
  // The editor appended set-up 2, the band step then set-up 3.
  EXPECT_EQ(stored.OperatingRecordNumber.get(), 3);
  EXPECT_EQ(s.file("LOGS/ScrDat.dat").size(), 3 * sizeof(OperatingRecord));
  EXPECT_EQ(p.NonCurrentFlag, 0);
  EXPECT_EQ(p.TimeChangeChoice, "");
  s.wait(1.1);
  EXPECT_EQ(s.text(2, 12, 15), "DATE > 06-15-89");  // the real time again

  // The next contact takes the clock again.
  s.press(Down);
  enters(s, kNewContactLines);
  const LogRecord next = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 3);
  EXPECT_EQ(getText(next.Date), "06-15-89");
}

// An operator copying from a paper log types the year with four digits as
// often as with two: month, separator, day, separator and a four-digit year
// keep the year's last two digits, blanks around them dropped; every other
// text is cut or padded to 8, as typed.
TEST(NonCurrentContact, TypedDateIsStoredAsItsEightCharacters) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"12/24/1989", "12/24/89"}, {"6-5-2024", "6-5-24  "},    {"1.15.1999", "1.15.99 "},
      {"12 24 1989", "12 24 89"}, {"12/24/89", "12/24/89"},    {"6-5-24", "6-5-24  "},
      {"12/24/198", "12/24/19"},  {"12/24/19891", "12/24/19"}, {"123/4/1989", "123/4/19"},
      {"12//1989", "12//1989"},   {"12/24/1989 ", "12/24/89"}, {"DEC 24 1989", "DEC 24 1"},
      {"", "        "},           {" 12/24/1989", "12/24/89"}, {"  6-5-2024  ", "6-5-24  "},
      {" 12/24/89", " 12/24/8"},
  };
  for (const auto& c : cases) {
    Scenario s;
    onTwenty().startIn(s);
    nonCurrent(s, c.typed, "23:15:00");
    EXPECT_EQ(s.text(10, 69, 8), c.stored) << c.typed << "\n" << s.dump();  // the DATE box
    enters(s, 7 + kNewContactLines);
    const std::string log = s.file("LOGS/Loga.dat");
    ASSERT_EQ(log.size(), 2 * sizeof(LogRecord)) << c.typed;
    EXPECT_EQ(getText(recordOf<LogRecord>(log, 2).Date), c.stored) << c.typed;
  }
}

TEST(NonCurrentContact, OnlyATimeGivesADateOfEightBlanks) {
  Scenario s;
  onTwenty().startIn(s);
  nonCurrent(s, "", "01:02:03");
  enters(s, 7 + kNewContactLines);
  const LogRecord stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 2);
  EXPECT_EQ(getText(stored.Date), std::string(8, ' '));
  EXPECT_EQ(getText(stored.UtcTime), "01:02:03");
}

TEST(NonCurrentContact, AnEditOrADeletionClearsTheFlag) {
  for (const std::string choice : {"1", "2"}) {
    Scenario s;
    Station st = onTwenty();
    st.contacts.push_back(contact("K2XYZ", 1));
    st.startIn(s);
    s.program().NonCurrentFlag = 1;  // as a pending non-current contact leaves it
    s.press(PgDn).line("1").line("1").enter().line(choice);
    if (choice == "2") enters(s, kEditLines);
    s.enter();
    EXPECT_EQ(s.program().NonCurrentFlag, 0) << choice;
  }
}

// A contact begun before the clock has ticked again takes the UTC time now,
// never the texts just typed in the time change.
TEST(NonCurrentContact, TypedTextsAreNeverTheStampOfTheNextContact) {
  {
    SCOPED_TRACE("a contact right after a contact made earlier");
    Scenario s;
    onTwenty().startIn(s);
    nonCurrent(s, "12/24/89", "23:15:00");
    enters(s, 7 + kNewContactLines);
    s.press(Down);
    enters(s, kNewContactLines);
    const LogRecord next = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 3);
    EXPECT_EQ(getText(next.Date), "06-15-89");
    EXPECT_EQ(getText(next.UtcTime).substr(0, 6), "12:00:");
  }
  {
    SCOPED_TRACE("a contact right after the clock is set: the typed time is local");
    Scenario s;
    Station st = onTwenty();
    st.station.UtcOffsetHours.set(5);
    st.startIn(s).press(F10).line("1").line("1");
    say(s, "12-24-89");
    say(s, "23:15:00");
    s.press(Down);
    enters(s, kNewContactLines);
    const LogRecord next = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 2);
    EXPECT_EQ(getText(next.Date), "12-25-89");
    EXPECT_EQ(getText(next.UtcTime), "4:15:00 ");
  }
}

// The log moves with its set-ups: after a drive setting the contacts and
// their set-ups go to the new directory, numbered after what it holds, and
// the old directory keeps every byte it had.
TEST(DriveSetting, TheLogMovesWithItsSetUps) {
  struct Case {
    const char* what;
    std::vector<LogRecord> newLog;
    std::vector<OperatingRecord> newSetUps;
  } cases[] = {
      {"an empty directory", {}, {}},
      {"a directory with a log of its own",
       {contact("N1NEW", 1), contact("N2NEW", 1), contact("N3NEW", 1)},
       {setUp("OTHER OP", "7.040", "40 ")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    if (!c.newLog.empty()) {
      s.withFile("NEW/Loga.dat", bytesOf(c.newLog)).withFile("NEW/ScrDat.dat", bytesOf(c.newSetUps));
    }
    onTwenty().startIn(s);
    const std::string oldLog = s.file("LOGS/Loga.dat"), oldSetUps = s.file("LOGS/ScrDat.dat");
    s.press(F10).line("3").line("c").line("\\new\\").line("y");
    ASSERT_EQ(s.program().DataPath, "C:\\NEW\\");
    const int held = static_cast<int>(c.newLog.size());
    EXPECT_EQ(s.program().LogCount, held);
    EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  " + std::to_string(held) + " ") << s.dump();
    // The contact shown is the new log's newest, or none.
    if (held) {
      EXPECT_EQ(s.text(9, 3, 16), "HIS CALL > N3NEW") << s.dump();
    } else {
      EXPECT_EQ(bytesOf(s.program().log), std::string(sizeof(LogRecord), '\0'));
    }
    s.wait(1.1);

    s.press(Down).line("w2new");
    enters(s, kNewContactLines - 1);
    const std::string log = s.file("NEW/Loga.dat");
    ASSERT_EQ(log.size(), (held + 1) * sizeof(LogRecord));
    const LogRecord stored = recordOf<LogRecord>(log, held + 1);
    EXPECT_EQ(getText(stored.HisCall), "W2NEW       ");
    // Its set-up follows the new directory's own, with no record left unwritten.
    const int setUps = static_cast<int>(c.newSetUps.size());
    EXPECT_EQ(stored.OperatingRecordNumber.get(), setUps + 1);
    EXPECT_EQ(s.file("NEW/ScrDat.dat").size(), (setUps + 1) * sizeof(OperatingRecord));
    EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  " + std::to_string(held + 1) + " ") << s.dump();
    EXPECT_EQ(s.file("LOGS/Loga.dat"), oldLog);
    EXPECT_EQ(s.file("LOGS/ScrDat.dat"), oldSetUps);
  }
}

}  // namespace qsopad::test
