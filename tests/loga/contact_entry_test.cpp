#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

// The previous contact on 20 m with set-up 1, which used another rig.
Station onTwenty() {
  Station st;
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  setText(st.setUps[0].Transceiver, "OLDRIG");
  st.contacts = {contact("K1ABC", 1)};
  return st;
}

// What ENTER everywhere makes of `previous`: stamped, comment and ten/ten
// number blank, naming `setUpNumber`.
LogRecord takenOver(LogRecord previous, const Program& p, int setUpNumber) {
  setText(previous.Date, p.ClockDate);
  setText(previous.UtcTime, p.ClockTime);
  setText(previous.Comments, "");
  setText(previous.TenTenNumber, "");
  previous.OperatingRecordNumber.set(setUpNumber);
  return previous;
}

}  // namespace

TEST(ContactEntry, EnterEverywhereTakesOverThePreviousContact) {
  Scenario s;
  const Station st = onTwenty();
  st.startIn(s);
  ASSERT_FALSE(s.program().ClockDate.empty());
  s.press(Down);
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  2  ") << s.dump();
  enters(s, kNewContactLines);

  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts[0]) + bytesOf(takenOver(st.contacts[0], s.program(), 2)));
  // The band step's set-up: the profile's HF rig and the 20 m antenna.
  OperatingRecord made = st.setUps[0];
  setText(made.Transceiver, "TS-930S");
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(st.setUps[0]) + bytesOf(made));
  EXPECT_EQ(s.program().LastLogNumber, 2);
  EXPECT_EQ(s.program().EntryStep, 0);
  EXPECT_EQ(s.text(19, 30, 19), "DISK ENTRIES >  2  ") << s.dump();
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  2  ");
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.");  // the legend is back
  EXPECT_TRUE(s.device().tunes.empty());
}

TEST(ContactEntry, TypedFieldsAreStoredInUpperCaseCutToTheirWidth) {
  Scenario s;
  const Station st = onTwenty();
  st.startIn(s).press(Down);
  // The field being entered: label and old value black on light grey, the
  // typing blinking red.
  EXPECT_EQ(s.cell(9, 3).bg, 7);
  s.type("k");
  EXPECT_EQ(s.cell(9, 14).ch, 'k');
  EXPECT_EQ(s.cell(9, 14).fg, 20);
  s.type("2xyz").enter();
  const char* typed[] = {"abcdefghijabcdefghijabcdefghij", "12 oak ave", "hartford", "ct", " ", "21.2", "1kw",
                         "ic-7300", "vertical", "33", "cw", "599", "579", "n", "n", "first contact on 15"};
  for (const char* t : typed) s.line(t);

  LogRecord want = takenOver(st.contacts[0], s.program(), 2);
  setText(want.HisCall, "K2XYZ");
  setText(want.Name, "ABCDEFGHIJABCDEFGHIJABCDE");
  setText(want.Address, "12 OAK AVE");
  setText(want.City, "HARTFORD");
  setText(want.State, "CT");
  setText(want.Zip, "");  // a typed blank clears the field
  setText(want.Frequency, "21.2");
  setText(want.Power, "1KW");
  setText(want.Transceiver, "IC-7300");
  setText(want.Antenna, "VERTICAL");
  setText(want.AntennaHeight, "33");
  setText(want.Mode, "CW");
  setText(want.Band, "15 ");
  setText(want.HisRst, "599");
  setText(want.MyRst, "579");
  setText(want.QslSent, "N");
  setText(want.QslReceived, "N");
  setText(want.Comments, "FIRST CONTACT ON 15");
  EXPECT_EQ(s.file("LOGS/Loga.dat").substr(sizeof(LogRecord)), bytesOf(want));
  EXPECT_EQ(s.text(9, 14, 5), "K2XYZ") << s.dump();
}

