// The call check: with QSOPAD_CALL_CHECK=1 and CHECK on, the earlier
// contacts with the call typed at step 1, in the bottom window, and no wait.
#include <gtest/gtest.h>

#include <filesystem>

#include "cntrycal/worked_before.h"
#include "frame/extra_fields.h"
#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

// A contact with its own band, mode and QSL flags; "D" received is deleted.
LogRecord worked(const std::string& call, const std::string& date, const std::string& band, const std::string& mode,
                 const std::string& received) {
  LogRecord r = contact(call, 1);
  setText(r.Date, date);
  setText(r.Band, band);
  setText(r.Mode, mode);
  setText(r.QslReceived, received);
  return r;
}

Station checking(std::vector<LogRecord> contacts) {
  Station st;
  setText(st.station.CheckDefault, "ON ");
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  st.contacts = std::move(contacts);
  return st;
}

Scenario& callCheckOn(Scenario& s) { return s.withEnv("QSOPAD_CALL_CHECK", "1"); }

// A row without its ending blanks.
std::string shown(const Scenario& s, int row) { return trimRight(s.row(row)); }

// A row of the bottom window as the history prints it from column 6.
std::string historyRow(const std::string& line) { return std::string(5, ' ') + line; }

}  // namespace

TEST(WorkedBefore, CountsTheEarlierContactsWithTheCall) {
  struct Case {
    const char* what;
    std::vector<std::string> calls;  // the log in order; a leading '-' marks it deleted
    const char* call;
    int count;
    std::vector<int> newest;
  };
  const Case cases[] = {
      {"an empty log", {}, "W1AW", 0, {}},
      {"a log of one contact", {"W1AW"}, "W1AW", 1, {1}},
      {"a deleted contact", {"W1AW", "-W1AW", "K1ABC"}, "W1AW", 1, {1}},
      {"only deleted ones", {"-W1AW"}, "W1AW", 0, {}},
      {"a call typed in lower case", {"K1ABC", "W1AW"}, "w1aw", 1, {2}},
      {"blanks around the call", {"W1AW"}, "  W1AW ", 1, {1}},
      {"a longer call is another call", {"W1AWX", "W1AW/P", "W1A"}, "W1AW", 0, {}},
      {"the newest three, newest first", {"W1AW", "W1AW", "K1ABC", "W1AW", "W1AW", "W1AW"}, "W1AW", 5, {6, 5, 4}},
      {"a blank call has no history", {"", ""}, "   ", 0, {}},
  };
  for (const Case& c : cases) {
    WorkedBefore w(c.call);
    int n = 0;
    for (const std::string& call : c.calls) {
      const bool gone = !call.empty() && call[0] == '-';
      LogRecord r = contact(gone ? call.substr(1) : call, 1);
      if (gone) setText(r.QslReceived, "D");
      w.add(++n, r);
    }
    EXPECT_EQ(w.count(), c.count) << c.what;
    std::vector<int> newest;
    for (const PastContact& p : w.newest()) newest.push_back(p.logNo);
    EXPECT_EQ(newest, c.newest) << c.what;
  }
}

TEST(CallCheck, ShowsTheHistoryAndTheEntryGoesStraightOn) {
  Scenario s;
  callCheckOn(s);
  checking({worked("W1AW", "05-1-89", "20 ", "SSB", "N"), contact("K1ABC", 1),
            worked("W1AW", "05-9-89", "80 ", "CW ", "D"), worked("W1AW", "06-2-89", "40 ", "CW ", "Y"),
            contact("K2XYZ", 1)})
      .startIn(s);
  s.press(Down).line("w1aw");
  EXPECT_EQ(shown(s, 21), std::string(22, ' ') + ">> W1AW WORKED BEFORE: 2 CONTACTS <<") << s.dump();
  EXPECT_EQ(shown(s, 22), historyRow("LOG #    DATE        UTC         BAND    MODE    QSL SENT    QSL RCVD"));
  EXPECT_EQ(shown(s, 23), historyRow("    4    06-2-89     9:05:00     40      CW         Y           Y"));
  EXPECT_EQ(shown(s, 24), historyRow("    1    05-1-89     9:05:00     20      SSB        Y           N"));
  EXPECT_EQ(shown(s, 25), "");
  // The call-check notice's colours, over the whole window.
  for (int row : {21, 23, 25}) {
    EXPECT_EQ(s.cell(row, 1).fg, 0);
    EXPECT_EQ(s.cell(row, 1).bg, 3);
    EXPECT_EQ(s.cell(row, 80).bg, 3);
  }
  EXPECT_EQ(s.cell(10, 14).bg, 7) << "the name is asked at once";

  s.line("bob").enter();  // name, address
  EXPECT_EQ(shown(s, 23), historyRow("    4    06-2-89     9:05:00     40      CW         Y           Y"))
      << "the window stays until the state step";
  s.enter();  // city: the state step shows its list
  EXPECT_EQ(s.text(21, 25, 27), "--- STATES ABREVIATIONS ---") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << "the legend after the state";
  enters(s, kNewContactLines - 4);

  const std::string log = s.file("LOGS/Loga.dat");
  ASSERT_EQ(log.size(), 6 * sizeof(LogRecord)) << s.dump();
  const LogRecord stored = recordOf<LogRecord>(log, 6);
  EXPECT_EQ(getText(stored.HisCall), "W1AW        ");
  EXPECT_EQ(trimRight(getText(stored.Name)), "BOB") << "no answer went into a wait";
  EXPECT_EQ(getText(stored.Address), getText(contact("K2XYZ", 1).Address));
}

