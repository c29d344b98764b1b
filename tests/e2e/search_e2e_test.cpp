// The real binary in tmux: F6, the short display, list all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/log_fixture.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {
}  // namespace

// Each menu answer is sent only after the screen it belongs to has appeared, so a failed wait
// shows which step went wrong.
TEST(SearchEndToEnd, ShortDisplayListsAllEntries) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::vector<LogRecord> log = {fixtureEntry(1), fixtureEntry(2), fixtureEntry(3)};
  // The middle record is deleted, so the listing has to skip it and go on to the third rather than
  // stop there.
  markDeleted(log[1]);
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(std::vector<StationRecord>{fixtureStation()}));
  writeFile(dir.path() / "LOGS" / "ScrDat.dat", bytesOf(std::vector<OperatingRecord>{fixtureSetUp("JOHN DOE")}));
  writeFile(dir.path() / "LOGS" / "Loga.dat", bytesOf(log));

  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP", 10)) << t.capture();
  t.sendKeys("Enter");
  ASSERT_TRUE(t.waitFor("DRIVE SET TO > C:\\LOGS\\", 10)) << t.capture();
  t.sendKeys("F6");
  ASSERT_TRUE(t.waitFor("--- SEARCH ROUTINES ---", 5)) << t.capture();
  t.sendKeys("2 Enter");
  ASSERT_TRUE(t.waitFor("(1) BY CALL SIGN.", 5)) << t.capture();
  t.sendKeys("3 Enter");
  ASSERT_TRUE(t.waitFor("(1) SHOW ALL ENTRIES.", 5)) << t.capture();
  t.sendKeys("1 Enter");
  ASSERT_TRUE(t.waitFor("RETURN TO CONTINUE.", 5)) << t.capture();

  // One capture serves all the checks on the listing, taken while it waits for ENTER.
  const std::string screen = t.capture();
  EXPECT_NE(screen.find("SEARCHING ALL RECORDS FOR -- LISTING ALL."), std::string::npos) << screen;
  EXPECT_NE(screen.find("╔════════════╦"), std::string::npos) << screen;
  EXPECT_NE(screen.find("║--- CALL ---║-- NAME --║"), std::string::npos) << screen;
  // The columns are 12 and 10 wide, as in the heading: W1ABC is padded with 7 blanks, and NAME1,
  // after one blank, with 4.
  EXPECT_NE(screen.find(" W1ABC       ║ NAME1    ║"), std::string::npos) << screen;
  EXPECT_NE(screen.find(" W3ABC       ║ NAME3    ║"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("W2ABC"), std::string::npos) << screen;  // deleted

  t.sendKeys("Enter");
  ASSERT_TRUE(t.waitFor("F6-> SRCH. QSO", 5)) << t.capture();
  // The log number counts the deleted record as well: three records give 3, though two were
  // listed. The blank after it keeps 30 from matching.
  EXPECT_NE(t.capture().find("LOG # >  3 "), std::string::npos) << t.capture();
  t.sendKeys("Escape");
}

}  // namespace qsopad::test
