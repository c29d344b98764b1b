// The real program in a terminal with a printer that is trouble: a print
// command that never ends, and a printer that names the log itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/log_fixture.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

// A station at C:\LOGS\ with two contacts, in `dir`.
void writeStation(const TempDir& dir) {
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(std::vector<StationRecord>{fixtureStation()}));
  writeFile(dir.path() / "LOGS" / "ScrDat.dat", bytesOf(std::vector<OperatingRecord>{fixtureSetUp("JOHN DOE")}));
  writeFile(dir.path() / "LOGS" / "Loga.dat", bytesOf(std::vector<LogRecord>{fixtureEntry(1), fixtureEntry(2)}));
}

// From the start to "<<< PRINTING >>>" of a brief listing of both contacts.
void startAndPrint(TmuxSession& t, const TempDir& dir, const std::string& printer) {
  // Kept listings go to the test's directory, removed with it.
  t.start("TMPDIR=" + dir.str() + " QSOPAD_PRINTER='" + printer + "' " + QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  2")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.press("F9");
  for (const char* answer : {"2", "1", "1", "2", "1"}) {
    t.type(answer);
    t.press("Enter");
  }
}

pid_t pidFrom(const std::filesystem::path& file) {
  for (int i = 0; i < 1000; ++i) {
    const std::string text = readFile(file);
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::atoi(text.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

bool goneWithin(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

}  // namespace

TEST(PrintEndToEnd, CtrlCEndsAPrintCommandThatNeverEnds) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  writeStation(dir);
  TmuxSession t;
  const auto pidFile = dir.path() / "pid";
  startAndPrint(t, dir, "|echo $$ > " + pidFile.string() + "; exec sleep 600");
  ASSERT_TRUE(t.waitFor("WAITING FOR THE PRINT COMMAND. CTRL+C STOPS IT.")) << t.capture();
  const pid_t command = pidFrom(pidFile);
  ASSERT_GT(command, 0);
  t.press("C-c");
  ASSERT_TRUE(t.waitFor(">> PRINTER ERROR <<")) << t.capture();
  EXPECT_TRUE(t.waitFor("PRINTING STOPPED: COMMAND ENDED - LISTING KEPT IN ")) << t.capture();
  // Ended and reaped by the program, which goes on.
  EXPECT_TRUE(goneWithin(command, 10));
  t.press("Enter");
  EXPECT_TRUE(t.waitFor("F6-> SRCH. QSO")) << t.capture();
  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
}

TEST(PrintEndToEnd, ASignalEndsTheProgramWhileThePrintCommandHangs) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  writeStation(dir);
  const std::string log = readFile(dir.path() / "LOGS" / "Loga.dat");
  TmuxSession t;
  const auto pidFile = dir.path() / "pid";
  startAndPrint(t, dir, "|echo $$ > " + pidFile.string() + "; exec sleep 600");
  const pid_t command = pidFrom(pidFile);
  ASSERT_GT(command, 0);
  ASSERT_TRUE(t.waitFor("<<< PRINTING >>>")) << t.capture();
  const int pid = t.childPid("qsopad");
  ASSERT_NE(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=143")) << t.capture();
  EXPECT_EQ(t.capture().find("PRINTING"), std::string::npos) << "the alternate screen is gone\n" << t.capture();
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "Loga.dat"), log);
  // The command was left to finish on its own.
  EXPECT_EQ(kill(command, 0), 0);
  kill(command, SIGKILL);
  // Neither the listing nor the command's error file is left behind.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().filename().string().rfind("qsopad-print", 0), std::string::npos) << e.path();
}

TEST(PrintEndToEnd, APrinterNamingTheLogIsRefused) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  writeStation(dir);
  const std::string log = readFile(dir.path() / "LOGS" / "Loga.dat");
  TmuxSession t;
  startAndPrint(t, dir, "./LOGS/Loga.dat");
  ASSERT_TRUE(t.waitFor(">> PRINTER ERROR <<")) << t.capture();
  EXPECT_TRUE(t.waitFor("THE PRINTER ./LOGS/Loga.dat IS THE DATA FILE Loga.dat: NOTHING PRINTED")) << t.capture();
  t.press("Enter");
  EXPECT_TRUE(t.waitFor("F6-> SRCH. QSO")) << t.capture();
  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "Loga.dat"), log);
}

}  // namespace qsopad::test
