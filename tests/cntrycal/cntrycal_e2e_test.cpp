// The real binary in tmux with QSOPAD_CALL_CHECK=1 and QSOPAD_WAS=1, as a
// new user runs it: the call check at the first contact and the next, then
// F5, with either answer to the colour question.
#include <gtest/gtest.h>

#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

void answer(TmuxSession& t, const std::string& line) {
  if (!line.empty()) t.type(line);
  t.press("Enter");
}

// Lines typed ahead in one go, as a quick typist does (each a plain word).
void answers(TmuxSession& t, std::initializer_list<const char*> lines) {
  std::string keys;
  for (const char* line : lines) keys += std::string(line) + (*line ? " " : "") + "Enter ";
  t.sendKeys(keys);
}

}  // namespace

TEST(CntrycalEndToEnd, NewUserChecksACallAndCountsTheStates) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  for (const char* colour : {"y", "n"}) {
    SCOPED_TRACE(std::string("colour answer ") + colour);
    TempDir dir;
    TmuxSession t;
    t.start(std::string("QSOPAD_CALL_CHECK=1 QSOPAD_WAS=1 ") + QSOPAD_BINARY, dir.str());
    std::string shown;
    ASSERT_TRUE(firstStartWithoutSetup(t, colour, shown)) << shown;
    ASSERT_TRUE(t.waitFor("DRIVE SET TO > C:\\LOGS\\", 10)) << t.capture();
    t.press("F1");
    ASSERT_TRUE(t.waitFor("CHECK > ON ", 5)) << t.capture();

    // Without a profile the band is asked and the ten/ten number is not:
    // the steps after the state.
    const auto rest = {"", "14.25", "", "", "", "", "ssb", "20", "", "", "y", "y", ""};
    t.press("Down");
    answer(t, "w1aw");
    ASSERT_TRUE(t.waitFor(">> W1AW NOT WORKED BEFORE <<", 5)) << t.capture();
    answers(t, {"bob", "", "", "ma"});  // straight on: no wait came between
    answers(t, rest);
    ASSERT_TRUE(t.waitFor("F5-> DSP. WAS-COUNTY", 10)) << t.capture();
    ASSERT_TRUE(t.waitFor("NAME > BOB", 1)) << t.capture();

    t.press("Down");
    answer(t, "");  // the call is kept
    ASSERT_TRUE(t.waitFor(">> W1AW WORKED BEFORE: 1 CONTACT <<", 5)) << t.capture();
    EXPECT_TRUE(t.waitFor("LOG #    DATE        UTC         BAND    MODE    QSL SENT    QSL RCVD", 1));
    EXPECT_TRUE(t.waitFor("    1    ", 1)) << t.capture();
    EXPECT_TRUE(t.waitFor("20      SSB        Y           Y", 1)) << t.capture();
    answers(t, {"", "", "", ""});
    answers(t, rest);
    ASSERT_TRUE(t.waitFor("DISK ENTRIES >  2 ", 10)) << t.capture();
    ASSERT_TRUE(t.waitForTick()) << t.capture();

    t.press("F5");
    ASSERT_TRUE(t.waitFor("WORKED 1 OF 50   CONFIRMED 1 OF 50", 5)) << t.capture();
    const std::string screen = t.capture();
    EXPECT_NE(screen.find("-- WORKED ALL STATES: ALL BANDS --"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" MA C "), std::string::npos) << screen;
    EXPECT_NE(screen.find("LOG OF STATION >"), std::string::npos) << "the header stays\n" << screen;
    // The confirmed state on green in colour, no colour at all without.
    const std::string coloured = t.capture(true);
    const bool green = coloured.find("42m MA C ") != std::string::npos;
    EXPECT_EQ(green, colour[0] == 'y') << coloured;
    answer(t, "40");
    ASSERT_TRUE(t.waitFor("WORKED 0 OF 50   CONFIRMED 0 OF 50", 5)) << t.capture();
    answer(t, "");
    ASSERT_TRUE(t.waitFor("F5-> DSP. WAS-COUNTY", 5)) << t.capture();

    t.press("Escape");
    EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0", 10)) << t.capture();
  }
}

}  // namespace qsopad::test
