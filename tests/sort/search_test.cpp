// The F6 search through the whole program, on a log of 19 contacts.
#include <gtest/gtest.h>

#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

// One byte fills one screen cell, so offsets in an expected row agree with screen columns.
const std::string kBar = "\xBA";

// Entry 3 has a long name, 2 another city, 4 the call 4X4AB, 5 no set-up,
// 6 a set-up beyond ScrDat.dat, 7 is deleted, 9 is named 12 GAUGE and 12
// has a two-digit day.
std::vector<LogRecord> fixtureLog(int count = 19) {
  // Entry n sits at index n - 1, so log[1] is entry 2. The count must be at least 12, because
  // log[11] is changed whatever the count.
  std::vector<LogRecord> log;
  for (int n = 1; n <= count; ++n) log.push_back(fixtureEntry(n));
  setText(log[1].City, "SPRINGFIELD");
  setText(log[2].Name, "BARTHOLOMEW FITZGERALD JR");
  setText(log[2].State, "MASSACHUSETTS");
  setText(log[3].HisCall, "4X4AB");
  log[4].OperatingRecordNumber.set(0);
  log[5].OperatingRecordNumber.set(9);
  markDeleted(log[6]);
  setText(log[8].Name, "12 GAUGE");
  setText(log[11].Date, "06-15-89");
  // Entries from 13 on use the second set-up of ScrDat.dat, JANE ROE, so a full display has to
  // change set-ups between entries 12 and 13.
  for (int n = 13; n <= count; ++n) log[static_cast<size_t>(n - 1)].OperatingRecordNumber.set(2);
  return log;
}

// GoogleTest makes a new fixture object for each TEST_F, so every test here has its own directory,
// program and log.
struct SearchTest : ::testing::Test {
  Scenario s;
  void SetUp() override {
    withLog(s, fixtureLog());
    s.start().enter();  // skips the setup
  }
  // F6 with the display ("1" full, "2" short) and the method.
  void search(const std::string& display, const std::string& method) {
    // Each answer is a line of its own: the first goes to the display menu, the second to the
    // method menu (1 call sign, 2 parameter, 3 listing).
    s.press(F6).line(display).line(method);
  }
  // The call signs of the short display's rows 8-23.
  std::vector<std::string> listedCalls() {
    std::vector<std::string> calls;
    for (int r = 8; r <= 23; ++r) {
      const std::string call = trimRight(s.text(r, 2, 12));
      // Blank rows are left out, so a part-filled page gives a shorter list and an empty page
      // gives an empty one.
      if (!call.empty()) calls.push_back(call);
    }
    return calls;
  }
  // The key legend in row 24 is blanked while a term is asked under the log screen, so finding it
  // shows that the search is over.
  bool onLogScreen() { return s.text(24, 3, 14) == "F6-> SRCH. QSO"; }
};

using Calls = std::vector<std::string>;

}  // namespace

