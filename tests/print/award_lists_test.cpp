// F9 with QSOPAD_PRINT_LISTS=1: QSL labels and their marking, the worked
// all states list and the 10/10 list, through the whole program.
#include "print/award_lists.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>

#include "frame/console/devices/host_printer.h"
#include "frame/extra_fields.h"
#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

LogRecord entry(int n, const char* call, const char* sent, const char* received) {
  LogRecord r = fixtureEntry(n);
  setText(r.HisCall, call);
  setText(r.QslSent, sent);
  setText(r.QslReceived, received);
  return r;
}

// 1 and 3 one call, 2 and 6 another (both cards in), 4 sent already, 5
// deleted, 7-12 six contacts of a third call.
std::vector<LogRecord> qslLog() {
  std::vector<LogRecord> log = {entry(1, "W1ABC", "N", "N"), entry(2, "K9XX", "N", "Y"),  entry(3, "W1ABC", "N", "N"),
                                entry(4, "W4ABC", "Y", "N"), entry(5, "W5ABC", "N", "N"), entry(6, "K9XX", "N", "Y")};
  log[0].HisRst = {};  // never written: blanks on the label
  setText(log[1].Band, "UHF");
  setText(log[1].Frequency, "432.1");
  setText(log[2].Band, "40 ");
  setText(log[2].Mode, "CW");
  setText(log[2].HisRst, "599");
  markDeleted(log[4]);
  setText(log[5].Date, "06-7-89");
  setText(log[5].Band, "2");
  setText(log[5].Frequency, "146.52");
  setText(log[5].Mode, "FM");
  for (int n = 7; n <= 12; ++n) log.push_back(entry(n, "N7AA", "N", "N"));
  return log;
}

const std::string kLabelHeading = "DATE     UTC      BAND    MODE RST";
const std::string kN7aaRow = "06-5-89  9:05:00  20 M    SSB  59 ";

const std::vector<std::string> kQslLabels = {
    // W1ABC: 1 and 3.
    "TO RADIO W1ABC", kLabelHeading, "06-5-89  9:05:00  20 M    SSB     ", "06-5-89  9:05:00  40 M    CW   599", "", "",
    "", "PSE QSL TNX", "",
    // K9XX: 2 and 6, both confirmed; UHF gives its frequency.
    "TO RADIO K9XX", kLabelHeading, "06-5-89  9:05:00  432.1   SSB  59 ", "06-7-89  9:05:00  2 M     FM   59 ", "", "",
    "", "TNX QSL", "",
    // N7AA: five rows, then the sixth on a label of its own.
    "TO RADIO N7AA", kLabelHeading, kN7aaRow, kN7aaRow, kN7aaRow, kN7aaRow, kN7aaRow, "PSE QSL TNX", "",
    "TO RADIO N7AA", kLabelHeading, kN7aaRow, "", "", "", "", "PSE QSL TNX", ""};

const int kLabelled[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12};

struct ListsTest : ::testing::Test {
  Scenario s;
  std::vector<LogRecord> log = qslLog();
  void start() {
    s.withEnv("QSOPAD_PRINT_LISTS", "1");
    withLog(s, log);
    s.start().enter();  // skips the setup
  }
  ScriptPrinter& printer() { return s.device().printer_; }
  bool onLogScreen() { return s.text(24, 3, 14) == "F6-> SRCH. QSO"; }
  // F9, QSL INFORMATION, the range.
  void labels(const std::string& from, const std::string& to) { s.press(F9).line("1").line(from).line(to); }
  std::string loga() { return s.file("LOGS/Loga.dat"); }
};

// Loga.dat with `QslSent` "Y" in the records numbered, nothing else changed.
std::string sentIn(std::string file, const std::vector<int>& numbers) {
  for (int n : numbers) file[static_cast<size_t>(n - 1) * sizeof(LogRecord) + offsetof(LogRecord, QslSent)] = 'Y';
  return file;
}

}  // namespace

TEST(QslLabels, EachLineFitsTheLabel) {
  std::vector<LogRecord> owed;
  for (const LogRecord& r : qslLog())
    if (owesQsl(r)) owed.push_back(r);
  ASSERT_EQ(owed.size(), std::size(kLabelled));
  for (const Label& label : qslLabels(owed))
    for (const std::string& line : label) EXPECT_LE(line.size(), kLabelWidth) << line;
  // A control character in a field cannot reach the printer.
  setText(owed[0].Mode, "S\fB");
  EXPECT_EQ(qslLabels(owed)[0][2], "06-5-89  9:05:00  20 M    S?B     ");
}