TEST(CallCheck, NotWorkedBeforeInAnEmptyLog) {
  Scenario s;
  callCheckOn(s);
  checking({}).startIn(s);
  s.press(Down).line("n1xyz");
  EXPECT_EQ(s.text(23, 26, 29), ">> N1XYZ NOT WORKED BEFORE <<") << s.dump();
  EXPECT_EQ(s.cell(23, 26).bg, 3);
  for (int row : {21, 22, 24, 25}) EXPECT_EQ(shown(s, row), "");
}

TEST(CallCheck, ABlankCallOrALogRemovedUnderTheProgramStillGoesOn) {
  Scenario s;
  callCheckOn(s);
  checking({contact("W1AW", 1)}).startIn(s);
  s.press(Down).line(" ");
  EXPECT_EQ(s.text(23, 27, 27), ">> NO CALL SIGN TO CHECK <<") << s.dump();
  EXPECT_EQ(s.cell(10, 14).bg, 7);
  enters(s, kNewContactLines - 1);
  ASSERT_EQ(s.file("LOGS/Loga.dat").size(), 2 * sizeof(LogRecord));

  // The log's name gone from the directory under the running program: the
  // check reads the log still open and the contact being typed goes on.
  std::filesystem::remove(s.base() / "LOGS" / "Loga.dat");
  s.wait(1.5).press(Down).line("W1AW");
  EXPECT_NE(s.row(21).find("W1AW WORKED BEFORE: 1 CONTACT"), std::string::npos) << s.dump();
  EXPECT_EQ(s.cell(10, 14).bg, 7) << "the name is asked";
  EXPECT_FALSE(s.finished()) << s.ending();
}

TEST(CallCheck, TheContactBeingEnteredDoesNotCountItself) {
  Scenario s;
  callCheckOn(s);
  checking({contact("W1AW", 1)}).startIn(s);
  s.press(Down).line("W1AW");
  EXPECT_EQ(s.text(21, 23, 35), ">> W1AW WORKED BEFORE: 1 CONTACT <<") << s.dump();
  EXPECT_EQ(s.text(23, 6, 9), "    1    ");
  EXPECT_EQ(shown(s, 24), "");
  enters(s, kNewContactLines - 1);
  ASSERT_EQ(s.file("LOGS/Loga.dat").size(), 2 * sizeof(LogRecord));

  // Stored, it is an earlier contact of the next one.
  s.wait(1.5).press(Down).enter();  // ENTER keeps the call
  EXPECT_EQ(s.text(21, 23, 36), ">> W1AW WORKED BEFORE: 2 CONTACTS <<") << s.dump();
  EXPECT_EQ(s.text(23, 6, 9), "    2    ");
  EXPECT_EQ(s.text(24, 6, 9), "    1    ");
}

TEST(CallCheck, AnEditLooksAtTheContactsBeforeTheOneEdited) {
  Scenario s;
  callCheckOn(s);
  checking({contact("W1AW", 1), contact("W1AW", 1), contact("W1AW", 1)}).startIn(s);
  s.press(PgDn).line("1").line("2").enter().line("2").enter();
  EXPECT_EQ(s.text(21, 23, 35), ">> W1AW WORKED BEFORE: 1 CONTACT <<") << s.dump();
  EXPECT_EQ(s.text(23, 6, 9), "    1    ");
  enters(s, kEditLines - 1);
  s.enter();  // the edit's "ENTER TO CONTINUE. "
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();

  s.wait(1.5).press(PgDn).line("1").line("1").enter().line("2").enter();
  EXPECT_EQ(s.text(23, 27, 28), ">> W1AW NOT WORKED BEFORE <<") << s.dump();
}

TEST(CallCheck, WithCheckOffNothingIsShown) {
  Scenario s;
  callCheckOn(s);
  Station st = checking({contact("W1AW", 1)});
  setText(st.station.CheckDefault, "OFF");
  st.startIn(s);
  s.press(Down).line("W1AW");
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  EXPECT_EQ(s.cell(10, 14).bg, 7);
}