// Of 19 entries the deleted 7 is left out, which makes 18 matches: 16 on the first page and W18ABC
// and W19ABC on the second.
TEST_F(SearchTest, ShortDisplayListsAllInPagesOfSixteen) {
  search("2", "3");
  s.line("1");
  EXPECT_EQ(s.text(4, 20, 41), "SEARCHING ALL RECORDS FOR -- LISTING ALL.") << s.dump();
  EXPECT_EQ(rows(s, 5, 7), (Calls{
                               "\xC9" + std::string(12, '\xCD') + "\xCB" + std::string(10, '\xCD') + "\xCB" +
                                   std::string(11, '\xCD') + "\xCB" + std::string(10, '\xCD') + "\xCB" +
                                   std::string(10, '\xCD') + "\xCB" + std::string(10, '\xCD') + "\xCB" +
                                   std::string(9, '\xCD') + "\xBB",
                               kBar + "--- CALL ---" + kBar + "-- NAME --" + kBar + "-- STATE --" + kBar +
                                   "-- CITY --" + kBar + "-- DATE --" + kBar + "-- MODE --" + kBar + "-- FREQ -" +
                                   kBar,
                               "\xC8" + std::string(12, '\xCD') + "\xCA" + std::string(10, '\xCD') + "\xCA" +
                                   std::string(11, '\xCD') + "\xCA" + std::string(10, '\xCD') + "\xCA" +
                                   std::string(10, '\xCD') + "\xCA" + std::string(10, '\xCD') + "\xCA" +
                                   std::string(9, '\xCD') + "\xBC",
                           }));
  // The long name and state are cut; the two-digit day fills the date.
  EXPECT_EQ(s.row(10), " W3ABC       " + kBar + " BARTHOLO " + kBar + " MASSACHUS " + kBar + " BOSTON   " + kBar +
                           " 06-5-89  " + kBar + "   SSB    " + kBar + " 14.250  " + kBar);
  // Entry 12 stands in row 18, not 19, because the deleted 7 takes no row: it is the eleventh
  // listed, and the first is in row 8.
  EXPECT_EQ(s.text(18, 49, 10), " 06-15-89 ");
  EXPECT_EQ(listedCalls(), (Calls{"W1ABC", "W2ABC", "W3ABC", "4X4AB", "W5ABC", "W6ABC", "W8ABC", "W9ABC", "W10ABC",
                                  "W11ABC", "W12ABC", "W13ABC", "W14ABC", "W15ABC", "W16ABC", "W17ABC"}));
  EXPECT_EQ(s.text(25, 25, 31), "Q TO QUIT, RETURN TO CONTINUE. ");
  EXPECT_EQ(s.cell(8, 2).fg, 1);
  EXPECT_EQ(s.cell(8, 2).bg, 3);

  s.enter();
  EXPECT_EQ(listedCalls(), (Calls{"W18ABC", "W19ABC"})) << s.dump();
  // The last page offers no Q: the range is used up and there is nothing left to quit.
  EXPECT_EQ(s.text(25, 30, 19), "RETURN TO CONTINUE.");

  // Back on the log screen with the last entry of the range, and its number.
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W19ABC      ");
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  19 ");
  // The search clears its choice before it hands back to the log screen.
  EXPECT_TRUE(s.program().SearchChoice.empty());
}

TEST_F(SearchTest, ExactlySixteenMatchesEndOnAnEmptyPage) {
  search("2", "3");
  s.line("2").line("1").line("17");  // entries 1-17 but the deleted 7
  EXPECT_EQ(listedCalls().size(), 16u) << s.dump();
  // The sixteenth match fills the page and brings up the prompt with Q even though no entry
  // follows. ENTER then leads to an empty page with the plain prompt, and no notice comes after
  // it, since there were matches.
  EXPECT_EQ(s.text(25, 25, 31), "Q TO QUIT, RETURN TO CONTINUE. ");
  s.enter();
  EXPECT_TRUE(listedCalls().empty()) << s.dump();
  EXPECT_EQ(s.text(25, 30, 19), "RETURN TO CONTINUE.");
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  17 ");
}

TEST_F(SearchTest, AnyAnswerBeginningWithQQuitsTheShortDisplay) {
  search("2", "3");
  // The first page stops at its sixteenth match, which is entry 17 because 7 is skipped. The
  // answer is in small letters and longer than Q, and still quits.
  s.line("1").line("quit");
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_FALSE(s.program().NotFound);
  // The entry on which the operator quit is on the screen.
  EXPECT_EQ(s.text(9, 14, 12), "W17ABC      ");
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  17 ");
}

