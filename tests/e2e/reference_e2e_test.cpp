// The real binary in tmux with QSOPAD_REFERENCE=1 and QSOPAD_PRINT_LISTS=1:
// a reference screen of F7, QSL labels marked sent, and the WAS list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <thread>

#include "support/log_fixture.h"
#include "support/tmux.h"

namespace qsopad::test {

// The parts share one session and one log: the labels change Loga.dat, and the state list is then
// made from the changed log.
TEST(ReferenceEndToEnd, PhoneticsThenLabelsMarkedSentThenTheStateList) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  std::vector<LogRecord> log = {fixtureEntry(1), fixtureEntry(2)};
  // Both contacts start as not sent, so a 'Y' found later can only come from the answer to the
  // marking question.
  for (LogRecord& r : log) setText(r.QslSent, "N");
  setText(log[1].State, "CT");
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(std::vector<StationRecord>{fixtureStation()}));
  writeFile(dir.path() / "LOGS" / "ScrDat.dat", bytesOf(std::vector<OperatingRecord>{fixtureSetUp("JOHN DOE")}));
  writeFile(dir.path() / "LOGS" / "Loga.dat", bytesOf(log));
  const std::string before = readFile(dir.path() / "LOGS" / "Loga.dat");

  TmuxSession t;
  t.start(std::string("QSOPAD_REFERENCE=1 QSOPAD_PRINT_LISTS=1 QSOPAD_PRINTER=list.prn ") + QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP", 10)) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  2", 10)) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();

  t.press("F7");
  ASSERT_TRUE(t.waitFor("(1) RST SYSTEM", 5)) << t.capture();
  t.type("3");
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("-- PHONETICS --", 5)) << t.capture();
  EXPECT_TRUE(t.waitFor("A  ALFA", 1)) << t.capture();
  EXPECT_TRUE(t.waitFor("9  NINER", 1)) << t.capture();
  EXPECT_TRUE(t.waitFor("LOG OF STATION >", 1)) << "the header stays\n" << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("--- OPERATOR INFORMATION ---", 5)) << t.capture();
  t.type("5");
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("F6-> SRCH. QSO", 5)) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();

  t.press("F9");
  ASSERT_TRUE(t.waitFor("(1) QSL INFORMATION.", 5)) << t.capture();
  // No prompt is awaited between the answers. The last one, 2, takes in both contacts, as the
  // count in the question below confirms.
  for (const char* answer : {"1", "1", "2"}) {
    t.type(answer);
    t.press("Enter");
  }
  ASSERT_TRUE(t.waitFor("MARK THESE 2 CONTACTS AS QSL SENT? (Y/N)", 5)) << t.capture();
  // The question is still open here, so the labels have to be in list.prn before the operator is
  // asked to mark anything.
  EXPECT_NE(readFile(dir.path() / "list.prn").find("TO RADIO W2ABC\r\n"), std::string::npos);
  t.type("y");
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("F6-> SRCH. QSO", 5)) << t.capture();
  std::string marked = before;
  // The expected log is the old one with a single byte changed in each record. Record n starts at
  // n * sizeof(LogRecord), so for n = 1 the byte lies one whole record after the first. Comparing
  // the complete file also catches a change to any other field.
  for (size_t n : {0u, 1u}) marked[n * sizeof(LogRecord) + offsetof(LogRecord, QslSent)] = 'Y';
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "Loga.dat"), marked);
  ASSERT_TRUE(t.waitForTick()) << t.capture();

  t.press("F9");
  ASSERT_TRUE(t.waitFor("(1) QSL INFORMATION.", 5)) << t.capture();
  for (const char* answer : {"2", "2", "1", "2", "1"}) {
    t.type(answer);
    t.press("Enter");
  }
  ASSERT_TRUE(t.waitFor("F6-> SRCH. QSO", 5)) << t.capture();
  const std::string printed = readFile(dir.path() / "list.prn");
  EXPECT_NE(printed.find("|  CT   |       2 | W2ABC        | 06-5-89  | 20   | SSB  |        NO         |\r\n"),
            std::string::npos)
      << printed;
  // Marking labels as sent does not confirm a contact: both records now hold 'Y' in QslSent, yet
  // the confirmed count stays 0.
  EXPECT_NE(printed.find("WORKED 2 OF 50   CONFIRMED 0 OF 50\r\n"), std::string::npos) << printed;

  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0", 5)) << t.capture();
}