TEST(ContactEntry, SplitEntryOnTakesTheSetUpByHandAndAsksTheBand) {
  Scenario s;
  Station st = onTwenty();
  st.station.SplitEntry[0] = 'Y';
  st.startIn(s).press(Down);
  // The station information editor comes before the call sign.
  EXPECT_EQ(s.text(4, 40, 14), "OPERATOR IS > ") << s.dump();
  for (const char* t : {"ann", "", "7.040", "", "dipole", "", "40"}) say(s, t);
  enters(s, 12).line("40");  // steps 1-12, then the band
  enters(s, 5);

  OperatingRecord typed = st.setUps[0];
  setText(typed.Operator, "ANN");
  setText(typed.Frequency, "7.040");
  setText(typed.Antenna, "DIPOLE");
  setText(typed.Band, "40 ");
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(st.setUps[0]) + bytesOf(typed));
  LogRecord want = takenOver(st.contacts[0], s.program(), 2);
  setText(want.Band, "40 ");  // asked, not derived from the contact's 14.205
  EXPECT_EQ(s.file("LOGS/Loga.dat").substr(sizeof(LogRecord)), bytesOf(want));
}

TEST(ContactEntry, FirstContactsOfANewLog) {
  Scenario s;
  Station st;
  st.startIn(s);
  EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  0 ");
  s.press(Down);
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  1  ") << s.dump();
  s.line("n1aaa");
  enters(s, kNewContactLines - 1);
  s.press(Down).line("n2bbb");
  enters(s, kNewContactLines - 1);

  // The first set-up names the owner; the second keeps that operator.
  const std::string scr = s.file("LOGS/ScrDat.dat");
  ASSERT_EQ(scr.size(), 2 * sizeof(OperatingRecord));
  EXPECT_EQ(getText(recordOf<OperatingRecord>(scr, 1).Operator), getText(st.station.OwnerName));
  EXPECT_EQ(getText(recordOf<OperatingRecord>(scr, 2).Operator), getText(st.station.OwnerName));
  const std::string log = s.file("LOGS/Loga.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
  EXPECT_EQ(getText(recordOf<LogRecord>(log, 1).HisCall), "N1AAA       ");
  EXPECT_EQ(recordOf<LogRecord>(log, 2).OperatingRecordNumber.get(), 2);
}

// A log whose last entry is deleted (as another program or an old run may
// leave it): the new contact takes over its fields, not its deletion mark.
TEST(ContactEntry, NewContactNeverTakesOverTheDeletionMark) {
  Scenario s;
  Station st = onTwenty();
  setText(st.contacts[0].QslReceived, "D");
  setText(st.contacts[0].Comments, "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.");
  st.startIn(s).press(Down);
  enters(s, kNewContactLines);
  const LogRecord stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 2);
  EXPECT_EQ(getText(stored.QslReceived), " ");
  EXPECT_EQ(getText(stored.HisCall), "K1ABC       ");
  EXPECT_FALSE(stored.deleted());
}

// The entry shown when the contact begins is a deleted one: where a search
// ended, or the log's last. Its "D" must not stand on the screen while the
// buffer, and so the stored contact, holds a blank.
TEST(ContactEntry, QslReceivedShowsTheBuffersValueNotTheDeletionMark) {
  for (const bool afterSearch : {true, false}) {
    SCOPED_TRACE(afterSearch ? "a search ended on a deleted entry" : "the log's last entry is deleted");
    Scenario s;
    Station st = onTwenty();
    st.contacts.push_back(contact("K2XYZ", 1));
    LogRecord& marked = st.contacts[afterSearch ? 0 : 1];
    setText(marked.QslReceived, "D");
    setText(marked.Comments, "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.");
    st.startIn(s);
    // The short display of the range 1 to 1: nothing listed, not found.
    if (afterSearch) s.press(F6).line("2").line("3").line("2").line("1").line("1").enter().enter();
    ASSERT_EQ(s.text(15, 47, 12), "QSL RCVD > D") << s.dump();
    s.press(Down);
    EXPECT_EQ(s.text(15, 47, 13), "QSL RCVD >   ") << "step 1\n" << s.dump();
    enters(s, 13);
    EXPECT_EQ(s.text(15, 47, 13), "QSL RCVD >   ") << "step 15\n" << s.dump();
    enters(s, kNewContactLines - 13);
    const LogRecord stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 3);
    EXPECT_EQ(getText(stored.QslReceived), " ");
    EXPECT_EQ(s.text(15, 47, 13), "QSL RCVD >   ") << s.dump();
  }
}

