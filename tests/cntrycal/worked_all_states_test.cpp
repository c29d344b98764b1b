// Worked all states: the count from the log, and F5 with QSOPAD_WAS=1.
#include "cntrycal/worked_all_states.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/extra_fields.h"
#include "frame/record_file.h"
#include "loga/logbook_fixture.h"
#include "settings/state_lists.h"

namespace qsopad::test {

namespace {

struct Qso {
  const char* state;
  const char* band;
  const char* received;  // "D" is deleted
};

LogRecord entry(const Qso& q) {
  LogRecord r = contact("K1ABC", 1);
  setText(r.State, q.state);
  setText(r.Band, q.band);
  setText(r.QslReceived, q.received);
  return r;
}

size_t indexOf(const std::string& state) {
  const auto& states = awardStates();
  return static_cast<size_t>(std::find(states.begin(), states.end(), state) - states.begin());
}

Station withStates(const std::vector<Qso>& qsos) {
  Station st;
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  for (const Qso& q : qsos) st.contacts.push_back(entry(q));
  return st;
}

std::vector<std::string> header(const Scenario& s) {
  std::vector<std::string> out;
  for (int r = 1; r <= 7; ++r) out.push_back(s.row(r));
  return out;
}

Scenario& wasOn(Scenario& s) { return s.withEnv("QSOPAD_WAS", "1"); }

// The grid's cell of a state: ten to a row from column 6, every other row
// from row 11, seven columns apart.
int cellRow(const std::string& state) { return 11 + 2 * static_cast<int>(indexOf(state) / 10); }
int cellCol(const std::string& state) { return 6 + 7 * static_cast<int>(indexOf(state) % 10); }
std::string cellText(const Scenario& s, const std::string& state) { return s.text(cellRow(state), cellCol(state), 6); }

}  // namespace

TEST(WorkedAllStates, TheAwardsStatesAreTheListsWithoutDc) {
  const auto& states = awardStates();
  ASSERT_EQ(states.size(), 50u);
  EXPECT_EQ(states.front(), "AL");
  EXPECT_EQ(states.back(), "WY");
  EXPECT_EQ(indexOf("DC"), 50u);
  for (const std::string& s : states) EXPECT_TRUE(isStateAbbreviation(s)) << s;
}

TEST(WorkedAllStates, CountsFromEveryContactNotDeleted) {
  struct Case {
    const char* what;
    std::vector<Qso> log;
    const char* band;  // "" for all bands
    int worked, confirmed;
    std::vector<std::pair<const char*, StateMark>> marks;
  };
  using M = StateMark;
  const Case cases[] = {
      {"an empty log", {}, "", 0, 0, {{"MA", M::NotWorked}}},
      {"a log of one contact", {{"MA", "20 ", "N"}}, "", 1, 0, {{"MA", M::Worked}, {"CT", M::NotWorked}}},
      {"QSL received confirms", {{"MA", "20 ", "Y"}}, "", 1, 1, {{"MA", M::Confirmed}}},
      {"a deleted contact", {{"MA", "20 ", "D"}}, "", 0, 0, {{"MA", M::NotWorked}}},
      {"DC is no state of the award", {{"DC", "20 ", "Y"}}, "", 0, 0, {}},
      {"a name is no abbreviation",
       {{"NEW YORK", "20 ", "Y"}, {"N", "20 ", "Y"}, {"NYC", "20 ", "Y"}},
       "",
       0,
       0,
       {{"NY", M::NotWorked}}},
      {"blanks and lower case still name it", {{" ny", "20 ", "Y"}}, "", 1, 1, {{"NY", M::Confirmed}}},
      {"confirmed stays confirmed", {{"ME", "20 ", "Y"}, {"ME", "40 ", "N"}}, "", 1, 1, {{"ME", M::Confirmed}}},
      {"worked, then confirmed", {{"ME", "20 ", "N"}, {"ME", "40 ", "Y"}}, "", 1, 1, {{"ME", M::Confirmed}}},
      {"one band: 40",
       {{"ME", "20 ", "Y"}, {"ME", "40 ", "N"}, {"VT", "20 ", "N"}},
       "40",
       1,
       0,
       {{"ME", M::Worked}, {"VT", M::NotWorked}}},
      {"one band: 20",
       {{"ME", "20 ", "Y"}, {"ME", "40 ", "N"}, {"VT", "20 ", "N"}},
       "20",
       2,
       1,
       {{"ME", M::Confirmed}, {"VT", M::Worked}}},
      {"a band with none", {{"ME", "20 ", "Y"}}, "80", 0, 0, {{"ME", M::NotWorked}}},
      {"UHF", {{"HI", "UHF", "Y"}, {"AK", "2  ", "Y"}}, "UHF", 1, 1, {{"HI", M::Confirmed}, {"AK", M::NotWorked}}},
  };
  for (const Case& c : cases) {
    StateTally t(c.band);
    for (const Qso& q : c.log) t.add(entry(q));
    EXPECT_EQ(t.worked(), c.worked) << c.what;
    EXPECT_EQ(t.confirmed(), c.confirmed) << c.what;
    for (const auto& [state, mark] : c.marks) EXPECT_EQ(t.mark(indexOf(state)), mark) << c.what << ": " << state;
  }

  // All fifty.
  StateTally all;
  for (const std::string& s : awardStates()) all.add(entry({s.c_str(), "20 ", "Y"}));
  EXPECT_EQ(all.worked(), 50);
  EXPECT_EQ(all.confirmed(), 50);
}

// A confirmation LoTW holds counts as a card does; one kept for another
// contact at that log number does not.
TEST(WorkedAllStates, ALotwConfirmationCountsAsConfirmed) {
  TempDir dir;
  const std::vector<LogRecord> log = {entry({"MA", "20 ", "N"}), entry({"CT", "20 ", "N"}), entry({"VT", "40 ", "N"})};
  writeFile(dir.path() / "Loga.dat", bytesOf(log));
  ExtraFrame frame;
  frame.set(1, log[0], {{"LOTW_QSL_RCVD", "Y"}});
  frame.set(2, entry({"CT", "40 ", "N"}), {{"LOTW_QSL_RCVD", "Y"}});  // not the contact stored there
  frame.set(3, log[2], {{"LOTW_QSL_RCVD", "N"}});
  writeFile(dir.path() / "Extras.dat", frame.bytes());
  RecordFile loga(sizeof(LogRecord));
  loga.open((dir.path() / "Loga.dat").string(), true);
  const StateTally t = tallyStates(loga, "");
  EXPECT_EQ(t.worked(), 3);
  EXPECT_EQ(t.confirmed(), 1);
  EXPECT_EQ(t.mark(indexOf("MA")), StateMark::Confirmed);
  EXPECT_EQ(t.mark(indexOf("CT")), StateMark::Worked);
  EXPECT_EQ(t.mark(indexOf("VT")), StateMark::Worked);
}

// A contact logged without a state counts for the state a LoTW report
// filled in beside it; a state the operator typed is the one that counts.
TEST(WorkedAllStates, AStateKeptBesideTheLogCountsWhereTheRecordHasNone) {
  TempDir dir;
  const std::vector<LogRecord> log = {entry({"", "20 ", "N"}), entry({"VT", "20 ", "N"}), entry({"", "40 ", "D"}),
                                      entry({"", "40 ", "N"})};
  writeFile(dir.path() / "Loga.dat", bytesOf(log));
  ExtraFrame frame;
  frame.set(1, log[0], {{"LOTW_QSL_RCVD", "Y"}, {"STATE", "RI"}});
  frame.set(2, log[1], {{"STATE", "NH"}});
  frame.set(3, log[2], {{"STATE", "ME"}});  // deleted
  frame.set(4, log[3], {{"STATE", "ON"}});  // none of the 50
  writeFile(dir.path() / "Extras.dat", frame.bytes());
  RecordFile loga(sizeof(LogRecord));
  loga.open((dir.path() / "Loga.dat").string(), true);
  const StateTally t = tallyStates(loga, "");
  EXPECT_EQ(t.worked(), 2);
  EXPECT_EQ(t.confirmed(), 1);
  EXPECT_EQ(t.mark(indexOf("RI")), StateMark::Confirmed);
  EXPECT_TRUE(t.byLotwOnly(indexOf("RI")));
  EXPECT_EQ(t.mark(indexOf("VT")), StateMark::Worked);
  for (const char* none : {"NH", "ME"}) EXPECT_EQ(t.mark(indexOf(none)), StateMark::NotWorked) << none;
}

// F5 tells a state LoTW confirmed from one a card confirmed: L beside C, in
// colours of its own, and the key names it only when the grid shows it.
TEST(WorkedAllStates, ALotwConfirmationShowsAsLApartFromACard) {
  const Station st = withStates({{"MA", "20 ", "N"}, {"CT", "20 ", "Y"}, {"CT", "40 ", "N"}, {"VT", "20 ", "N"}});
  ExtraFrame frame;
  frame.set(1, st.contacts[0], {{"LOTW_QSL_RCVD", "Y"}});
  frame.set(3, st.contacts[2], {{"LOTW_QSL_RCVD", "Y"}});  // CT has a card as well
  frame.set(4, st.contacts[3], {{"LOTW_QSL_SENT", "Y"}});  // sent, not confirmed
  const std::string key = " W  WORKED     C  CONFIRMED (QSL RCVD)";
  Scenario s;
  wasOn(s).withFile("LOGS/Extras.dat", frame.bytes());
  st.startIn(s).press(F5);
  EXPECT_EQ(cellText(s, "MA"), " MA L ") << s.dump();
  EXPECT_EQ(cellText(s, "CT"), " CT C ");
  EXPECT_EQ(cellText(s, "VT"), " VT W ");
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 3 OF 50   CONFIRMED 2 OF 50");
  EXPECT_EQ(s.text(22, 24, 46), key + " L  LOTW");
  const Cell l = s.cell(cellRow("MA"), cellCol("MA")), c = s.cell(cellRow("CT"), cellCol("CT"));
  EXPECT_NE(std::pair(l.fg, l.bg), std::pair(c.fg, c.bg));
  EXPECT_EQ(s.cell(22, 24 + static_cast<int>(key.size()) + 1).bg, l.bg);
  s.line("40");  // on 40 m CT is confirmed by LoTW alone
  EXPECT_EQ(cellText(s, "CT"), " CT L ") << s.dump();
  EXPECT_EQ(cellText(s, "MA"), " MA   ");
  s.line("80");  // nothing LoTW confirmed on 80 m: the key as without it
  EXPECT_EQ(trimRight(s.row(22)), std::string(23, ' ') + key) << s.dump();
}

TEST(WorkedAllStates, AnswersChooseABandOrAll) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"ALL", ""},          {"all", ""},         {"A", ""},          {"20", "20"},        {"20m", "20"},
      {"20 M", "20"},       {"160", "160"},      {"2", "2"},         {"6M", "6"},         {"uhf", "UHF"},
      {"70", std::nullopt}, {"M", std::nullopt}, {"", std::nullopt}, {"X", std::nullopt}, {"20 40", std::nullopt},
  };
  for (const auto& [answer, band] : cases) EXPECT_EQ(bandChoice(answer), band) << "'" << answer << "'";
}

