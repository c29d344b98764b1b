// The terminal device in tmux under other terminal descriptions: keys the
// description lacks, monochrome, a terminal that cannot place the cursor and
// a terminal that goes away.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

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

// True once the process has ended (gone, or a zombie nobody reaps).
bool ended(int pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos || text.compare(paren, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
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

TEST(TerminalEndToEnd, TheNumericKeypadTypesItsDigits) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  // Keypad mode puts tmux's keypad in application mode: ESC O q for 1, ...
  TempDir dir;
  station(dir, 'Y');
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.sendKeys("KP1 KP4 KP0 KP. KP- KP+ KP/");
  EXPECT_TRUE(t.waitFor("(PRESS ENTER TO SKIP SETUP) ? 140.-+/")) << t.capture();
  t.press("KPEnter");
  EXPECT_TRUE(t.waitFor("DRIVE SET TO > C:")) << t.capture();
}

TEST(TerminalEndToEnd, KeysSentTogetherAreAllTakenAndTypedSymbolsAreNoControlKeys) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir, 'Y');
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  // One send-keys: the three sequences reach the program in one read, which
  // the terminal device splits into three keys.
  t.sendKeys("F1 F2 F3");
  EXPECT_TRUE(t.waitFor("10-10 > ON ")) << t.capture();
  EXPECT_TRUE(t.waitFor("CHECK > ON ")) << t.capture();
  EXPECT_TRUE(t.waitFor("WAS > ON ")) << t.capture();

  // The code page draws its control bytes as these symbols; typed, they are
  // no Ctrl+C (the heart), ESC (the left arrow), ENTER (the note) or
  // Backspace (the inverse bullet, the house), but nothing at all.
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.type("\u2665\u2190");
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  EXPECT_EQ(t.capture().find("QSOPAD-EXIT"), std::string::npos) << t.capture();
  t.press("Down");
  ASSERT_TRUE(t.waitFor("HIS CALL >")) << t.capture();
  t.type("K1\u266a\u25d8\u2302ABC");
  EXPECT_TRUE(t.waitFor("HIS CALL > K1ABC")) << t.capture();
  t.press("C-c");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=130")) << t.capture();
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

TEST(TerminalEndToEnd, AWindowClosedWithoutSighupEndsTheProgram) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir, 'Y');
  TmuxSession t;
  // In a session of its own the program gets no SIGHUP when the pane closes:
  // only its reads of the terminal fail, at once, every time.
  t.start("setsid " + std::string(QSOPAD_BINARY), dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  const int pid = t.childPid("qsopad");
  ASSERT_NE(pid, 0);
  t.killPane();
  EXPECT_TRUE(ended(pid, 5));
  if (!ended(pid, 0)) kill(pid, SIGKILL);
}

TEST(TerminalEndToEnd, ATerminalThatCannotPlaceTheCursorIsRefused) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir, 'Y');
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str(), "dumb");
  EXPECT_TRUE(t.waitFor("qsopad: TERM=dumb cannot place the cursor; QSOPAD needs a full-screen terminal"))
      << t.capture();
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=1")) << t.capture();
}

}  // namespace qsopad::test