TEST_F(SearchTest, NothingFoundShowsTheNotice) {
  search("2", "1");
  // ZZ9ZZ does not begin with a number, so its value is 0. No log number is 0, so it cannot match
  // an entry that way either.
  s.line("zz9zz");
  EXPECT_TRUE(listedCalls().empty());
  // The term was typed in small letters and the heading shows capitals: it is folded before the
  // search, because the comparison itself does not fold case.
  EXPECT_EQ(s.text(4, 20, 34), "SEARCHING ALL RECORDS FOR -- ZZ9ZZ") << s.dump();
  // The first ENTER leaves the empty page, and only then does the notice appear; the notice takes
  // an ENTER of its own.
  s.enter();
  EXPECT_EQ(s.text(23, 30, 18), ">>> NOT FOUND <<< ") << s.dump();
  EXPECT_EQ(s.text(25, 30, 18), "ENTER TO CONTINUE.");
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  // The flag is down again once the notice has been answered, so it cannot carry over into the
  // next search.
  EXPECT_FALSE(s.program().NotFound);
  EXPECT_EQ(s.text(9, 14, 12), "W19ABC      ");
}

TEST_F(SearchTest, FullDisplayShowsEachMatchWithItsSetUp) {
  search("1", "1");
  s.line("w1");  // W1ABC and W10ABC-W19ABC
  EXPECT_EQ(s.text(9, 14, 12), "W1ABC       ") << s.dump();
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  1 ");
  // Entry 1 names set-up 1, the first record of ScrDat.dat. The operator field is 25 wide: 8
  // letters and 17 blanks.
  EXPECT_EQ(s.text(4, 55, 25), "JOHN DOE" + std::string(17, ' '));
  EXPECT_EQ(s.text(25, 25, 28), "ENTER FOR MORE OR Q TO QUIT ");

  // Here the whole answer must be the letter, unlike in the short display. QUIT therefore acts
  // like ENTER and moves from W1ABC to the next match, W10ABC.
  s.line("QUIT");  // only the letter quits
  EXPECT_EQ(s.text(9, 14, 12), "W10ABC      ") << s.dump();
  // Three steps pass 11 and 12 and reach 13, the first entry with set-up 2.
  s.enter().enter().enter();
  EXPECT_EQ(s.text(9, 14, 12), "W13ABC      ") << s.dump();
  EXPECT_EQ(s.text(4, 55, 25), "JANE ROE" + std::string(17, ' '));

  s.line("q");
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W13ABC      ");
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  13 ");
  // The set-up in force now is back.
  EXPECT_EQ(getText(s.program().operating.Operator), "JANE ROE" + std::string(17, ' '));
  // ScrDat.dat is open only while matches are shown; quitting has to close it as well.
  EXPECT_FALSE(s.program().scrDat.isOpen());
}

TEST_F(SearchTest, FullDisplayOfEntriesWithoutASetUpShowsItEmpty) {
  search("1", "3");
  // The range 5 to 6 holds the two odd set-up numbers: 0, which names no record, and 9, where the
  // file has only two. Both must show blank fields and not the set-up that was on the screen
  // before.
  s.line("2").line("5").line("6");
  EXPECT_EQ(s.text(9, 14, 12), "W5ABC       ") << s.dump();
  EXPECT_EQ(s.text(4, 55, 25), std::string(25, ' '));
  EXPECT_EQ(s.text(5, 16, 10), std::string(10, ' '));
  s.enter();
  EXPECT_EQ(s.text(9, 14, 12), "W6ABC       ") << s.dump();
  EXPECT_EQ(s.text(4, 55, 25), std::string(25, ' '));
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  // The blank set-ups were for display only: the current one, JANE ROE, is put back on leaving.
  EXPECT_EQ(s.text(4, 55, 25), "JANE ROE" + std::string(17, ' '));
}

