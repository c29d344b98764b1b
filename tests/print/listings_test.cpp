// The printed lines against the layouts of the brief table and the full
// report, written out column by column.
#include "print/listings.h"

#include <gtest/gtest.h>

#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

// Compares what briefHeading, briefLine and fullReport return with layouts spelled out here, so
// one shifted column or changed width fails on an exact string. The tests call these functions
// directly, with no screen or printer in between. Records come from the fixtures, and longEntry
// overwrites fields where a test needs wide values, while pad and blanks build the expected fill.
// A string handed to pad must not be longer than n: the subtraction is unsigned and would wrap to
// a huge count.
std::string pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }
std::string blanks(size_t n) { return std::string(n, ' '); }

// Three values are wider than their brief columns: the call of 10 characters prints as 8, the name
// of 25 and the state of 13 as 10 each. Date and time fill their 8 places exactly.
LogRecord longEntry() {
  LogRecord r = fixtureEntry(2);
  setText(r.HisCall, "KA1BCDEFGH");
  setText(r.Name, "BARTHOLOMEW FITZGERALD JR");
  setText(r.State, "MASSACHUSETTS");
  setText(r.Date, "06-15-89");
  setText(r.UtcTime, "23:59:59");
  return r;
}

}  // namespace

TEST(BriefListing, HeadingAndLinesLineUpAt79Columns) {
  const auto heading = briefHeading(fixtureStation());
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      blanks(20) + "LOG ENTRIES OF AMATEUR RADIO STATION W1XYZ       ",
      "",
      std::string(79, '='),
      "|  CALL  |   NAME   |  STATE   |   DATE   |    UTC   | BND | MODE | RST | QSL |",
      std::string(79, '='),
  };
  EXPECT_EQ(std::vector<std::string>(heading.begin(), heading.end()), expected);

  EXPECT_EQ(briefLine(fixtureEntry(1)),
            "|W1ABC   |NAME1     |MA        | 06-5-89  | 9:05:00  | 20  |  SSB | 59  | Y/N |");
  EXPECT_EQ(briefLine(longEntry()),
            "|KA1BCDEF|BARTHOLOME|MASSACHUSE| 06-15-89 | 23:59:59 | 20  |  SSB | 59  | Y/N |");
  const std::string& titles = heading[6];
  const std::string line = briefLine(longEntry());
  // Stops the test here on a short line, because the loop below indexes it at the positions of the
  // title row.
  ASSERT_EQ(line.size(), 79u);
  for (size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == '|') {
      EXPECT_EQ(line[i], '|') << "column " << i + 1;
    }
}

TEST(BriefListing, FieldsNeverWrittenPrintAsBlanks) {
  // With no field set, what remains is the fixed frame: the bars, the blanks around date and time,
  // and the slash between the two QSL marks.
  EXPECT_EQ(briefLine(LogRecord{}), "|" + blanks(8) + "|" + blanks(10) + "|" + blanks(10) + "| " + blanks(8) + " | " +
                                        blanks(8) + " |     |      |     |  /  |");
}

// Every byte, wherever it stands in a field: NUL a blank, the other
// control bytes "?", the rest as it is.
TEST(BriefListing, EveryByteAtEveryPlace) {
  for (int b = 0; b < 256; ++b) {
    const char expected = b == 0 ? ' ' : (b < 0x20 || b == 0x7F) ? '?' : static_cast<char>(b);
    for (size_t at = 0; at < 10; ++at) {
      // A fresh entry each time, so the byte of the round before does not linger in the name.
      LogRecord r = fixtureEntry(1);
      r.Name[at] = static_cast<char>(b);
      const std::string line = briefLine(r);
      std::string name = "NAME1     ";
      name[at] = expected;
      // The name starts at index 10, after a bar, 8 places of call and another bar.
      ASSERT_EQ(line.substr(10, 10), name) << "byte " << b << " at " << at;
      ASSERT_EQ(line.size(), 79u);
    }
  }
}

