// The real binary in tmux: a first run as a new user makes it, the keys of
// the log screen, a placeholder screen, and the way out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

TEST(EndToEnd, FirstRunKeysAndExitRestoreTheShell) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("ENTER THE DRIVE THAT SAVE FILES WILL BE ON")) << t.capture();
  t.sendKeys("c Enter");
  ASSERT_TRUE(t.waitFor("ENTER PATH TO DIRECTORY.")) << t.capture();
  t.sendKeys("\\logs\\", true);
  t.sendKeys("Enter");
  ASSERT_TRUE(t.waitFor("<- CORRECT ?")) << t.capture();
  t.sendKeys("y Enter");
  ASSERT_TRUE(t.waitFor("DO YOU HAVE A COLOR MONITOR ?")) << t.capture();
  t.sendKeys("y Enter");
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.sendKeys("Enter");
  ASSERT_TRUE(t.waitFor("DRIVE SET TO > C:\\LOGS\\")) << t.capture();
  ASSERT_TRUE(t.waitFor("UTC TIME IS > ", 3)) << t.capture();

  const std::string screen = t.capture();
  EXPECT_NE(screen.find("\u2191 -> STATION INFO.   \u2193 -> LOG QSO"), std::string::npos) << screen;
  EXPECT_NE(screen.find(std::string(80, '~')), std::string::npos);
  // Colours: the title band yellow on blue, the contact panel black on brown.
  const std::string coloured = t.capture(true);
  EXPECT_NE(coloured.find("\x1b[93m\x1b[44m"), std::string::npos) << coloured.substr(0, 300);

  // The clock moves.
  EXPECT_TRUE(t.waitForTick()) << t.capture();

  t.sendKeys("F1");
  EXPECT_TRUE(t.waitFor("CHECK > ON ")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.sendKeys("C-s");
  EXPECT_TRUE(t.waitFor("SOUND > ON")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.sendKeys("M-s");  // from a profile never set up the first toggle gives N
  EXPECT_TRUE(t.waitFor("SPLIT > OFF")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.sendKeys("M-S");  // shift or caps lock held: still ALT-S, not ESC
  EXPECT_TRUE(t.waitFor("SPLIT > ON ")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.sendKeys("M-a");  // an extended key without an action, not ESC and a letter
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  EXPECT_EQ(t.capture().find("QSOPAD-EXIT"), std::string::npos) << t.capture();
  t.sendKeys("F8");
  EXPECT_TRUE(t.waitFor(">> OPTION NOT AVAILABLE THIS VERSION <<")) << t.capture();
  t.sendKeys("Enter");
  EXPECT_TRUE(t.waitFor("F6-> SRCH. QSO")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.sendKeys("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "DEFALT.DRV"), "C:\\LOGS\\" + std::string(24, ' '));
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "DataSet.dat").size(), 315u);
}

TEST(EndToEnd, SignalsRestoreTheTerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  for (int sig : {SIGTERM, SIGHUP}) {
    TempDir dir;
    writeFile(dir.path() / "DEFALT.DRV", "C:" + std::string(30, ' '));
    std::string station(315, '\0');
    station[129] = 'N';
    writeFile(dir.path() / "DataSet.dat", station);
    TmuxSession t;
    t.start(QSOPAD_BINARY, dir.str());
    ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
    t.sendKeys("Enter");
    ASSERT_TRUE(t.waitFor("DRIVE SET TO > C:")) << t.capture();
    // The program is the shell's child in the pane.
    const int pid = t.childPid("qsopad");
    ASSERT_NE(pid, 0);
    kill(pid, sig);
    EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=" + std::to_string(128 + sig))) << t.capture();
    EXPECT_EQ(t.capture().find("DRIVE SET TO"), std::string::npos);  // the alternate screen is gone
    EXPECT_EQ(readFile(dir.path() / "DataSet.dat"), station);
  }
}

TEST(EndToEnd, WithoutATerminalItSaysSoAndFails) {
  TempDir dir;
  const auto err = dir.path() / "stderr.txt";
  const int rc = std::system((std::string(QSOPAD_BINARY) + " </dev/null >/dev/null 2>" + err.string()).c_str());
  EXPECT_NE(WEXITSTATUS(rc), 0);
  EXPECT_NE(readFile(err).find("needs a terminal"), std::string::npos);
}

}  // namespace qsopad::test

namespace qsopad::test {

TEST(EndToEnd, Utf8TypedInTheTerminalIsStoredInTheCodePage) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("INCLUDE THE COLON")) << t.capture();
  t.sendKeys("c Enter");
  ASSERT_TRUE(t.waitFor("ENTER PATH TO DIRECTORY.")) << t.capture();
  t.sendKeys("\\caf\u00e9\u20ac\\", true);  // the euro sign has no place in the code page
  t.sendKeys("Enter");
  ASSERT_TRUE(t.waitFor("IS -> C:\\CAF\u00e9\\ <- CORRECT ?")) << t.capture();
  t.sendKeys("Enter");
  ASSERT_TRUE(t.waitFor("COLOR MONITOR")) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "DEFALT.DRV").substr(0, 9), "C:\\CAF\x82\\ ");
  t.sendKeys("C-c");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=130")) << t.capture();
}

}  // namespace qsopad::test