TEST(WorkedAllStates, F5ShowsTheGridAndTheCountAndEnterReturns) {
  Scenario s;
  wasOn(s);
  const Station st = withStates({{"MA", "20 ", "Y"},
                                 {"CT", "40 ", "N"},
                                 {"CT", "20 ", "D"},
                                 {"DC", "20 ", "Y"},
                                 {"NEW YORK", "20 ", "Y"},
                                 {"WY", "40 ", "Y"}});
  st.startIn(s);
  const auto before = header(s);
  const std::string files[] = {s.file("LOGS/Loga.dat"), s.file("LOGS/ScrDat.dat"), s.file("LOGS/DataSet.dat")};

  s.press(F5);
  EXPECT_EQ(trimRight(s.row(9)), std::string(23, ' ') + "-- WORKED ALL STATES: ALL BANDS --") << s.dump();
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 3 OF 50   CONFIRMED 2 OF 50");
  EXPECT_EQ(cellText(s, "AL"), " AL   ");
  EXPECT_EQ(cellText(s, "MA"), " MA C ");
  EXPECT_EQ(cellText(s, "CT"), " CT W ");
  EXPECT_EQ(cellText(s, "WY"), " WY C ");
  EXPECT_EQ(cellText(s, "NY"), " NY   ");
  EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
  // Marks in colour as well as by letter; the screen black on cyan.
  EXPECT_EQ(s.cell(cellRow("MA"), cellCol("MA")).bg, 2);
  EXPECT_EQ(s.cell(cellRow("CT"), cellCol("CT")).bg, 1);
  EXPECT_EQ(s.cell(cellRow("AL"), cellCol("AL")).bg, 3);
  EXPECT_EQ(s.text(8, 1, 80), std::string(80, '~'));
  for (int row : {8, 9, 21, 25}) EXPECT_EQ(s.cell(row, 80).bg, 3) << row;
  EXPECT_EQ(header(s), before) << "the header stays";

  s.line("40");
  EXPECT_EQ(s.text(9, 26, 29), "-- WORKED ALL STATES: 40 M --") << s.dump();
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 2 OF 50   CONFIRMED 1 OF 50");
  EXPECT_EQ(cellText(s, "MA"), " MA   ");
  s.line("xyz");  // no band: the same count again
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 2 OF 50   CONFIRMED 1 OF 50");
  s.line("all");
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 3 OF 50   CONFIRMED 2 OF 50");

  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  EXPECT_EQ(s.text(9, 3, 11), "HIS CALL > ");
  s.press(F1);  // the keys are on at once
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
  EXPECT_EQ(s.file("LOGS/Loga.dat"), files[0]);
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), files[1]);
  EXPECT_EQ(s.file("LOGS/DataSet.dat"), files[2]);
}