// An empty line is a term of length 0, not "keep the old one": every entry
// but the deleted 7, in both displays.
TEST_F(SearchTest, EmptyTermListsEveryEntryInBothDisplays) {
  search("2", "1");
  s.enter();
  EXPECT_EQ(listedCalls(), (Calls{"W1ABC", "W2ABC", "W3ABC", "4X4AB", "W5ABC", "W6ABC", "W8ABC", "W9ABC", "W10ABC",
                                  "W11ABC", "W12ABC", "W13ABC", "W14ABC", "W15ABC", "W16ABC", "W17ABC"}))
      << s.dump();
  s.line("q");

  s.wait(1.1);
  search("1", "2");
  // Parameter 1 is the name; the bare ENTER that follows is the empty term.
  s.line("1").enter();
  std::vector<int> shown;
  // The number is noted before ENTER moves on, while its entry is still on the screen. The loop
  // ends when the prompt disappears, which happens on the return to the log screen.
  while (s.text(25, 25, 28) == "ENTER FOR MORE OR Q TO QUIT ") {
    shown.push_back(s.program().ScanLogNo);
    s.enter();
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})) << s.dump();
  EXPECT_TRUE(onLogScreen()) << s.dump();
}

// Nothing but a deleted entry in the range: the empty heading or the
// searching message, then the notice.
TEST_F(SearchTest, RangeOfDeletedEntriesIsNotFound) {
  // Both displays run in the same program, so the second round also shows that the first left no
  // state behind.
  for (const char* display : {"2", "1"}) {
    s.wait(1.1);
    search(display, "3");
    s.line("2").line("7").line("7");
    if (std::string(display) == "2") {
      EXPECT_EQ(s.text(4, 20, 43), "SEARCHING ALL RECORDS FOR -- LISTING RANGE.") << s.dump();
      EXPECT_TRUE(listedCalls().empty()) << s.dump();
      // Only the short display has an empty page to leave first; the full display goes straight to
      // the notice.
      s.enter();
    }
    EXPECT_EQ(s.text(23, 30, 18), ">>> NOT FOUND <<< ") << display << "\n" << s.dump();
    s.enter();
    EXPECT_TRUE(onLogScreen()) << display << "\n" << s.dump();
    EXPECT_FALSE(s.program().NotFound);
  }
}

TEST_F(SearchTest, ParameterNumberIsReadAsANumber) {
  search("2", "2");
  EXPECT_EQ(s.text(6, 5, 29), "PARAMETERS FOR SEARCH ARE >>>") << s.dump();
  EXPECT_EQ(s.text(17, 29, 21), "(10) BY QSL RECEIVED.");
  EXPECT_EQ(s.text(23, 35, 15), "ENTER CHOICE ? ");
  // Numbers outside the list are refused without a message: the question stays and row 24 remains
  // blank.
  for (const char* wrong : {"0", "15"}) {
    s.line(wrong);
    EXPECT_EQ(s.text(23, 35, 15), "ENTER CHOICE ? ") << wrong << "\n" << s.dump();
    EXPECT_EQ(s.text(24, 1, 15), std::string(15, ' ')) << wrong;
  }
  // The leading blank does no harm here, because the answer is turned into a number. The menus
  // before it compare text and would refuse it.
  s.line(" 3");
  EXPECT_EQ(s.text(12, 30, 11), "ENTER CITY ") << s.dump();
  // The term is folded to capitals and matches SPRINGFIELD, the city of entry 2 alone.
  s.line("spr");
  EXPECT_EQ(listedCalls(), (Calls{"W2ABC"})) << s.dump();
  // Entries after the match missed: no notice, and the buffer holds the
  // last entry read, not the match.
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W19ABC      ");
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  19 ");
}

TEST_F(SearchTest, FullDisplayAsksTheTermUnderTheLogScreen) {
  search("1", "2");
  s.line("11");
  EXPECT_EQ(s.text(23, 30, 12), "ENTER LOG # ") << s.dump();
  EXPECT_EQ(s.text(24, 3, 14), std::string(14, ' '));
  // The field is a blank and the number, so " 10" begins with " 1" but " 2" does not. The display
  // goes from entry 1 straight to 10.
  s.line(" 1");  // 1 and 10-19
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  1 ") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  10 ") << s.dump();
}

