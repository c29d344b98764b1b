// The real program against faults of its host: a file-size limit that
// refuses a contact, and a message at exit that names an odd directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "loga/logbook_fixture.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace fs = std::filesystem;

// Under `ulimit -f` a write past the limit is refused (not a signal that
// ends the program mid-record): the operator is told, the file keeps whole
// records, and once the limit is lifted ENTER stores the contact.
TEST(HostFaultsEndToEnd, AFileSizeLimitRefusesTheWriteAndEnterStoresItLater) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v prlimit >/dev/null 2>&1") != 0) GTEST_SKIP() << "prlimit is not installed";
  TempDir dir;
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(profile()));
  writeFile(dir.path() / "LOGS" / "ScrDat.dat", bytesOf(setUp("HIRAM P MAXIM", "14.205", "20 ")));
  writeFile(dir.path() / "LOGS" / "Loga.dat", bytesOf(contact("K1ABC", 1)));

  TmuxSession t;
  // Room for the one contact there is and 246 bytes of the next.
  t.start(std::string("prlimit --fsize=512:unlimited ") + QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1")) << t.capture();
  t.press("Down");
  ASSERT_TRUE(t.waitFor("LOG # >  2")) << t.capture();
  t.type("w9full");
  for (int i = 0; i < kNewContactLines; ++i) t.press("Enter");
  ASSERT_TRUE(t.waitFor("ENTER TO TRY AGAIN.")) << t.capture();
  EXPECT_NE(t.capture().find("NOT STORED: CANNOT WRITE"), std::string::npos) << t.capture();
  EXPECT_NE(t.capture().find("File too large"), std::string::npos) << t.capture();
  EXPECT_EQ(t.capture().find("-- ENTERED INTO LOG --"), std::string::npos) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "LOGS" / "Loga.dat").size(), sizeof(LogRecord));  // no part of a record

  const int pid = t.childPid("qsopad");
  ASSERT_GT(pid, 0);
  ASSERT_EQ(std::system(("prlimit --pid " + std::to_string(pid) + " --fsize=unlimited").c_str()), 0);
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  2")) << t.capture();
  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
  const std::string log = readFile(dir.path() / "LOGS" / "Loga.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
  EXPECT_EQ(getText(recordOf<LogRecord>(log, 2).HisCall), "W9FULL      ");
}

// A directory whose name holds an escape sequence, held by another run: the
// message at exit names it absolutely, and no byte of it reaches the
// terminal as a command.
TEST(HostFaultsEndToEnd, TheMessageAtExitNamesTheDirectoryAbsolutelyAndEscaped) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  const fs::path odd = dir.path() / "run\x1B[31mred";
  fs::create_directories(odd);
  const int held = ::open(odd.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const fs::path err = dir.path() / "err.txt";

  TmuxSession t;
  t.start(std::string(QSOPAD_BINARY) + " 2>" + err.string(), odd.string());
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=1")) << t.capture();
  ::close(held);
  const std::string text = readFile(err);
  EXPECT_EQ(text, "qsopad: QSOPAD IS ALREADY RUNNING ON " + dir.str() + "/run\\x1B[31mred\n");
  EXPECT_EQ(text.find('\x1B'), std::string::npos);
}

}  // namespace qsopad::test