TEST(WorkedAllStates, WithoutColourTheLettersMark) {
  Scenario s;
  wasOn(s);
  Station st = withStates({{"MA", "20 ", "Y"}, {"CT", "40 ", "N"}});
  st.station.ColorDisplay[0] = 'N';
  st.startIn(s).press(F5);
  EXPECT_EQ(cellText(s, "MA"), " MA C ") << s.dump();
  EXPECT_EQ(cellText(s, "CT"), " CT W ");
  for (const char* state : {"MA", "CT", "AL"}) {
    const Cell c = s.cell(cellRow(state), cellCol(state));
    EXPECT_EQ(c.fg, 7) << state;
    EXPECT_EQ(c.bg, 0) << state;
  }
}

TEST(WorkedAllStates, AnEmptyLogWorksNone) {
  Scenario s;
  wasOn(s);
  withStates({}).startIn(s).press(F5);
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 0 OF 50   CONFIRMED 0 OF 50") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.");
  EXPECT_EQ(s.file("LOGS/Loga.dat"), "");
}

TEST(WorkedAllStates, ALogRemovedUnderTheProgramIsStillCounted) {
  Scenario s;
  wasOn(s);
  withStates({{"MA", "20 ", "Y"}}).startIn(s);
  std::filesystem::remove(s.base() / "LOGS" / "Loga.dat");
  s.press(F5);
  EXPECT_EQ(s.text(21, 24, 34), "WORKED 1 OF 50   CONFIRMED 1 OF 50") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  EXPECT_FALSE(s.finished()) << s.ending();
}