// A line end, a form feed or a printer command in a field must neither break
// the line nor reach the printer; the other CP437 bytes print as they are.
TEST(BriefListing, ControlCharactersInAFieldPrintAsQuestionMarks) {
  LogRecord r = fixtureEntry(1);
  setText(r.HisCall, "W1\nABC\r");
  // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
  // and E is one.
  setText(r.Name, "\x1b" "E\f\x7f\x82" "T");
  EXPECT_EQ(briefLine(r), "|W1?ABC? |?E??\x82T    |MA        | 06-5-89  | 9:05:00  | 20  |  SSB | 59  | Y/N |");
  OperatingRecord o = fixtureSetUp("JOHN\tDOE");
  const auto report = fullReport(r, o, fixtureStation(), 1);
  for (const std::string& line : report)
    for (char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
  EXPECT_EQ(report[5], blanks(14) + "OPERATOR AT CONTROLS IS " + pad("JOHN?DOE", 25));
}

TEST(FullListing, ReportOfAnEntryWithItsSetUp) {
  // Set-up and entry differ in band, frequency and rig (40, 7.040, IC-735 against 20, 14.250,
  // TS-430), so a value taken from the wrong record shows.
  const auto report = fullReport(fixtureEntry(1), fixtureSetUp("JOHN DOE"), fixtureStation(), 1);
  const std::vector<std::string> expected = {
      "",
      "",
      "",
      " 06-5-89  AT 9:05:00  UTC.",
      "    LOG #  1  OF A.R.S. W1XYZ       ",
      blanks(14) + "OPERATOR AT CONTROLS IS " + pad("JOHN DOE", 25),
      blanks(14) + "ON 40  M. AT 7.040   MHZ. RUNNING 100  W. OUTPUT FROM A ",
      blanks(14) + "IC-735     INTO  VERTICAL   AT 30  FT. IN CONTACT WITH",
      blanks(14) + std::string(55, '.'),
      " CALL > W1ABC       " + blanks(14) + "OPERATOR IS " + pad("NAME1", 25),
      " ADD. > " + pad("1 MAIN ST", 25) + " RUNNING 100  W. OUTPUT FROM A TS-430    ",
      " CITY > " + pad("BOSTON", 25) + " INTO DIPOLE     AT 40  FT.",
      " ST.  > " + pad("MA", 25) + " ON 20  M. AT 14.250  MHZ.",
      " ZIP  > " + pad("02101", 15) + blanks(11) + "CONTACT ON SSB HIS RST 59  MY RST 57 ",
      " QSL SENT (Y) AND QSL RECEIVED (N)    TEN/TEN # 1234    ",
      "",
      " COMMENTS >>>",
      "",
      "    " + pad("FB QSO", 65),
      "",
      "",
      std::string(79, '='),
  };
  EXPECT_EQ(std::vector<std::string>(report.begin(), report.end()), expected);
}

TEST(FullListing, EntryWithoutASetUpPrintsItEmpty) {
  OperatingRecord none{};
  setText(none.Operator, "");
  setText(none.Transceiver, "");
  setText(none.Frequency, "");
  setText(none.Power, "");
  setText(none.Antenna, "");
  setText(none.AntennaHeight, "");
  setText(none.Band, "");
  LogRecord r = longEntry();
  const auto report = fullReport(r, none, fixtureStation(), 12);
  EXPECT_EQ(report[3], " 06-15-89 AT 23:59:59 UTC.");
  // The number is not padded to a fixed width: 12 moves the rest of the line one place right,
  // compared with entry 1.
  EXPECT_EQ(report[4], "    LOG #  12  OF A.R.S. W1XYZ       ");
  EXPECT_EQ(report[5], blanks(14) + "OPERATOR AT CONTROLS IS " + blanks(25));
  EXPECT_EQ(report[6], blanks(14) + "ON " + blanks(3) + " M. AT " + blanks(7) + " MHZ. RUNNING " + blanks(4) +
                           " W. OUTPUT FROM A ");
  EXPECT_EQ(report[7], blanks(14) + blanks(10) + " INTO  " + blanks(10) + " AT " + blanks(3) +
                           " FT. IN CONTACT WITH");
  // Unlike the brief line, the full report keeps all 10 characters of the call and all 25 of the
  // name.
  EXPECT_EQ(report[9], " CALL > KA1BCDEFGH  " + blanks(14) + "OPERATOR IS BARTHOLOMEW FITZGERALD JR");
}

}  // namespace qsopad::test