// A card goes to a call: an entry without one (a record never written, a
// call of blanks) gets no label, whatever its other fields hold.
TEST(QslLabels, AnEntryWithoutACallOwesNone) {
  EXPECT_FALSE(owesQsl(LogRecord{}));
  EXPECT_FALSE(owesQsl(entry(1, "   ", "N", "N")));
  EXPECT_TRUE(owesQsl(entry(1, "W1ABC", "N", "N")));
}

// The band column: a numbered band in metres, else the frequency, else
// whatever the band field holds, so a row never goes without either.
TEST(QslLabels, TheBandColumn) {
  const struct {
    const char* band;
    const char* frequency;
    const char* shown;
  } cases[] = {
      {"20 ", "14.250", "20 M   "}, {"160", "1.83", "160 M  "}, {"UHF", "432.1", "432.1  "},
      {"UHF", "", "UHF    "},       {"", "7.040", "7.040  "},   {"", "", "       "},
  };
  for (const auto& c : cases) {
    LogRecord r = fixtureEntry(1);
    setText(r.Band, c.band);
    setText(r.Frequency, c.frequency);
    EXPECT_EQ(qslLabels({r})[0][2].substr(18, 7), c.shown) << c.band << "/" << c.frequency;
  }
}

TEST_F(ListsTest, LabelsForTheContactsOwedACardThenMarkedSent) {
  start();
  const std::string before = loga();
  s.press(F9).line("1");
  EXPECT_EQ(s.text(23, 25, 24), "ENTER LOG # OF START. ? ") << s.dump();
  s.line("1").line("12");
  EXPECT_EQ(printer().lines, kQslLabels);
  EXPECT_EQ(printer().listings, 1);
  EXPECT_FALSE(printer().isOpen) << "closed before the question";
  EXPECT_EQ(s.text(23, 20, 42), "MARK THESE 10 CONTACTS AS QSL SENT? (Y/N) ") << s.dump();
  EXPECT_EQ(loga(), before) << "nothing marked before the answer";
  s.line("y");
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(loga(), sentIn(before, {std::begin(kLabelled), std::end(kLabelled)}));
  // The newest entry is back on the screen, as after every print.
  EXPECT_EQ(s.text(9, 14, 12), "N7AA        ");
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  12");

  // Marked, they want no label the next time.
  s.wait(1.1);
  labels("1", "12");
  EXPECT_EQ(s.text(23, 18, 45), ">> NO QSL TO SEND FROM LOG # 1 TO LOG # 12 <<") << s.dump();
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(printer().listings, 1);
}

TEST_F(ListsTest, OnlyYMarks) {
  start();
  const std::string before = loga();
  for (const char* answer : {"N", "", "X", "NY"}) {
    s.wait(1.1);
    labels("1", "3");
    ASSERT_EQ(s.text(23, 20, 41), "MARK THESE 3 CONTACTS AS QSL SENT? (Y/N) ") << answer << "\n" << s.dump();
    s.line(answer);
    EXPECT_TRUE(onLogScreen()) << answer << "\n" << s.dump();
    EXPECT_EQ(loga(), before) << answer;
  }
  s.wait(1.1);
  labels("2", "4");
  s.line("YES");
  EXPECT_EQ(loga(), sentIn(before, {2, 3}));
}