TEST(WorkedAllStates, AnyOtherSettingKeepsThePlaceholder) {
  for (const char* value : {"0", "no", "maybe", ""}) {
    Scenario s;
    s.withEnv("QSOPAD_WAS", value);
    withStates({{"MA", "20 ", "Y"}}).startIn(s).press(F5);
    EXPECT_EQ(s.text(21, 30, 18), "DISPLAY WAS/COUNTY") << "'" << value << "'\n" << s.dump();
    EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<");
  }
}

}  // namespace qsopad::test

namespace qsopad::test {

// With WAS on and the setting on, the notice after a stored contact tells
// what it did for the award, in the window and with the wait of the notice
// it replaces: the keys of a contact are the same either way.
TEST(WorkedAllStates, TheNoticeAfterAContactSaysWhatItDidForTheAward) {
  const struct {
    const char* what;
    const char* setting;
    std::vector<Qso> log;
    const char* state;  // typed for the new contact, on 20 m
    const char* notice;
    int lotw = 0;  // the log number of a contact LoTW confirmed
  } cases[] = {
      {"a first contact with the state", "1", {{"MA", "20 ", "Y"}}, "ct", ">> NEW STATE: CT <<"},
      {"only a deleted one before", "1", {{"CT", "20 ", "D"}}, "ct", ">> NEW STATE: CT <<"},
      {"worked on 40 m only", "1", {{"CT", "40 ", "Y"}, {"CT", "80 ", "N"}}, "ct", ">> CT NEW ON 20 M <<"},
      {"worked on 20 m, confirmed",
       "1",
       {{"CT", "20 ", "N"}, {"CT", "40 ", "Y"}, {"CT", "20 ", "N"}},
       "ct",
       ">> CT WORKED 4 TIMES, CONFIRMED <<"},
      {"worked on 20 m, never confirmed", "1", {{"CT", "20 ", "N"}}, "ct", ">> CT WORKED 2 TIMES, NOT CONFIRMED <<"},
      {"worked on 20 m, confirmed by LoTW",
       "1",
       {{"CT", "20 ", "N"}, {"CT", "40 ", "N"}},
       "ct",
       ">> CT WORKED 3 TIMES, CONFIRMED <<",
       2},
      {"no state of the 50", "1", {{"CT", "20 ", "Y"}}, "on", ">> NO STATE FOR WAS <<"},
      {"DC is none of them", "1", {}, "dc", ">> NO STATE FOR WAS <<"},
      {"the setting off", "0", {{"CT", "20 ", "Y"}}, "ct", ">> WAS NOT AVAILABLE THIS VERSION <<"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.withEnv("QSOPAD_WAS", c.setting);
    Station st = withStates(c.log);
    setText(st.station.WasDefault, "ON ");
    if (c.lotw > 0) {
      ExtraFrame frame;
      frame.set(c.lotw, st.contacts[static_cast<size_t>(c.lotw - 1)], {{"LOTW_QSL_RCVD", "Y"}});
      s.withFile("LOGS/Extras.dat", frame.bytes());
    }
    st.startIn(s);
    s.press(Down).line("w1new");
    enters(s, 3);  // name, address, city
    s.line(c.state);
    enters(s, kNewContactLines - 5);
    EXPECT_EQ(trimRight(s.row(23)), std::string(19, ' ') + c.notice) << s.dump();
    EXPECT_EQ(s.cell(23, 20).bg, 3);
    EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
    ASSERT_EQ(s.file("LOGS/Loga.dat").size(), (c.log.size() + 1) * sizeof(LogRecord)) << "stored first";
    s.enter();
    EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  }
}

}  // namespace qsopad::test
