#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

Station threeContacts() {
  Station st;
  st.setUps = {setUp("BOB", "14.205", "20 "), setUp("BOB", "7.15", "40 ")};
  st.contacts = {contact("K1AAA", 1), contact("K2BBB", 1), contact("K3CCC", 2)};
  return st;
}

// PgDn, the answers, and on to the field steps or the end of the menu.
Scenario& answer(Scenario& s, std::initializer_list<const char*> lines) {
  s.press(PgDn);
  for (const char* l : lines) say(s, l);
  return s;
}

constexpr const char* kDeletionText = "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.";

}  // namespace

TEST(EditMenu, AnswersLeadWhereTheyShould) {
  struct Case {
    std::vector<const char*> lines;
    int row, col;
    const char* shown;
  };
  const char* menu = "(1) EDIT LOG. (2) EXIT.";
  const char* choice = "(1) DELETE ENTRY.  (2) EDIT ENTRY.";
  const Case cases[] = {
      {{"3"}, 23, 25, menu},
      {{""}, 23, 25, menu},
      {{"12"}, 23, 30, "ENTER LOG #. "},  // the first character counts
      {{"1", ""}, 23, 25, menu},
      {{"1", "-3"}, 23, 25, menu},
      {{"1", "4"}, 23, 20, ">> NO LOG # 4: THE LOG HOLDS 1 TO 3 <<"},
      {{"1", "4", ""}, 23, 25, menu},
      {{"1", "2", "n"}, 23, 25, menu},
      {{"1", "2", "No"}, 23, 25, menu},
      {{"1", "2", ""}, 23, 20, choice},
      {{"1", "2", "yes"}, 23, 20, choice},
      {{"1", "2", "x"}, 23, 20, choice},
      {{"1", "2", "", "3"}, 23, 25, menu},
      {{"1", "3", "", "1"}, 23, 20, "DO NOT DELETE LAST ENTRY, USE EDIT."},
      {{"1", "3", "", "12"}, 23, 20, "DO NOT DELETE LAST ENTRY, USE EDIT."},
      {{"1", "3", "", "1", ""}, 23, 25, menu},
      {{"1", "2", "", "2"}, 18, 5, "-- EDITING LOG --"},
      {{"1", "2", "", "21"}, 18, 5, "-- EDITING LOG --"},
      {{"2"}, 21, 4, " -> STATION INFO."},
  };
  for (const Case& c : cases) {
    Scenario s;
    const Station st = threeContacts();
    st.startIn(s).press(PgDn);
    std::string trail;
    for (const char* l : c.lines) {
      say(s, l);
      trail += std::string("[") + l + "]";
    }
    const std::string shown = c.shown;
    EXPECT_EQ(s.text(c.row, c.col, static_cast<int>(shown.size())), shown) << trail << "\n" << s.dump();
    EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts)) << trail;
  }
}

// The number and the two waits read one item: a comma, or a number that is
// not one, is answered with "Redo from start" and the prompt asked again.
TEST(EditMenu, OneItemPromptsAskAgain) {
  struct Case {
    std::vector<const char*> before;
    const char* bad;
    const char* prompt;
  };
  const Case cases[] = {
      {{"1"}, "abc", "ENTER LOG #. "},
      {{"1"}, "1,2", "ENTER LOG #. "},
      {{"1", "3", "", "1"}, "a,b", "PRESS ENTER."},
      {{"1", "2", "", "1"}, "a,b", "ENTER TO CONTINUE. "},
  };
  for (const Case& c : cases) {
    Scenario s;
    threeContacts().startIn(s).press(PgDn);
    for (const char* l : c.before) say(s, l);
    s.line(c.bad);
    std::string rows;
    for (int r = 21; r <= 25; ++r) rows += s.row(r);
    EXPECT_NE(rows.find("Redo from start"), std::string::npos) << c.bad << "\n" << s.dump();
    EXPECT_NE(s.row(25).find(c.prompt), std::string::npos) << c.bad << "\n" << s.dump();
  }
}

// An answer typed to the end of its row and one character past it, that
// character erased: ENTER moves down one row, so "Redo from start" stands
// right below the answer, with nothing scrolled away.
TEST(EditMenu, BackspaceOverAWrappedCharacterThenEnterMovesDownOneRow) {
  Scenario s;
  threeContacts().startIn(s).press(PgDn).line("1");
  ASSERT_EQ(s.text(23, 30, 13), "ENTER LOG #. ") << s.dump();
  s.type(std::string(38, 'x') + "y");
  ASSERT_EQ(s.text(24, 1, 1), "y") << s.dump();
  s.press(Backspace).enter();
  EXPECT_EQ(s.text(23, 30, 51), "ENTER LOG #. " + std::string(38, 'x')) << s.dump();
  EXPECT_EQ(s.text(24, 1, 16), "Redo from start ") << s.dump();
  EXPECT_EQ(s.text(25, 1, 13), "ENTER LOG #. ");
}

