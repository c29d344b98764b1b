// The terminal device in tmux under other terminal descriptions: keys the
// description lacks, and monochrome.
#include <gtest/gtest.h>

#include "frame/records.h"
#include "support/record_bytes.h"
#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

// A station set up before, in the current directory, with its colour answer.
void station(const TempDir& dir, char colour) {
  StationRecord st{};
  setText(st.CallSign, "W1AW");
  st.ColorDisplay[0] = colour;
  for (auto* d : {&st.CheckDefault, &st.WasDefault, &st.TenTenDefault, &st.CountyDefault}) setText(*d, "OFF");
  st.SplitEntry[0] = 'N';
  st.SoundEffects[0] = 'N';
  writeFile(dir.path() / "DEFALT.DRV", "C:" + std::string(30, ' '));
  writeFile(dir.path() / "DataSet.dat", bytesOf(st));
}

}  // namespace

TEST(TerminalEndToEnd, KeysAreTheSameWhateverTheDescriptionKnows) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  // tmux sends F5 as ESC [ 15 ~, which neither description has (the Linux
  // console's own is ESC [ [ E), and F1 as ESC O P, which linux lacks; CTRL-Up
  // is a key neither knows. None of them may come in as ESC, which leaves.
  for (const std::string term : {"linux", "vt220"}) {
    TempDir dir;
    station(dir, 'Y');
    TmuxSession t;
    t.start(QSOPAD_BINARY, dir.str(), term);
    ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << term << t.capture();
    t.press("Enter");
    ASSERT_TRUE(t.waitForTick()) << term << t.capture();
    t.press("F1");
    EXPECT_TRUE(t.waitFor("CHECK > ON ")) << term << t.capture();
    ASSERT_TRUE(t.waitForTick()) << term << t.capture();
    t.press("F5");
    EXPECT_TRUE(t.waitFor(">> OPTION NOT AVAILABLE THIS VERSION <<")) << term << t.capture();
    t.press("Enter");
    ASSERT_TRUE(t.waitForTick()) << term << t.capture();
    t.press("C-Up");
    ASSERT_TRUE(t.waitForTick()) << term << t.capture();
    EXPECT_EQ(t.capture().find("QSOPAD-EXIT"), std::string::npos) << term << t.capture();
    t.press("Escape");
    ASSERT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << term << t.capture();
    // Neither has a screen of its own for full-screen programs: the program
    // leaves the screen cleared, not its log screen under the shell.
    EXPECT_EQ(t.capture().find("DRIVE SET TO"), std::string::npos) << term << t.capture();
  }
}

TEST(TerminalEndToEnd, MonochromeSendsNoColour) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir, 'N');
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  EXPECT_EQ(t.capture(true).find('\x1b'), std::string::npos) << t.capture(true);
  t.press("Enter");
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.press("Down");
  t.type("K1ABC");
  EXPECT_TRUE(t.waitFor("HIS CALL > K1ABC")) << t.capture();
  EXPECT_EQ(t.capture(true).find('\x1b'), std::string::npos) << t.capture(true);
}

}  // namespace qsopad::test