// Loga.dat put aside, or another put in its place, while the question
// stands: a mark goes only into a contact that is still the printed one;
// one that is another contact now is left alone and said so, and the
// operator is not held at the notice. A log that is gone is waited for.
TEST(QslMarking, AMarkGoesOnlyIntoTheContactsThatWerePrinted) {
  const std::string original = bytesOf(qslLog());
  std::string other3 = original;  // contact 3 another call now
  other3.replace(2 * sizeof(LogRecord), 5, "ZZ9ZZ");
  const struct {
    const char* what;
    std::optional<std::string> replacement;  // none: the log is gone until ENTER
    std::vector<int> marked;
    size_t left;        // not marked, and said so
    const char* shown;  // the contact on the log screen after
  } cases[] = {
      {"a copy of the same log", original, {1, 2, 3}, 0, "N7AA"},
      {"contact 3 another now", other3, {1, 2}, 1, "N7AA"},
      {"gone, then put back", std::nullopt, {1, 2, 3}, 0, "N7AA"},
      {"a shorter log", original.substr(0, 2 * sizeof(LogRecord)), {1, 2}, 1, "K9XX"},
      {"an emptied log", std::string(), {}, 3, "N7AA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    s.withEnv("QSOPAD_PRINT_LISTS", "1");
    withLog(s, qslLog());
    s.start().enter();
    const std::filesystem::path logs = s.base() / "LOGS";
    s.press(F9).line("1").line("1").line("3");
    ASSERT_EQ(s.text(23, 20, 41), "MARK THESE 3 CONTACTS AS QSL SENT? (Y/N) ") << s.dump();
    std::filesystem::rename(logs / "Loga.dat", logs / "Loga.old");
    if (c.replacement) writeFile(logs / "Loga.dat", *c.replacement);
    s.line("Y");
    if (!c.replacement) {
      EXPECT_NE(s.dump().find("NO LONGER THERE"), std::string::npos) << s.dump();
      std::filesystem::rename(logs / "Loga.old", logs / "Loga.dat");
      s.enter();
    }
    if (c.left > 0) {
      EXPECT_EQ(trimRight(s.row(22)),
                std::string(19, ' ') + ">> " + std::to_string(c.left) + " OF THE 3 CONTACTS NOT MARKED SENT <<")
          << s.dump();
      const std::string why =
          std::string("THE LOG WAS REPLACED AND NO LONGER HOLDS ") + (c.left == 1 ? "IT" : "THEM") + " AS PRINTED.";
      EXPECT_EQ(trimRight(s.row(23)), std::string((80 - why.size()) / 2, ' ') + why) << s.dump();
      s.enter();
    }
    EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
    EXPECT_EQ(trimRight(s.text(9, 14, 12)), c.shown) << s.dump();
    EXPECT_EQ(s.file("LOGS/Loga.dat"), sentIn(c.replacement.value_or(original), c.marked));
  }
}

// A print that did not end well marks nothing, and asks nothing.
TEST_F(ListsTest, AFailedOrStoppedPrintMarksNothing) {
  start();
  const std::string before = loga();
  const struct {
    const char* what;
    void (*trouble)(ScriptPrinter&);
    const char* keys;  // what the operator does while it prints
    const char* reason;
  } cases[] = {
      {"not ready", [](ScriptPrinter& p) { p.failOpen = true; }, "", "PRINTER NOT READY"},
      {"stopped", [](ScriptPrinter& p) { p.commandRunning = true; }, "\x03", "PRINTING STOPPED: COMMAND ENDED"},
      {"hung", [](ScriptPrinter& p) { p.commandRunning = true; }, "", "NO WORD FROM THE PRINT COMMAND IN 30 S"},
  };
  for (const auto& c : cases) {
    printer() = ScriptPrinter{};
    c.trouble(printer());
    s.wait(1.1);
    labels("1", "12");
    if (*c.keys)
      s.press(c.keys);
    else if (printer().commandRunning)
      s.wait(31);
    EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << c.what << "\n" << s.dump();
    EXPECT_NE(s.row(23).find(c.reason), std::string::npos) << c.what << "\n" << s.dump();
    s.enter();
    EXPECT_TRUE(onLogScreen()) << c.what << "\n" << s.dump();
    EXPECT_EQ(loga(), before) << c.what;
  }
  printer() = ScriptPrinter{};
}

TEST_F(ListsTest, ARangeWithNothingOwedSaysSoAndPrintsNothing) {
  start();
  labels("4", "5");  // sent already, deleted
  EXPECT_EQ(s.text(23, 19, 44), ">> NO QSL TO SEND FROM LOG # 4 TO LOG # 5 <<") << s.dump();
  EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
  EXPECT_EQ(s.cell(23, 19).bg, 3);
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(printer().listings, 0);
  EXPECT_TRUE(printer().lines.empty());
}

// An empty log has no range: the printer menu comes back, nothing printed.
TEST(QslLabelsEmptyLog, TheRangeDialogGoesBackToTheMenu) {
  Scenario s;
  s.withEnv("QSOPAD_PRINT_LISTS", "1");
  s.firstStart("Y");
  s.press(F9).line("1");
  EXPECT_EQ(s.text(23, 25, 24), "ENTER LOG # OF START. ? ") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(23, 16, 20), "(1) QSL INFORMATION.") << s.dump();
  s.line("3");
  EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
  EXPECT_EQ(s.device().printer_.listings, 0);
  EXPECT_EQ(s.file("LOGS/Loga.dat"), "");
}

