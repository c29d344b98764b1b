// Data files made by other tools: bytes no screen of the program would
// type, numbers out of any range, partial records, files that are full.
// Every screen must take them and go on.
#include <gtest/gtest.h>

#include <sstream>

#include "adif/export_command.h"
#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

template <class R>
R filled(char byte) {
  return recordOf<R>(std::string(sizeof(R), byte), 1);
}

LogRecord namingSetUp(int n, int setUp) {
  LogRecord r = fixtureEntry(n);
  r.OperatingRecordNumber.set(setUp);
  return r;
}

struct DataDir {
  const char* what;
  std::string dataSet, scrDat, loga;
};

std::vector<DataDir> oddDirs() {
  const std::string station = bytesOf(fixtureStation());
  const std::string twoSetUps = bytesOf(std::vector<OperatingRecord>{fixtureSetUp("A"), fixtureSetUp("B")});

  StationRecord allFF = filled<StationRecord>('\xFF');
  allFF.ColorDisplay[0] = 'Y';
  StationRecord farOffset = fixtureStation();
  farOffset.UtcOffsetHours.set(30000);
  StationRecord splitSound = fixtureStation();
  splitSound.SplitEntry[0] = 'Y';
  splitSound.SoundEffects[0] = 'Y';
  StationRecord lowOffset = fixtureStation();
  lowOffset.UtcOffsetHours.set(-32768);

  const std::vector<LogRecord> setUpNumbers = {namingSetUp(1, -1), namingSetUp(2, 0), namingSetUp(3, 32767),
                                               namingSetUp(4, -32768), namingSetUp(5, 3)};
  std::vector<LogRecord> frequencies;
  for (const char* f : {"1e999", "-1e999", "1e-999", "NAN", "INF", "0X14", "14.2.3", "1D1", ".", "-", "+14.2",
                        "14.2E", "\x82\xFF"}) {
    LogRecord r = fixtureEntry(static_cast<int>(frequencies.size()) + 1);
    setText(r.Frequency, f);
    setText(r.Band, "XYZ");
    frequencies.push_back(r);
  }
  std::vector<LogRecord> allDeleted = {fixtureEntry(1), fixtureEntry(2)};
  for (LogRecord& r : allDeleted) markDeleted(r);

  return {
      {"every byte 0xFF", bytesOf(allFF), bytesOf(filled<OperatingRecord>('\xFF')),
       bytesOf(std::vector<LogRecord>(2, filled<LogRecord>('\xFF')))},
      {"split entry and sound over bytes 0xFF", bytesOf(splitSound), bytesOf(filled<OperatingRecord>('\xFF')),
       bytesOf(std::vector<LogRecord>(2, filled<LogRecord>('\xFF')))},
      {"every byte NUL", station, std::string(62, '\0'), std::string(3 * 266, '\0')},
      {"set-up numbers out of range, UTC offset 30000", bytesOf(farOffset), twoSetUps, bytesOf(setUpNumbers)},
      {"UTC offset -32768", bytesOf(lowOffset), twoSetUps, bytesOf(setUpNumbers)},
      {"frequencies that are no number, bands that are no code", station, twoSetUps, bytesOf(frequencies)},
      {"every entry deleted", station, twoSetUps, bytesOf(allDeleted)},
      {"partial records counted up", station, twoSetUps + std::string(40, 'S'),
       bytesOf(fixtureEntry(1)) + std::string(200, 'L')},
      {"partial records counted down", station, twoSetUps + "S", bytesOf(fixtureEntry(1)) + std::string(20, 'L')},
      {"less than one record each", station + "xx", "AB", std::string(100, 'L')},
      {"empty files", station, "", ""},
      {"two station records", station + bytesOf(allFF), twoSetUps, bytesOf(fixtureEntry(1))},
      {"a station record cut short", station.substr(0, 200), twoSetUps, bytesOf(fixtureEntry(1))},
  };
}

// Waiting for a key: the legend, no prompt below it, no contact begun or asked for.
bool onLogScreen(Scenario& s) {
  const Program& p = s.program();
  return s.text(24, 3, 14) == "F6-> SRCH. QSO" && s.row(25) == std::string(80, ' ') && p.EntryStep == 0 &&
         p.TimeChangeChoice != "2";
}

// ENTER until the log screen waits again (every field kept, every notice
// and page passed).
void backToLog(Scenario& s, int most = 60) {
  for (int i = 0; i < most && !onLogScreen(s) && !s.finished(); ++i) s.enter();
}

// A side screen left where the log is empty: its menu is left with EXIT.
void backToLogOrExit(Scenario& s) {
  backToLog(s, 40);
  if (!onLogScreen(s)) s.line("3");
}

#define STILL_RUNNING(s, what)                                                              \
  do {                                                                                      \
    ASSERT_FALSE((s).finished()) << what << ": " << (s).ending();                           \
    ASSERT_TRUE(onLogScreen(s)) << what << "\n" << (s).dump();                              \
  } while (0)