TEST(EditMenu, EditWithEnterEverywhereRewritesTheContactUnchanged) {
  Scenario s;
  const Station st = threeContacts();
  st.startIn(s);
  answer(s, {"1", "1", "", "2"});
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  1  ") << s.dump();
  enters(s, 12);
  EXPECT_EQ(s.cell(11, 48).bg, 7) << "the band is asked in an edit";
  enters(s, kEditLines - 12);
  EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ") << s.dump();
  s.enter();

  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts));
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(st.setUps));
  // The last contact of the log is shown again, with its set-up.
  EXPECT_EQ(s.text(9, 14, 5), "K3CCC") << s.dump();
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  3  ");
  EXPECT_EQ(s.text(5, 42, 7), "7.15   ");
  EXPECT_EQ(s.program().EditLogNumber, 0);
  EXPECT_EQ(s.program().EditChoice, "");
}

TEST(EditMenu, ChangedFrequencyKeepsTheBandAsked) {
  Scenario s;
  const Station st = threeContacts();
  st.startIn(s);
  answer(s, {"1", "2", "", "2"});
  s.enter().line("bill");
  enters(s, 4).line("7.15");
  enters(s, kEditLines - 7);
  s.enter();
  LogRecord want = st.contacts[1];
  setText(want.Name, "BILL");
  setText(want.Frequency, "7.15");  // the band stays "20 ": nothing derives it in an edit
  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(std::vector{st.contacts[0], want, st.contacts[2]}));
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(st.setUps));
}

TEST(EditMenu, DeleteMarksTheEntryAndEditRestoresIt) {
  Scenario s;
  Station st = threeContacts();
  st.station.SoundEffects[0] = 'Y';
  st.startIn(s);
  s.program().NonCurrentFlag = 1;
  answer(s, {"1", "2", "", "1", ""});

  LogRecord deleted = st.contacts[1];
  setText(deleted.QslReceived, "D");
  setText(deleted.Comments, kDeletionText);
  EXPECT_EQ(getText(deleted.Comments).back(), ' ');
  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(std::vector{st.contacts[0], deleted, st.contacts[2]}));
  EXPECT_EQ(s.program().NonCurrentFlag, 0);
  EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  3 ") << s.dump();
  ASSERT_EQ(s.device().tunes.size(), 2u);
  EXPECT_EQ(s.device().tunes[0], s.console().noteParser().parse("T225 O1 L4 E- L4 E- L14 E- L4 E-"));

  // Restored as the deletion text says: the "D" replaced, the comment changed.
  answer(s, {"1", "2", "", "2"});
  enters(s, 16).line("n").line("back again").enter();
  LogRecord restored = st.contacts[1];
  setText(restored.Comments, "BACK AGAIN");
  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(std::vector{st.contacts[0], restored, st.contacts[2]}));
  EXPECT_EQ(s.device().tunes.size(), 3u);
}

TEST(EditMenu, RefusedEntryStaysTheTemplateOfTheNextContact) {
  Scenario s;
  const Station st = threeContacts();
  st.startIn(s);
  answer(s, {"1", "1", "n", "2"});
  EXPECT_EQ(s.program().EditLogNumber, 0);
  EXPECT_EQ(s.text(9, 14, 5), "K1AAA") << s.dump();
  s.press(Down);
  enters(s, kNewContactLines);
  EXPECT_EQ(getText(recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 4).HisCall), "K1AAA       ");
}

// However the menu is left, no entry stays chosen: the contacts that follow
// show their own log numbers, and the full repaint its legend.
TEST(EditMenu, LeavingTheMenuLeavesNoEntryChosen) {
  const std::vector<std::vector<const char*>> ways = {
      {"1", "2", "n", "2"},          // N at the question, then EXIT
      {"1", "3", "", "1", "", "2"},  // the last entry refused for deletion, then EXIT
  };
  for (const auto& way : ways) {
    Scenario s;
    threeContacts().startIn(s);
    s.press(PgDn);
    for (const char* l : way) say(s, l);
    EXPECT_EQ(s.program().EditLogNumber, 0) << way.size();
    EXPECT_EQ(s.program().EditChoice, "") << way.size();
    s.press(Down);
    enters(s, kNewContactLines);
    EXPECT_EQ(s.text(16, 50, 11), "LOG # >  4 ") << way.size() << "\n" << s.dump();
    s.wait(1.1).press(F8).enter();  // a side screen's full repaint
    EXPECT_EQ(s.text(16, 50, 11), "LOG # >  4 ") << way.size() << "\n" << s.dump();
    EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << way.size();
  }
}