TEST(ContactEntry, ContactBegunBeforeTheFirstTickIsStampedAllTheSame) {
  Scenario s;
  Station st = onTwenty();
  st.station.UtcOffsetHours.set(5);
  s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(st.station));
  s.start().enter().press(Down);
  enters(s, kNewContactLines);
  const auto stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 1);
  EXPECT_EQ(getText(stored.Date), "06-15-89");
  EXPECT_EQ(getText(stored.UtcTime), "17:00:00");
}

// The clock ticks only while the log screen waits. A contact begun right
// after the log screen comes back (from the contact before, a search, the
// settings) is stamped with the time it begins at, and the clock line shows
// that time from the moment the log screen is back.
TEST(ContactEntry, StampIsTheTimeTheContactBegins) {
  const struct {
    const char* what;
    std::function<void(Scenario&)> away;  // from the idle log screen back to it
    const char* clockShown;               // the clock line once back, before any tick
  } cases[] = {
      {"a contact typed in 20 s",
       [](Scenario& s) {
         s.press(Down).wait(20);
         enters(s, kNewContactLines);
       },
       "12:00:21"},
      {"F6 open for 40 s", [](Scenario& s) { s.press(F6).wait(40).line("3"); }, "12:00:41"},
      {"F10 open for ten minutes", [](Scenario& s) { s.press(F10).wait(600).line("5"); }, "12:10:01"},
      {"F7 open for a minute", [](Scenario& s) { s.press(F7).wait(60).line("5"); }, "12:01:01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    onTwenty().startIn(s);  // idle after the tick of 12:00:01
    c.away(s);
    ASSERT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
    EXPECT_EQ(s.text(2, 49, 14 + 8), std::string("UTC TIME IS > ") + c.clockShown) << s.dump();
    s.press(Down);  // at once, before the next tick
    EXPECT_EQ(s.text(13, 70, 8), c.clockShown) << s.dump();
    EXPECT_EQ(s.text(2, 49, 14 + 8), std::string("UTC TIME IS > ") + c.clockShown);
    enters(s, kNewContactLines);
    const std::string log = s.file("LOGS/Loga.dat");
    const LogRecord last = recordOf<LogRecord>(log, static_cast<int>(log.size() / sizeof(LogRecord)));
    EXPECT_EQ(getText(last.UtcTime), std::string(c.clockShown));
    EXPECT_EQ(getText(last.Date), "06-15-89");
  }
}

// Keys that arrive in one read (a paste, a macro key, a slow link) act in the
// order they were typed: a function key behind other keys meets the traps as
// those keys leave them. After Down they are off, so it is an ordinary key in
// the field it lands in.
TEST(ContactEntry, KeysInOneReadActInTheOrderTyped) {
  {
    SCOPED_TRACE("Down F10: the contact first, the key nothing in its field");
    Scenario s;
    onTwenty().startIn(s);
    s.queue(Down).queue(F10).run();
    EXPECT_EQ(s.text(9, 3, 11), "HIS CALL > ") << s.dump();
    EXPECT_EQ(s.cell(9, 3).bg, 7) << "the call is being entered";
    s.line("w1new");
    enters(s, kNewContactLines - 1);
    const std::string log = s.file("LOGS/Loga.dat");
    ASSERT_EQ(log.size(), 2 * sizeof(LogRecord)) << s.dump();
    EXPECT_EQ(getText(recordOf<LogRecord>(log, 2).HisCall), "W1NEW       ");
    EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << "no settings menu after it";
  }
  {
    SCOPED_TRACE("a pasted contact holding F1 after the call, CHECK on");
    Scenario s;
    Station st = onTwenty();
    setText(st.station.CheckDefault, "ON ");
    st.startIn(s);
    s.queue(Down);
    const std::vector<std::string> lines = {"w1new", "", "bob", "2 oak st", "", "", "", "7.15", "50"};
    for (size_t i = 0; i < lines.size(); ++i) {
      s.device().pushText(lines[i]);
      s.queue(Enter);
      if (i == 0) s.queue(F1);  // caught in the call's field, then its notice's ENTER
    }
    s.run();
    EXPECT_EQ(s.program().CheckSwitch, "ON ");
    enters(s, kNewContactLines - 8);
    const std::string log = s.file("LOGS/Loga.dat");
    ASSERT_EQ(log.size(), 2 * sizeof(LogRecord)) << s.dump();
    const LogRecord stored = recordOf<LogRecord>(log, 2);
    EXPECT_EQ(getText(stored.Name).substr(0, 4), "BOB ");
    EXPECT_EQ(getText(stored.Address).substr(0, 9), "2 OAK ST ");
    EXPECT_EQ(getText(stored.Frequency), "7.15   ");
    EXPECT_EQ(getText(stored.Power), "50  ");
    EXPECT_EQ(getText(stored.Band), "40 ");
  }
}

TEST(ContactEntry, ProfileNeverSetUpMakesNoSetUp) {
  Scenario s;
  Station st;
  st.station.SplitEntry[0] = '\0';
  st.startIn(s).press(Down).line("n1aaa");
  enters(s, kNewContactLines);  // the band is asked as well
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), "");
  EXPECT_EQ(recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 1).OperatingRecordNumber.get(), 0);
}