TEST(CallCheck, AnyOtherSettingKeepsTheNotice) {
  for (const char* value : {"0", "off", "maybe", "2", " 1", ""}) {
    Scenario s;
    s.withEnv("QSOPAD_CALL_CHECK", value);
    checking({contact("W1AW", 1)}).startIn(s);
    s.press(Down).line("W1AW");
    EXPECT_EQ(s.text(23, 20, 43), ">> CALL CHECK NOT AVAILABLE THIS VERSION <<") << "'" << value << "'\n" << s.dump();
    EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
  }
}

}  // namespace qsopad::test

namespace qsopad::test {

// With the call check on, a new contact is offered the name and address the
// log knows for the call (its newest contact), or blanks for a call not
// worked before, in place of the previous contact's; every other field keeps
// the previous contact's value. With the setting off nothing changes.
TEST(CallCheck, FillsInWhatTheLogKnowsOfTheCall) {
  LogRecord older = contact("W1AW", 1), newer = contact("W1AW", 1), previous = contact("K2XYZ", 1);
  setText(older.Name, "OLD NAME");
  setText(newer.Name, "HIRAM");
  setText(newer.Address, "225 MAIN ST");
  setText(newer.City, "NEWINGTON");
  setText(newer.State, "CT");
  setText(newer.Zip, "06111");
  setText(previous.Name, "JANE");
  setText(previous.Address, "9 PINE RD");
  setText(previous.City, "ALBANY");
  setText(previous.State, "NY");
  setText(previous.Zip, "12201");
  setText(previous.Mode, "CW");
  const struct {
    const char* what;
    const char* setting;
    const char* call;
    const LogRecord& offered;  // whose name and address
    bool blank;
  } cases[] = {
      {"worked before: its newest contact", "1", "w1aw", newer, false},
      {"not worked before: blanks", "1", "n1new", previous, true},
      {"the setting off: the previous contact", "0", "w1aw", previous, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.withEnv("QSOPAD_CALL_CHECK", c.setting);
    checking({older, newer, previous}).startIn(s);
    s.press(Down).line(c.call);
    if (std::string(c.setting) == "0") s.enter();  // the notice
    auto expected = [&](const auto& field) { return c.blank ? std::string(field.size(), ' ') : getText(field); };
    const LogRecord& o = c.offered;
    EXPECT_EQ(s.text(10, 14, 25), expected(o.Name)) << s.dump();  // shown at once
    EXPECT_EQ(s.text(11, 14, 25), expected(o.Address));
    EXPECT_EQ(s.text(14, 14, 15), expected(o.Zip));
    EXPECT_EQ(s.cell(11, 14).fg, 0);
    EXPECT_EQ(s.cell(10, 14).bg, 7) << "the name is asked";
    enters(s, kNewContactLines - 1);
    const std::string log = s.file("LOGS/Loga.dat");
    ASSERT_EQ(log.size(), 4 * sizeof(LogRecord)) << s.dump();
    const LogRecord stored = recordOf<LogRecord>(log, 4);
    EXPECT_EQ(getText(stored.Name), expected(o.Name));
    EXPECT_EQ(getText(stored.Address), expected(o.Address));
    EXPECT_EQ(getText(stored.City), expected(o.City));
    EXPECT_EQ(getText(stored.State), expected(o.State));
    EXPECT_EQ(getText(stored.Zip), expected(o.Zip));
    EXPECT_EQ(getText(stored.Mode), "CW ") << "the other fields are the previous contact's";
  }

  // The edit of a stored contact keeps its own name and address.
  Scenario s;
  s.withEnv("QSOPAD_CALL_CHECK", "1");
  checking({older, newer, previous}).startIn(s);
  s.press(PgDn).line("1").line("3").enter().line("2").line("w1aw");
  enters(s, kEditLines - 1);
  s.enter();
  EXPECT_EQ(getText(recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 3).Name), getText(previous.Name));
}

// A confirmation LoTW holds shows as L beside the card's mark, and counts
// as confirmed for worked all states.
TEST(CallCheck, ALotwConfirmationShowsAsLBesideTheCard) {
  const std::vector<LogRecord> log = {worked("W1AW", "05-1-89", "20 ", "SSB", "N"),
                                      worked("W1AW", "06-2-89", "40 ", "CW ", "Y")};
  ExtraFrame frame;
  frame.set(1, log[0], {{"LOTW_QSL_RCVD", "Y"}});
  frame.set(2, log[1], {{"LOTW_QSL_RCVD", "Y"}, {"LOTW_QSLRDATE", "19890610"}});
  Scenario s;
  callCheckOn(s);
  s.withFile("LOGS/Extras.dat", frame.bytes());
  checking(log).startIn(s);
  s.press(Down).line("w1aw");
  EXPECT_EQ(shown(s, 23), historyRow("    2    06-2-89     9:05:00     40      CW         Y           Y L")) << s.dump();
  EXPECT_EQ(shown(s, 24), historyRow("    1    05-1-89     9:05:00     20      SSB        Y           N L"));
}

}  // namespace qsopad::test