TEST(EditMenu, SplitEntryOnRewritesTheContactsOwnSetUp) {
  Scenario s;
  Station st = threeContacts();
  st.station.SplitEntry[0] = 'Y';
  st.startIn(s);
  answer(s, {"1", "2", "", "2"});
  // ENTER at the operator of set-up 1 keeps it: the owner's name is the
  // default of a new first set-up only.
  s.enter().line("ft-1000");
  enters(s, 5 + kEditLines).enter();
  OperatingRecord changed = st.setUps[0];
  setText(changed.Transceiver, "FT-1000");
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(std::vector{changed, st.setUps[1]}));
  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts));
  EXPECT_EQ(s.program().CurrentOperatingRecord, 2);

  // The next new contact's set-up still comes after the last one.
  s.press(Down);
  enters(s, 7 + kEditLines);
  EXPECT_EQ(s.file("LOGS/ScrDat.dat").size(), 3 * sizeof(OperatingRecord));
  EXPECT_EQ(recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 4).OperatingRecordNumber.get(), 3);
}

// Contacts stored before any set-up was made name set-up 0; others may name
// one that this ScrDat.dat does not hold. Neither is read or written.
TEST(EditMenu, ContactWithoutASetUpOnFileIsShownAndEditedWithoutOne) {
  for (const int number : {0, 5}) {
    Scenario s;
    Station st = threeContacts();
    st.station.SplitEntry[0] = 'Y';
    st.contacts[0].OperatingRecordNumber.set(number);
    st.startIn(s);
    answer(s, {"1", "1"});
    EXPECT_EQ(s.text(22, 25, 41), "NO STATION SET-UP ON FILE FOR THIS ENTRY.") << number << "\n" << s.dump();
    EXPECT_EQ(s.text(5, 16, 1), std::string(1, '\0')) << "an empty station panel";
    s.enter().line("2");
    EXPECT_EQ(s.cell(9, 3).bg, 7) << "straight to the call sign\n" << s.dump();
    enters(s, kEditLines).enter();
    EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts)) << number;
    EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(st.setUps)) << number;
  }
}

TEST(EditMenu, EmptyLogHasNothingToEdit) {
  Scenario s;
  Station st;
  st.startIn(s);
  answer(s, {"1", "1"});
  EXPECT_EQ(s.text(23, 20, 34), ">> NO LOG # 1: THE LOG IS EMPTY <<") << s.dump();
  s.enter().line("2");
  EXPECT_EQ(s.file("LOGS/Loga.dat"), "");
  EXPECT_EQ(s.program().EditLogNumber, 0);
}

// An edit shows each contact with its own set-up; once it is over, the
// set-up in force before it is in force again, and the next contact's.
TEST(EditMenu, AnOperatorSetJustBeforeAnEditStaysInForce) {
  Scenario s;
  threeContacts().startIn(s);
  s.press(Up).line("alice");
  enters(s, 6);
  ASSERT_EQ(s.text(4, 55, 5), "ALICE") << s.dump();
  answer(s, {"1", "1", "", "2"});
  EXPECT_EQ(s.text(4, 55, 5), "BOB  ") << "the contact edited shows its own set-up";
  enters(s, kEditLines);
  s.enter();
  EXPECT_EQ(s.text(9, 14, 5), "K3CCC") << s.dump();
  EXPECT_EQ(s.text(4, 55, 25), "ALICE" + std::string(20, ' ')) << s.dump();

  s.press(Down);
  enters(s, kNewContactLines);
  const std::string scrDat = s.file("LOGS/ScrDat.dat");
  const LogRecord stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 4);
  ASSERT_EQ(scrDat.size(), 4 * sizeof(OperatingRecord));
  ASSERT_EQ(stored.OperatingRecordNumber.get(), 4);
  EXPECT_EQ(getText(recordOf<OperatingRecord>(scrDat, 4).Operator), "ALICE" + std::string(20, ' '));
}

}  // namespace qsopad::test