TEST(ContactEntry, SwitchNoticesAndTheTenTenNumber) {
  Scenario s;
  Station st = onTwenty();
  for (auto* d : {&st.station.CheckDefault, &st.station.WasDefault, &st.station.TenTenDefault,
                  &st.station.CountyDefault})
    setText(*d, "ON ");
  st.startIn(s).press(Down).line("k3ccc");
  EXPECT_EQ(s.text(23, 20, 43), ">> CALL CHECK NOT AVAILABLE THIS VERSION <<") << s.dump();
  s.enter();
  enters(s, 2);  // the notice stays until the state list, one row up after its ENTER
  EXPECT_EQ(s.text(22, 20, 43), ">> CALL CHECK NOT AVAILABLE THIS VERSION <<") << s.dump();
  enters(s, 13);  // steps 4-17 but the band
  EXPECT_EQ(s.text(15, 70, 10), "TEN/TEN # ");
  EXPECT_EQ(s.cell(15, 70).bg, 7) << "the ten/ten number is asked";
  s.line("5678").enter();

  // The contact is on the disk before the notices.
  EXPECT_EQ(s.file("LOGS/Loga.dat").size(), 2 * sizeof(LogRecord));
  EXPECT_EQ(s.text(18, 5, 22), "-- ENTERED INTO LOG --");
  EXPECT_EQ(s.cell(18, 5).fg, 30);
  EXPECT_EQ(s.text(23, 20, 36), ">> WAS NOT AVAILABLE THIS VERSION <<") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(23, 20, 39), ">> COUNTY NOT AVAILABLE THIS VERSION <<") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  EXPECT_EQ(getText(recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 2).TenTenNumber), "5678    ");
}

TEST(ContactEntry, SoundOnPlaysTheEnteredTune) {
  Scenario s;
  Station st = onTwenty();
  st.station.SoundEffects[0] = 'Y';
  st.startIn(s).press(Down);
  enters(s, kNewContactLines);
  ASSERT_EQ(s.device().tunes.size(), 1u);
  EXPECT_EQ(s.device().tunes[0], s.console().noteParser().parse("L16 o4 X", "C D E G E G"));
}

TEST(ContactEntry, StateFieldShowsTheChosenStateList) {
  Scenario s;
  onTwenty().startIn(s).press(Down);
  enters(s, 4);
  EXPECT_EQ(s.text(21, 25, 27), "--- STATES ABREVIATIONS ---") << s.dump();
  EXPECT_EQ(s.text(22, 3, 6), "AL  AK");
  s.line("ri");
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << "the legend after the state";

  s.program().StateListMode = 1;
  enters(s, kNewContactLines - 5).press(Down);
  enters(s, 4);
  EXPECT_EQ(s.text(9, 25, 30), "-- FULL STATES ABREVIATIONS --") << s.dump();
  EXPECT_EQ(s.text(11, 3, 13), "AL -- ALABAMA");
  s.enter();
  EXPECT_EQ(s.text(11, 3, 16), "RI -- RHODE ISLA");
  s.enter();
  // The log screen is painted again, the state asked over it.
  EXPECT_EQ(s.text(13, 6, 8), "STATE > ") << s.dump();
  EXPECT_EQ(s.cell(13, 6).bg, 7);
  EXPECT_EQ(s.text(20, 1, 3), "~~~");
  s.line("vt");
  enters(s, kNewContactLines - 5);
  EXPECT_EQ(getText(recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 3).State).substr(0, 3), "VT ");
}