// A print command that hangs is stopped with Ctrl+C and nothing is marked;
// then, with the command printing, the whole walk sent in one go (keys
// arriving together) marks exactly the printed contacts.
TEST(ReferenceEndToEnd, AStoppedPrintMarksNothingAndKeysTogetherMark) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  // The later pass prints two of the three contacts, so the third shows that an unprinted one
  // stays unmarked.
  std::vector<LogRecord> log = {fixtureEntry(1), fixtureEntry(2), fixtureEntry(3)};
  for (LogRecord& r : log) setText(r.QslSent, "N");
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(std::vector<StationRecord>{fixtureStation()}));
  writeFile(dir.path() / "LOGS" / "ScrDat.dat", bytesOf(std::vector<OperatingRecord>{fixtureSetUp("JOHN DOE")}));
  writeFile(dir.path() / "LOGS" / "Loga.dat", bytesOf(log));
  writeFile(dir.path() / "hold", "");
  const std::string before = readFile(dir.path() / "LOGS" / "Loga.dat");

  TmuxSession t;
  // While the file "hold" is there the command hangs; after, it prints.
  t.start(std::string(
              "QSOPAD_PRINT_LISTS=1 QSOPAD_PRINTER='|if [ -e hold ]; then sleep 99.5023; else cat >labels.prn; fi' ") +
              QSOPAD_BINARY,
          dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP", 10)) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  3", 10)) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();

  t.sendKeys("F9 1 Enter 1 Enter 3 Enter");
  ASSERT_TRUE(t.waitFor("WAITING FOR THE PRINT COMMAND. CTRL+C STOPS IT.", 5)) << t.capture();
  // The hanging command, known by its own, unusual, length of sleep.
  auto sleeping = [] {
    // /proc/PID/cmdline ends each argument with a NUL, so the NULs are added as characters; inside
    // a string literal they would cut the text short. The exact match also passes over the shell,
    // whose own arguments merely contain the sleep command.
    const std::string wanted = std::string("sleep") + '\0' + "99.5023" + '\0';
    for (const auto& e : std::filesystem::directory_iterator("/proc"))
      if (readFile(e.path() / "cmdline") == wanted) return true;
    return false;
  };
  // Shows that the search can find the command; without this the later EXPECT_FALSE would prove
  // nothing.
  EXPECT_TRUE(sleeping());
  t.press("C-c");
  ASSERT_TRUE(t.waitFor("PRINTING STOPPED", 5)) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("F6-> SRCH. QSO", 5)) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "Loga.dat"), before);
  // The process may take a moment to go: up to 50 tries 100 ms apart, about 5 seconds, ending
  // early once it is gone.
  for (int i = 0; i < 50 && sleeping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(sleeping()) << "the stopped command is gone";
  ASSERT_TRUE(t.waitForTick()) << t.capture();

  // The command tests for the file each time it runs, so the same session now takes the printing
  // branch.
  std::filesystem::remove(dir.path() / "hold");
  std::string marked = before;
  for (size_t n : {0u, 1u}) marked[n * sizeof(LogRecord) + offsetof(LogRecord, QslSent)] = 'Y';
  // The y is sent without waiting for the question, so keys that arrive early must be kept for it.
  t.sendKeys("F9 1 Enter 1 Enter 2 Enter y Enter");
  // The key line of the log screen was already showing before these keys, so waiting for it would
  // prove nothing yet; the file itself is polled instead.
  for (int i = 0; i < 50 && readFile(dir.path() / "LOGS" / "Loga.dat") != marked; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "Loga.dat"), marked) << t.capture();
  ASSERT_TRUE(t.waitFor("F6-> SRCH. QSO", 5)) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  EXPECT_NE(readFile(dir.path() / "labels.prn").find("TO RADIO W2ABC\r\n"), std::string::npos);

  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0", 5)) << t.capture();
}

}  // namespace qsopad::test