// Every screen of the program once: a new contact, the station editor, the
// edit menu, every search, both listings, the settings; then ESC.
void everyScreen(Scenario& s) {
  const std::string drive = s.file("DEFALT.DRV"), station = s.file("LOGS/DataSet.dat");
  s.start().enter();
  STILL_RUNNING(s, "start");
  s.press(Down);
  backToLog(s);
  STILL_RUNNING(s, "new contact");
  s.press(Up);
  backToLog(s);
  STILL_RUNNING(s, "station information");

  const int last = s.program().LastLogNumber;
  for (int n : {1, last - 1, last, last + 1}) {
    s.press(PgDn).line("1").line(std::to_string(n));
    if (s.text(25, 30, 12) == "PRESS ENTER.") s.enter();  // not in the log
    if (s.text(23, 25, 23) == "(1) EDIT LOG. (2) EXIT.") {
      s.line("2");
    } else {
      s.enter().line(n == last ? "2" : "1");  // the last one is edited, the others deleted
      backToLog(s);
    }
    STILL_RUNNING(s, "edit or delete of " + std::to_string(n));
  }

  for (const char* display : {"1", "2"}) {
    for (int code = 1; code <= 14; ++code) {
      s.wait(1.1).press(F6).line(display).line("2").line(std::to_string(code)).line(code == 11 ? "1" : "");
      backToLog(s);
      STILL_RUNNING(s, "search " + std::to_string(code));
    }
    s.wait(1.1).press(F6).line(display).line("1").line("W");
    backToLog(s);
    s.wait(1.1).press(F6).line(display).line("3").line("1");
    backToLog(s);
    s.wait(1.1).press(F6).line(display).line("3").line("2").line("1").line(std::to_string(last));
    backToLogOrExit(s);
    STILL_RUNNING(s, "list");
  }
  for (const char* form : {"1", "2"}) {
    s.wait(1.1).press(F9).line("2").line("1").line("1").line(std::to_string(last)).line(form);
    backToLogOrExit(s);
    STILL_RUNNING(s, "print");
  }

  s.wait(1.1).press(F10).line("2").line("1");  // the full state list
  s.wait(1.1).press(Down);
  backToLog(s);
  s.wait(1.1).press(F10).line("1").line("2").line("12/24/89").line("23:15:00");
  s.wait(1.1);
  backToLog(s);
  STILL_RUNNING(s, "contact made earlier");
  s.wait(30);
  STILL_RUNNING(s, "clock");
  EXPECT_EQ(s.file("DEFALT.DRV"), drive);
  EXPECT_EQ(s.file("LOGS/DataSet.dat"), station);

  s.wait(1.1).press(F10).line("4").line("Y");
  backToLog(s);
  STILL_RUNNING(s, "reset of the defaults");
  s.press(Esc);
}

}  // namespace

TEST(OddFiles, EveryScreenTakesThemAndGoesOn) {
  for (const DataDir& d : oddDirs()) {
    SCOPED_TRACE(d.what);
    Scenario s;
    s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", d.dataSet);
    s.withFile("LOGS/ScrDat.dat", d.scrDat).withFile("LOGS/Loga.dat", d.loga);

    std::ostringstream out, err;
    EXPECT_EQ(adif::exportAdif({"--dir", s.base().string()}, out, err), 0) << err.str();

    everyScreen(s);
    EXPECT_TRUE(s.finished()) << s.dump();
    EXPECT_EQ(s.ending(), "");
    // A partial record at the end is written over or filled up, never added to.
    EXPECT_EQ(s.file("LOGS/Loga.dat").size() % 266, 0u);
    EXPECT_EQ(s.file("LOGS/ScrDat.dat").size() % 62, 0u);
  }
}

}  // namespace qsopad::test

namespace qsopad::test {

// The ScrDat.dat of a directory named anew already holds more set-ups than
// the old one, made by an earlier run or another tool; the next one goes
// after them.
TEST(OddFiles, ANewDriveKeepsTheSetUpsItsScrDatHolds) {
  for (int held : {3, 5}) {
    SCOPED_TRACE(held);
    Scenario s;
    withLog(s, {fixtureEntry(1)});
    std::vector<OperatingRecord> setUps;
    for (int i = 1; i <= held; ++i) setUps.push_back(fixtureSetUp("NEW " + std::to_string(i)));
    const std::string before = bytesOf(setUps);
    s.withFile("NEW/ScrDat.dat", before);
    s.start().enter();
    s.wait(1.1).press(F10).line("3").line("c").line("\\NEW\\").line("y");
    s.press(Up);
    for (int i = 0; i < 7; ++i) s.enter();

    const std::string after = s.file("NEW/ScrDat.dat");
    ASSERT_EQ(after.size(), (held + 1) * 62u);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(trimRight(getText(recordOf<OperatingRecord>(after, held + 1).Operator)), "JANE ROE");
    EXPECT_EQ(s.program().CurrentOperatingRecord, held + 1);
    EXPECT_EQ(s.file("LOGS/ScrDat.dat").size(), 2u * 62);
  }
}

// The newest entry names a set-up that is not on file. Reading it back
// after an edit or a listing must not empty the set-up in force, which
// the next contact's set-up takes its operator from.
TEST(OddFiles, TheSetUpInForceStaysWhenTheNewestEntryHasNone) {
  struct Case {
    int setUp;
    const char* way;
  } cases[] = {{-1, "delete"}, {0, "delete"}, {32767, "delete"}, {-1, "print"}, {0, "print"}, {3, "print"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.setUp) + " " + c.way);
    Scenario s;
    withLog(s, {fixtureEntry(1), namingSetUp(2, c.setUp)});
    s.start().enter();
    if (std::string(c.way) == "delete") {
      s.press(PgDn).line("1").line("1").enter().line("1").enter();
    } else {
      s.wait(1.1).press(F9).line("2").line("1").line("1").line("2").line("1");
    }
    ASSERT_TRUE(onLogScreen(s)) << s.dump();
    EXPECT_EQ(s.text(4, 55, 8), "JANE ROE") << s.dump();

    s.press(Down);
    backToLog(s);
    const std::string setUps = s.file("LOGS/ScrDat.dat");
    ASSERT_EQ(setUps.size(), 3u * 62);
    EXPECT_EQ(trimRight(getText(recordOf<OperatingRecord>(setUps, 3).Operator)), "JANE ROE");
  }
}

}  // namespace qsopad::test