TEST(ContactEntry, NonCurrentContactTakesTheTypedTimeOnce) {
  Scenario s;
  onTwenty().startIn(s);
  Program& p = s.program();
  p.TimeChangeChoice = "2";
  p.NonCurrentFlag = 1;
  p.ClockDate = "12/24/89";
  p.ClockTime = "23:15:00";
  s.wait(1.5);
  // The station information editor first, then the contact.
  EXPECT_EQ(s.cell(4, 55).bg, 7) << s.dump();
  enters(s, 7 + kNewContactLines);

  const auto stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 2);
  EXPECT_EQ(getText(stored.Date), "12/24/89");
  EXPECT_EQ(getText(stored.UtcTime), "23:15:00");
  EXPECT_EQ(stored.OperatingRecordNumber.get(), 3);  // the editor's set-up, then the band step's
  EXPECT_EQ(p.TimeChangeChoice, "");
  EXPECT_EQ(p.NonCurrentFlag, 0);
  s.wait(1.5);
  EXPECT_EQ(s.text(2, 12, 7), "DATE > ") << "the clock runs again";
}

// The 32,768th contact or set-up cannot be numbered in the files.
class SixteenBitLimit : public ::testing::Test {
 protected:
  // Full files, made sparse so the fixture stays quick.
  static void fill(Scenario& s, const std::string& name, size_t recordLength) {
    s.withFile("LOGS/" + name, "");
    std::filesystem::resize_file(s.base() / "LOGS" / name, kMaxRecords * recordLength);
  }
  void expectUnchanged(Scenario& s) {
    EXPECT_EQ(s.file("LOGS/Loga.dat").size(), logBytes);
    EXPECT_EQ(s.file("LOGS/ScrDat.dat").size(), scrBytes);
  }
  size_t logBytes = 0, scrBytes = 0;
};

TEST_F(SixteenBitLimit, FullLogRefusesTheContactBeforeItIsTyped) {
  Scenario s;
  Station st = onTwenty();
  st.contacts.clear();
  s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(st.station));
  s.withFile("LOGS/ScrDat.dat", bytesOf(st.setUps));
  fill(s, "Loga.dat", sizeof(LogRecord));
  logBytes = kMaxRecords * sizeof(LogRecord);
  scrBytes = sizeof(OperatingRecord);
  s.start().enter().wait(1.0).press(Down);
  EXPECT_EQ(s.text(23, 20, 53), ">> LOG IS FULL: 32767 ENTRIES. NOTHING WAS STORED. <<") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  EXPECT_EQ(s.program().EntryStep, 0);
  expectUnchanged(s);

  // A non-current contact is given up, or the log screen would ask again.
  s.program().TimeChangeChoice = "2";
  s.program().NonCurrentFlag = 1;
  s.wait(1.5);
  EXPECT_EQ(s.text(23, 20, 14), ">> LOG IS FULL") << s.dump();
  s.enter().wait(1.0);
  EXPECT_EQ(s.program().TimeChangeChoice, "");
  EXPECT_EQ(s.program().NonCurrentFlag, 0);
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  expectUnchanged(s);
}

TEST_F(SixteenBitLimit, FullStationFileRefusesNewSetUps) {
  for (const char split : {'N', 'Y'}) {
    Scenario s;
    Station st = onTwenty();
    st.station.SplitEntry[0] = split;
    s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(st.station));
    s.withFile("LOGS/Loga.dat", bytesOf(st.contacts));
    fill(s, "ScrDat.dat", sizeof(OperatingRecord));
    logBytes = sizeof(LogRecord);
    scrBytes = kMaxRecords * sizeof(OperatingRecord);
    s.start().enter().wait(1.0);
    for (const std::string& key : {Down, Up}) {
      s.press(key);
      EXPECT_EQ(s.text(23, 20, 59), ">> STATION FILE FULL: 32767 SET-UPS. NOTHING WAS STORED. <<")
          << split << "\n" << s.dump();
      s.enter().wait(1.0);
      EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
    }
    EXPECT_EQ(s.program().CurrentOperatingRecord, kMaxRecords);
    expectUnchanged(s);
  }
}

}  // namespace qsopad::test