// The labels as the file of a real printer holds them: CR LF after each line.
TEST_F(ListsTest, TheLabelFileByteForByte) {
  start();
  HostPrinter host((s.base() / "labels.prn").string(), s.base().string());
  s.device().hostPrinter = &host;
  labels("1", "12");
  s.line("N");
  std::string expected;
  for (const std::string& line : kQslLabels) expected += line + "\r\n";
  EXPECT_EQ(readFile(s.base() / "labels.prn"), expected);
  s.device().hostPrinter = nullptr;
}

TEST_F(ListsTest, ThePrinterMayNotBeADataFileForLabelsEither) {
  start();
  HostPrinter host((s.base() / "LOGS" / "Loga.dat").string(), s.base().string());
  s.device().hostPrinter = &host;
  const std::string before = loga();
  labels("1", "12");
  EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << s.dump();
  EXPECT_NE(s.dump().find("NOTHING PRINTED"), std::string::npos) << s.dump();
  s.enter();
  EXPECT_EQ(loga(), before);
  s.device().hostPrinter = nullptr;
}

// ---- worked all states -----------------------------------------------------

namespace {

LogRecord stateEntry(int n, const char* state, const char* band, const char* received) {
  LogRecord r = fixtureEntry(n);
  setText(r.State, state);
  setText(r.Band, band);
  setText(r.QslReceived, received);
  return r;
}

// MA worked first by 1 and confirmed by 3; CT confirmed; WY worked; DC, a
// name and a deleted contact count for none.
std::vector<LogRecord> stateLog() {
  std::vector<LogRecord> log = {stateEntry(1, "MA", "20 ", "N"), stateEntry(2, "CT", "40 ", "Y"),
                                stateEntry(3, "MA", "15 ", "Y"), stateEntry(4, "DC", "20 ", "Y"),
                                stateEntry(5, "NY", "20 ", "D"), stateEntry(6, "NEW YORK", "20 ", "Y"),
                                stateEntry(7, "wy", "160", "N")};
  setText(log[6].Mode, "CW");
  return log;
}

const std::string kRule(79, '=');

std::string notWorked(const std::string& state) {
  return "|  " + state + "   |         |              |          |      |      |                   |";
}

}  // namespace

TEST_F(ListsTest, TheStateListNamesTheFirstContactOfEachStateAndCountsAsF5) {
  log = stateLog();
  s.withEnv("QSOPAD_WAS", "1");
  start();
  s.press(F9).line("2").line("2").line("1").line("7");
  EXPECT_EQ(s.text(23, 22, 32), "(1) PRINT BRIEF. (2) PRINT FULL.") << "the form is still asked\n" << s.dump();
  s.line("2");
  EXPECT_TRUE(onLogScreen()) << s.dump();

  std::vector<std::string> expected = {
      "",
      "",
      "",
      std::string(20, ' ') + "WORKED ALL STATES OF AMATEUR RADIO STATION W1XYZ       ",
      std::string(20, ' ') + "FROM LOG # 1 TO LOG # 7 ",
      "",
      kRule,
      "| STATE |  LOG #  |     CALL     |   DATE   | BAND | MODE |     CONFIRMED     |",
      kRule};
  for (const std::string& state : awardStates()) {
    if (state == "CT")
      expected.push_back("|  CT   |       2 | W2ABC        | 06-5-89  | 40   | SSB  |        YES        |");
    else if (state == "MA")
      expected.push_back("|  MA   |       1 | W1ABC        | 06-5-89  | 20   | SSB  |        YES        |");
    else if (state == "WY")
      expected.push_back("|  WY   |       7 | W7ABC        | 06-5-89  | 160  | CW   |        NO         |");
    else
      expected.push_back(notWorked(state));
  }
  expected.push_back(kRule);
  expected.push_back("WORKED 3 OF 50   CONFIRMED 2 OF 50");
  EXPECT_EQ(printer().lines, expected);
  for (size_t i = 6; i + 1 < expected.size(); ++i) EXPECT_EQ(expected[i].size(), 79u) << expected[i];

  // F5 counts the same log the same way.
  s.wait(1.1).press(F5);
  EXPECT_EQ(s.text(21, 24, 34), printer().lines.back()) << s.dump();
}

