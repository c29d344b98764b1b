// The real program in a terminal: a new user logs two contacts and edits the
// first, then leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "loga/logbook_fixture.h"
#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

// Waits for `cue`, then types `line` and ENTER.
void answer(TmuxSession& t, const std::string& cue, const std::string& line) {
  ASSERT_TRUE(t.waitFor(cue)) << "waiting for \"" << cue << "\"\n" << t.capture();
  if (!line.empty()) t.type(line);
  t.sendKeys("Enter");
}

void lines(TmuxSession& t, std::initializer_list<const char*> ls) {
  for (const char* l : ls) {
    if (*l) t.type(l);
    t.sendKeys("Enter");
  }
}

}  // namespace

TEST(LogbookEndToEnd, NewUserLogsTwoContactsAndEditsTheFirst) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());

  std::string shownAtStart;
  ASSERT_TRUE(firstStartWithoutSetup(t, "y", shownAtStart)) << shownAtStart;
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  0")) << t.capture();

  // No profile yet: the band is asked, as is every field but the ten/ten number.
  t.sendKeys("Down");
  answer(t, "LOG # >  1", "k1abc");
  lines(t, {"john", "", "", "ma", "", "14.205", "100", "", "", "", "ssb", "20", "59", "57", "n", "n", "first"});
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1")) << t.capture();

  t.sendKeys("Down");
  answer(t, "LOG # >  2", "k2xyz");
  lines(t, {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""});
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  2")) << t.capture();

  t.sendKeys("NPage");
  answer(t, "(1) EDIT LOG. (2) EXIT.", "1");
  answer(t, "ENTER LOG #.", "1");
  answer(t, "IS THIS CORRECT LOG NUMBER ?", "");
  answer(t, "(1) DELETE ENTRY.  (2) EDIT ENTRY.", "2");
  answer(t, "-- EDITING LOG --", "");
  lines(t, {"jack", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""});
  answer(t, "ENTER TO CONTINUE.", "");
  ASSERT_TRUE(t.waitFor("HIS CALL > K2XYZ")) << "the last contact is shown again\n" << t.capture();
  ASSERT_TRUE(t.waitFor("EDIT QSO")) << t.capture();

  t.sendKeys("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();

  const std::string log = readFile(dir.path() / "LOGS" / "Loga.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
  const auto first = recordOf<LogRecord>(log, 1);
  const auto second = recordOf<LogRecord>(log, 2);
  // A new log starts from a record of zero bytes: what was never typed stays so.
  LogRecord want{};
  setText(want.HisCall, "K1ABC");
  setText(want.Name, "JACK");
  setText(want.State, "MA");
  setText(want.Frequency, "14.205");
  setText(want.Power, "100");
  setText(want.Mode, "SSB");
  setText(want.Band, "20");
  setText(want.HisRst, "59");
  setText(want.MyRst, "57");
  setText(want.QslSent, "N");
  setText(want.QslReceived, "N");
  setText(want.Comments, "FIRST");
  setText(want.TenTenNumber, "");
  want.Date = first.Date;
  want.UtcTime = first.UtcTime;
  EXPECT_EQ(bytesOf(first), bytesOf(want));
  EXPECT_NE(getText(first.Date)[0], ' ') << "stamped by the clock";

  LogRecord taken = want;
  setText(taken.HisCall, "K2XYZ");
  setText(taken.Name, "JOHN");
  setText(taken.Comments, "");
  taken.Date = second.Date;
  taken.UtcTime = second.UtcTime;
  EXPECT_EQ(bytesOf(second), bytesOf(taken));
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "ScrDat.dat"), "");
}

}  // namespace qsopad::test

namespace qsopad::test {

namespace {

// Seconds of the day of an "H:MM:SS" text, -1 when it is none.
int secondsOf(const std::string& text) {
  int h = 0, m = 0, s = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d", &h, &m, &s) != 3) return -1;
  return h * 3600 + m * 60 + s;
}

std::string row(const std::string& capture, int r) {
  size_t at = 0;
  for (int i = 1; i < r && at != std::string::npos; ++i) at = capture.find('\n', at) + 1;
  return capture.substr(at, capture.find('\n', at) - at);
}

}  // namespace

// The clock stands still while a side screen is open. A contact begun the
// moment the log screen is back, before its next tick, is stamped with the
// time it begins, not the time the side screen opened.
TEST(LogbookEndToEnd, AContactBegunRightAfterASearchTakesTheTimeNow) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  std::string shownAtStart;
  ASSERT_TRUE(firstStartWithoutSetup(t, "y", shownAtStart)) << shownAtStart;
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  const std::string shown = row(t.capture(), 2);
  const int opened = secondsOf(shown.substr(shown.find("UTC TIME IS > ") + 14));
  ASSERT_GE(opened, 0) << shown;

  t.sendKeys("F6");
  ASSERT_TRUE(t.waitFor("(3) EXIT.")) << t.capture();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  t.sendKeysNow("3 Enter Down");  // one burst: back, and a contact at once
  ASSERT_TRUE(t.waitFor("LOG # >  1")) << t.capture();
  const int stamped = secondsOf(row(t.capture(), 13).substr(69, 8));
  ASSERT_GE(stamped, 0) << t.capture();
  EXPECT_GE((stamped - opened + 86400) % 86400, 3) << t.capture();
}

}  // namespace qsopad::test