TEST_F(SearchTest, MenuAnswersAreComparedWhole) {
  s.press(F6);
  EXPECT_EQ(s.text(21, 25, 23), "--- SEARCH ROUTINES ---") << s.dump();
  // A blank before or after the digit makes a different answer, so the same menu stays up: " 1" at
  // the display menu, "1 " at the method menu.
  s.line(" 1");
  EXPECT_EQ(s.text(23, 12, 17), "(1) FULL DISPLAY.") << s.dump();
  s.line("2").line("1 ");
  EXPECT_EQ(s.text(23, 8, 17), "(1) BY CALL SIGN.") << s.dump();
  // The first 3 chooses the listing; the second is no choice on the listing menu, which therefore
  // stays.
  s.line("3").line("3");
  EXPECT_EQ(s.text(23, 10, 21), "(1) SHOW ALL ENTRIES.") << s.dump();
}

TEST_F(SearchTest, ExitLeavesAtOnce) {
  // Choice 3 on the first menu asks nothing more and leaves the last entry on the screen.
  s.press(F6).line("3");
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W19ABC      ");
}

TEST_F(SearchTest, RangeOfLogNumbers) {
  search("2", "3");
  s.line("2");
  EXPECT_EQ(s.text(22, 25, 24), "ENTER LOG # OF START. ? ") << s.dump();
  // The start must lie in 1 to 19. The question for the end appears only after a good start, so
  // row 23 is still blank.
  for (const char* outside : {"0", "20"}) {
    s.line(outside);
    EXPECT_EQ(s.text(22, 25, 24), "ENTER LOG # OF START. ? ") << outside << "\n" << s.dump();
    EXPECT_EQ(s.text(23, 25, 5), "     ") << outside;
  }
  s.line("5");
  EXPECT_EQ(s.text(23, 25, 25), " ENTER  LOG # OF  END. ? ") << s.dump();
  // An end outside the log is asked again in its place, without a word.
  for (const char* outside : {"0", "20"}) {
    s.line(outside);
    EXPECT_EQ(s.text(23, 25, 25), " ENTER  LOG # OF  END. ? ") << outside << "\n" << s.dump();
    EXPECT_EQ(s.text(22, 25, 25), "ENTER LOG # OF START. ? 5") << outside;
    EXPECT_EQ(s.text(24, 1, 80), std::string(80, ' ')) << outside;
  }
  // An end below the start gets a message, but the start of 5 is kept. The next answer, 7, is
  // again taken as the end.
  s.line("3");
  EXPECT_EQ(s.text(24, 25, 32), "FINISH OF LIST LESS THAN START!!") << s.dump();
  EXPECT_EQ(s.program().RangeStart, 5);
  s.line("7");
  EXPECT_EQ(s.text(4, 20, 43), "SEARCHING ALL RECORDS FOR -- LISTING RANGE.") << s.dump();
  EXPECT_EQ(listedCalls(), (Calls{"W5ABC", "W6ABC"}));  // 7 is deleted
}

TEST(SearchEmptyLog, RangeDialogGoesBackToTheMenu) {
  Scenario s;
  s.firstStart("Y");
  s.press(F6).line("2").line("3").line("2");
  EXPECT_EQ(s.text(22, 25, 24), "ENTER LOG # OF START. ? ") << s.dump();
  // With no entries there is no valid start to give, so an empty answer has to lead out of the
  // dialog, back to the display menu.
  s.enter();
  EXPECT_EQ(s.text(23, 12, 17), "(1) FULL DISPLAY.") << s.dump();
  s.line("3");
  EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  0 ");
}

TEST(SearchEmptyLog, ListingAllFindsNothing) {
  Scenario s;
  s.firstStart("Y");
  // The full display has nothing to show: the notice follows at once.
  s.press(F6).line("1").line("3").line("1");
  EXPECT_EQ(s.text(23, 30, 18), ">>> NOT FOUND <<< ") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  0 ") << s.dump();
}

}  // namespace qsopad::test