// The printed list counts what LoTW confirmed as F5 does, and a contact
// without a state for the state a LoTW report kept beside it.
TEST_F(ListsTest, TheStateListCountsLotwConfirmationsAsF5) {
  log = stateLog();
  LogRecord noState = stateEntry(8, "", "20 ", "N");
  log.push_back(noState);
  ExtraFrame frame;
  frame.set(7, log[6], {{"LOTW_QSL_RCVD", "Y"}});
  frame.set(8, noState, {{"STATE", "VT"}});
  s.withEnv("QSOPAD_WAS", "1").withFile("LOGS/Extras.dat", frame.bytes());
  start();
  s.press(F9).line("2").line("2").line("1").line("8").line("2");
  ASSERT_TRUE(onLogScreen()) << s.dump();
  const std::vector<std::string>& lines = printer().lines;
  auto row = [&](const std::string& state) {
    for (const std::string& l : lines)
      if (l.rfind("|  " + state + "   |", 0) == 0) return l;
    return std::string();
  };
  EXPECT_EQ(row("WY"), "|  WY   |       7 | W7ABC        | 06-5-89  | 160  | CW   |        YES        |");
  EXPECT_EQ(row("VT"), "|  VT   |       8 | W8ABC        | 06-5-89  | 20   | SSB  |        NO         |");
  EXPECT_EQ(lines.back(), "WORKED 4 OF 50   CONFIRMED 3 OF 50");
  s.wait(1.1).press(F5);
  EXPECT_EQ(s.text(21, 24, 34), lines.back()) << s.dump();
}

TEST_F(ListsTest, TheStateListOfPartOfTheLog) {
  log = stateLog();
  start();
  s.press(F9).line("2").line("2").line("3").line("4").line("1");
  const auto& printed = printer().lines;
  ASSERT_EQ(printed.size(), 9u + 50 + 2) << s.dump();
  EXPECT_EQ(printed[4], std::string(20, ' ') + "FROM LOG # 3 TO LOG # 4 ");
  EXPECT_EQ(printed.back(), "WORKED 1 OF 50   CONFIRMED 1 OF 50");
  const auto& states = awardStates();
  const size_t ma = static_cast<size_t>(std::find(states.begin(), states.end(), "MA") - states.begin());
  EXPECT_EQ(printed[9 + ma], "|  MA   |       3 | W3ABC        | 06-5-89  | 15   | SSB  |        YES        |");
}

// ---- 10/10 -----------------------------------------------------------------

TEST_F(ListsTest, TheTenTenListInLogNumberOrder) {
  log = {fixtureEntry(1), fixtureEntry(2), fixtureEntry(3), fixtureEntry(4), fixtureEntry(5)};
  setText(log[0].TenTenNumber, "71");
  setText(log[0].Name, "BARTHOLOMEW FITZGERALD JR");
  setText(log[1].TenTenNumber, "");
  log[2].TenTenNumber = {};  // never written
  setText(log[3].TenTenNumber, "12345678");
  setText(log[3].HisCall, "KA1BCDEFGHIJ");
  markDeleted(log[4]);  // its number does not count
  start();
  s.press(F9).line("2").line("3").line("1").line("5").line("1");
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(printer().lines, (std::vector<std::string>{
                                 "",
                                 "",
                                 "",
                                 std::string(20, ' ') + "10/10 CONTACTS OF AMATEUR RADIO STATION W1XYZ       ",
                                 std::string(20, ' ') + "FROM LOG # 1 TO LOG # 5 ",
                                 "",
                                 kRule,
                                 "| 10/10 #  | LOG # |    CALL     |           NAME            |   DATE   | BND |",
                                 kRule,
                                 "| 71       |     1 | W1ABC       | BARTHOLOMEW FITZGERALD JR | 06-5-89  | 20  |",
                                 "| 12345678 |     4 | KA1BCDEFGHIJ| NAME4                     | 06-5-89  | 20  |",
                                 kRule,
                                 "2 CONTACTS WITH A 10/10 NUMBER",
                             }));
  EXPECT_EQ(printer().listings, 1);
}

TEST_F(ListsTest, ATenTenListWithNoneStillCounts) {
  log = {fixtureEntry(1)};
  log[0].TenTenNumber = {};
  start();
  s.press(F9).line("2").line("3").line("1").line("1").line("2");
  ASSERT_FALSE(printer().lines.empty()) << s.dump();
  EXPECT_EQ(printer().lines.back(), "0 CONTACTS WITH A 10/10 NUMBER");
  EXPECT_EQ(printer().lines.size(), 11u);
}

// PRINT COUNTY stays a notice: the log holds no county.
TEST_F(ListsTest, TheCountyListStaysANotice) {
  start();
  s.press(F9).line("2").line("4").line("1").line("2").line("1");
  EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<") << s.dump();
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_TRUE(printer().lines.empty());
}

}  // namespace qsopad::test
