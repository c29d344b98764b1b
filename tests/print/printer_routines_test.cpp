// F9 through the whole program: the menus, what reaches the printer and
// what the log screen shows afterwards.
#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"
#include "print/listings.h"
#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

// 1 plain, 2 with a long call and name and a two-digit day, 3 deleted,
// 4 logged before any set-up existed (the newest).
std::vector<LogRecord> printLog() {
  std::vector<LogRecord> log = {fixtureEntry(1), fixtureEntry(2), fixtureEntry(3), fixtureEntry(4)};
  setText(log[1].HisCall, "KA1BCDEFGH");
  setText(log[1].Name, "BARTHOLOMEW FITZGERALD JR");
  setText(log[1].Date, "06-15-89");
  log[1].OperatingRecordNumber.set(2);
  markDeleted(log[2]);
  log[3].OperatingRecordNumber.set(0);
  return log;
}

struct PrintTest : ::testing::Test {
  Scenario s;
  void SetUp() override {
    withLog(s, printLog());
    s.start().enter();  // skips the setup
  }
  ScriptPrinter& printer() { return s.device().printer_; }
  // F9, LOG ENTRIES, the kind, the range and the form.
  void print(const std::string& what, const std::string& from, const std::string& to, const std::string& form) {
    s.press(F9).line("2").line(what).line(from).line(to).line(form);
  }
  bool onLogScreen() { return s.text(24, 3, 14) == "F6-> SRCH. QSO"; }
};

std::vector<std::string> lines(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
template <size_t N>
std::vector<std::string> lines(const std::array<std::string, N>& a) {
  return {a.begin(), a.end()};
}

}  // namespace

TEST_F(PrintTest, BriefListingOfARange) {
  s.press(F9);
  EXPECT_EQ(s.text(21, 27, 22), "-- PRINTER ROUTINES --") << s.dump();
  // Only the first character of an answer counts here.
  s.line("2 LOG").line("1X");
  EXPECT_EQ(s.text(23, 25, 24), "ENTER LOG # OF START. ? ") << s.dump();
  s.line("1").line("4");
  EXPECT_EQ(s.text(23, 22, 32), "(1) PRINT BRIEF. (2) PRINT FULL.") << s.dump();
  s.line("1");

  const std::string rule(79, '=');
  EXPECT_EQ(printer().lines,
            (std::vector<std::string>{
                "", "", "", std::string(20, ' ') + "LOG ENTRIES OF AMATEUR RADIO STATION W1XYZ       ", "", rule,
                "|  CALL  |   NAME   |  STATE   |   DATE   |    UTC   | BND | MODE | RST | QSL |", rule,
                "|W1ABC   |NAME1     |MA        | 06-5-89  | 9:05:00  | 20  |  SSB | 59  | Y/N |",
                "|KA1BCDEF|BARTHOLOME|MA        | 06-15-89 | 9:05:00  | 20  |  SSB | 59  | Y/N |",
                "|W4ABC   |NAME4     |MA        | 06-5-89  | 9:05:00  | 20  |  SSB | 59  | Y/N |",
            }));
  EXPECT_EQ(printer().listings, 1);
  EXPECT_FALSE(printer().isOpen);

  // The newest entry is back. It was logged without a set-up, so the one
  // in force stays.
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W4ABC       ");
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  4 ");
  EXPECT_EQ(s.text(4, 55, 8), "JANE ROE");
  EXPECT_FALSE(s.program().scrDat.isOpen());
}

TEST_F(PrintTest, FullListingUsesEachEntrysSetUp) {
  print("1", "1", "2", "2");
  const StationRecord station = fixtureStation();
  const auto log = printLog();
  EXPECT_EQ(printer().lines, lines({lines(fullReport(log[0], fixtureSetUp("JOHN DOE"), station, 1)),
                                    lines(fullReport(log[1], fixtureSetUp("JANE ROE"), station, 2))}));
  // Spot checks against the layout itself, where the two entries differ.
  ASSERT_EQ(printer().lines.size(), 44u);
  EXPECT_EQ(printer().lines[22 + 3], " 06-15-89 AT 9:05:00  UTC.");
  EXPECT_EQ(printer().lines[22 + 4], "    LOG #  2  OF A.R.S. W1XYZ       ");
  EXPECT_EQ(printer().lines[22 + 5], std::string(14, ' ') + "OPERATOR AT CONTROLS IS JANE ROE" + std::string(17, ' '));
  EXPECT_EQ(printer().lines[22 + 9], " CALL > KA1BCDEFGH  " + std::string(14, ' ') +
                                         "OPERATOR IS BARTHOLOMEW FITZGERALD JR");
}

// The set-ups are read ahead; entries that go back to an earlier one, or
// name one that is not on file, still print their own.
TEST(PrintSetUps, FullListingOfSetUpsInAnyOrder) {
  const int named[] = {2, 1, 2, 7, -3, 1, 2};
  std::vector<LogRecord> log;
  for (int n = 1; n <= 7; ++n) {
    log.push_back(fixtureEntry(n));
    log.back().OperatingRecordNumber.set(named[n - 1]);
  }
  Scenario s;
  withLog(s, log);
  s.start().enter();
  s.press(F9).line("2").line("1").line("1").line("7").line("2");
  const auto& printed = s.device().printer_.lines;
  ASSERT_EQ(printed.size(), 7u * 22);
  for (int n = 1; n <= 7; ++n) {
    const int k = named[n - 1];
    const std::string op = k == 1 ? "JOHN DOE" : k == 2 ? "JANE ROE" : "";
    EXPECT_EQ(printed[static_cast<size_t>(n - 1) * 22 + 5],
              std::string(14, ' ') + "OPERATOR AT CONTROLS IS " + op + std::string(25 - op.size(), ' '))
        << "entry " << n;
  }
}

