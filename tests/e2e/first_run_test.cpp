// A new user's first run in a real terminal: the drive, the colour, the
// whole setup, and the log screen with the new call sign.
#include <gtest/gtest.h>

#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

TEST(EndToEnd, FirstRunThroughTheWholeSetup) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());

  // Each answer is typed once its prompt is on the screen, as a person would.
  const struct {
    const char* prompt;
    const char* answer;
  } walk[] = {
      {"(A , B , OR C AND INCLUDE THE COLON.)? ", "c"},
      {"ENTER PATH TO DIRECTORY. ", "\\LOGS\\"},
      {" <- CORRECT ?", "y"},
      {"DO YOU HAVE A COLOR MONITOR ? ", "y"},
      {"DO YOU WISH TO DO THE SETUP", "y"},
      {"ENTER YOUR CALLSIGN ? ", "k1abc"},
      {"ENTER YOUR NAME ? ", "ann operator"},
      {"ENTER YOUR STREET ADDRESS ? ", "1 main st"},
      {"ENTER YOUR CITY ? ", "hartford"},
      {"ENTER YOUR STATE OR COUNTRY ? ", "ct"},
      {"ENTER YOUR ZIP CODE ? ", "06101"},
      {"DO YOU NEED TO ENTER TIME-ZONE INFORMATION", "y"},
      {"  OTHER--- 6", "2"},
      // The switches are read in place, with no prompt of their own.
      {"SOUND EFFECTS ON............................. Y", "y"},
      {nullptr, ""},
      {nullptr, ""},
      {nullptr, ""},
      {nullptr, ""},
      {nullptr, ""},
      {"ENTER XCVR USED ON HF THE MOST", "ts-940s"},
      {"HF RIG IS USUALLY RUN AT", "100"},
      {"ENTER XCVR USED ON VHF THE MOST", "ic-275a"},
      {"VHF RIG IS USUALLY RUN AT", "25"},
  };
  for (const auto& step : walk) {
    if (step.prompt) {
      ASSERT_TRUE(t.waitFor(step.prompt, 10)) << step.prompt << "\n" << t.capture();
    }
    t.sendKeys(step.answer, true);
    t.press("Enter");
  }
  ASSERT_TRUE(t.waitFor("ENTER ANT. USED ON 160M", 10)) << t.capture();
  for (const char* band : {"160", "80", "40", "30", "20", "17", "15", "12", "10", "2"}) {
    ASSERT_TRUE(t.waitFor(std::string("ENTER ANT. USED ON ") + band + "M", 10)) << band << "\n" << t.capture();
    t.sendKeys("dipole", true);
    t.press("Enter");
    ASSERT_TRUE(t.waitFor(std::string("ENTER HEIGHT OF ") + band + "M ANT.", 10)) << band << "\n" << t.capture();
    t.sendKeys("30", true);
    t.press("Enter");
  }
  ASSERT_TRUE(t.waitFor("ENTER TO CONTINUE.", 10)) << t.capture();
  t.press("Enter");

  ASSERT_TRUE(t.waitFor("LOG OF STATION >  K1ABC", 10)) << t.capture();
  EXPECT_TRUE(t.waitFor("ANN OPERATOR", 1)) << t.capture();
  EXPECT_TRUE(t.waitFor("CHECK > ON ", 1)) << t.capture();
  EXPECT_TRUE(t.waitFor("SOUND > ON ", 1)) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "DataSet.dat").substr(0, 12), "K1ABC       ");

  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0", 10)) << t.capture();
}

}  // namespace qsopad::test