TEST_F(PrintTest, FullListingOfAnEntryWithoutASetUp) {
  print("1", "4", "4", "2");
  ASSERT_EQ(printer().lines.size(), 22u);
  EXPECT_EQ(printer().lines[5], std::string(14, ' ') + "OPERATOR AT CONTROLS IS " + std::string(25, ' '));
  EXPECT_EQ(printer().lines[6], std::string(14, ' ') + "ON " + std::string(3, ' ') + " M. AT " + std::string(7, ' ') +
                                    " MHZ. RUNNING " + std::string(4, ' ') + " W. OUTPUT FROM A ");
}

TEST_F(PrintTest, DeletedEntriesLeaveNoTrace) {
  print("1", "3", "3", "1");
  EXPECT_EQ(printer().lines.size(), 8u);  // the heading alone
  print("1", "3", "3", "2");
  EXPECT_EQ(printer().lines.size(), 8u);  // nothing more
  EXPECT_EQ(printer().listings, 2);
}

TEST_F(PrintTest, PlaceholderListingsAskEverythingThenSayNotAvailable) {
  s.press(F9).line("2").line("2").line("1").line("4");
  EXPECT_EQ(s.text(23, 22, 32), "(1) PRINT BRIEF. (2) PRINT FULL.") << s.dump();
  s.line("1");
  EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<") << s.dump();
  EXPECT_TRUE(printer().isOpen);
  // The wait reads one item: a comma is refused and the wait goes on.
  s.line("A,B");
  bool redo = false;
  for (int row = 21; row <= 25; ++row) redo |= s.row(row).find("Redo from start") != std::string::npos;
  EXPECT_TRUE(redo) << s.dump();
  EXPECT_FALSE(onLogScreen());
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_TRUE(printer().lines.empty());
  EXPECT_EQ(printer().listings, 1);
}

TEST_F(PrintTest, EveryWayOutReadsTheNewestEntryBack) {
  // A search leaves entry 1 in the buffer.
  s.press(F6).line("2").line("3").line("2").line("1").line("1").enter();
  ASSERT_EQ(s.text(9, 14, 12), "W1ABC       ") << s.dump();

  s.press(F9).line("3");
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W4ABC       ");
  // Without the LOG ENTRIES branch the set-up stays the one in force.
  EXPECT_EQ(s.text(4, 55, 25), "JANE ROE" + std::string(17, ' '));

  s.press(F6).line("2").line("3").line("2").line("2").line("2").enter();
  ASSERT_EQ(s.text(9, 14, 12), "KA1BCDEFGH  ") << s.dump();
  s.press(F9).line("1");
  EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(9, 14, 12), "W4ABC       ") << s.dump();
  EXPECT_EQ(printer().listings, 0);
}

TEST_F(PrintTest, AFailingPrinterIsReportedAndTheLogScreenComesBack) {
  printer().failOpen = true;
  print("1", "1", "4", "1");
  EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << s.dump();
  EXPECT_NE(s.row(23).find("PRINTER NOT READY"), std::string::npos);
  EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_TRUE(printer().lines.empty());
  EXPECT_EQ(s.text(9, 14, 12), "W4ABC       ");
  EXPECT_FALSE(s.program().scrDat.isOpen());
}

// A listing reads every entry's own set-up; the one in force before it is
// the one in force after it, and the next contact's.
TEST(PrintSetUpInForce, AnOperatorSetJustBeforeAListingStaysInForce) {
  Scenario s;
  Station st;
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  st.contacts = {contact("K1AAA", 1), contact("K2BBB", 1)};
  st.startIn(s);
  s.press(Up).line("alice");
  enters(s, 6);
  ASSERT_EQ(s.text(4, 55, 5), "ALICE") << s.dump();
  for (const char* form : {"1", "2"}) {
    s.wait(1.1).press(F9).line("2").line("1").line("1").line("2").line(form);
    EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << form << "\n" << s.dump();
    EXPECT_EQ(s.text(9, 14, 5), "K2BBB") << "the newest entry is back";
    EXPECT_EQ(s.text(4, 55, 25), "ALICE" + std::string(20, ' ')) << form;
  }
  EXPECT_EQ(s.device().printer_.listings, 2);

  s.press(Down);
  enters(s, kNewContactLines);
  const std::string scrDat = s.file("LOGS/ScrDat.dat");
  const LogRecord stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 3);
  const int setUpNumber = stored.OperatingRecordNumber.get();
  ASSERT_EQ(scrDat.size(), 3 * sizeof(OperatingRecord));
  ASSERT_EQ(setUpNumber, 3);
  EXPECT_EQ(getText(recordOf<OperatingRecord>(scrDat, setUpNumber).Operator), "ALICE" + std::string(20, ' '));
}

TEST(PrintEmptyLog, RangeDialogGoesBackToTheMenu) {
  Scenario s;
  s.firstStart("Y");
  s.press(F9).line("2").line("1");
  EXPECT_EQ(s.text(23, 25, 24), "ENTER LOG # OF START. ? ") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(23, 16, 20), "(1) QSL INFORMATION.") << s.dump();
  s.line("3");
  EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
  EXPECT_EQ(s.device().printer_.listings, 0);
}

}  // namespace qsopad::test
