#include "frame/console/devices/host_printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/scenario.h"

namespace qsopad::test {

namespace {

// The command of a listing ends on its own in these tests: wait for it.
void awaitCommand(HostPrinter& printer) {
  while (printer.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void printAll(HostPrinter& printer, const std::vector<std::string>& lines) {
  printer.open();
  for (const auto& l : lines) printer.printLine(l);
  printer.close();
  awaitCommand(printer);
}

// Whether process `pid` is gone and reaped (a zombie still answers kill).
bool reapedWithin(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A command that writes its pid into `pidFile` and then sleeps a minute.
std::string sleeper(const std::filesystem::path& pidFile) {
  return "|echo $$ > '" + pidFile.string() + "'; exec sleep 60";
}

pid_t pidFrom(const std::filesystem::path& file) {
  for (int i = 0; i < 2000; ++i) {
    const std::string text = readFile(file);
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::atoi(text.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return 0;
}

}  // namespace

TEST(HostPrinter, FileGetsTheLinesWithCrLfAppended) {
  TempDir dir;
  HostPrinter printer("", dir.str());
  printAll(printer, {"ONE", "", "\xBA"});
  printAll(printer, {"TWO"});
  EXPECT_EQ(readFile(dir.path() / "LPT1.PRN"), "ONE\r\n\r\n\xBA\r\nTWO\r\n");
}

TEST(HostPrinter, DeviceThatCannotBeSyncedIsFine) {
  HostPrinter printer("/dev/null", ".");
  EXPECT_NO_THROW(printAll(printer, {"A LINE"}));
}

TEST(HostPrinter, DestinationThatCannotBeOpenedSaysWhy) {
  TempDir dir;
  HostPrinter printer((dir.path() / "no" / "such" / "dir" / "out.prn").string(), ".");
  try {
    printer.open();
    FAIL() << "opened";
  } catch (const PrinterError& e) {
    EXPECT_NE(std::string(e.what()).find("PRINTER NOT READY"), std::string::npos) << e.what();
  }
}

TEST(HostPrinter, CommandGetsTheListingInUtf8) {
  TempDir dir;
  const auto out = dir.path() / "out.txt";
  HostPrinter printer("|cat > '" + out.string() + "'", ".");
  printAll(printer, {"BOX \xBA"});
  EXPECT_EQ(readFile(out), "BOX \xE2\x95\x91\r\n");
}

TEST(HostPrinter, EmptyListingRunsNoCommand) {
  TempDir dir;
  const auto marker = dir.path() / "ran";
  HostPrinter printer("|touch '" + marker.string() + "'", ".");
  printAll(printer, {});
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(HostPrinter, FailingCommandReportsItsErrorAndKeepsTheListing) {
  TempDir dir;
  setenv("TMPDIR", dir.str().c_str(), 1);
  HostPrinter printer("|echo no paper >&2; exit 3", ".");
  printer.open();
  printer.printLine("KEEP ME");
  std::string what;
  try {
    printer.close();
    awaitCommand(printer);
  } catch (const PrinterError& e) {
    what = e.what();
  }
  unsetenv("TMPDIR");
  EXPECT_NE(what.find("no paper"), std::string::npos) << what;
  const auto kept = what.find("LISTING KEPT IN ");
  ASSERT_NE(kept, std::string::npos) << what;
  EXPECT_EQ(readFile(what.substr(kept + 16)), "KEEP ME\r\n");
}

TEST(HostPrinter, BarWithoutACommandIsNotReady) {
  TempDir dir;
  setenv("TMPDIR", dir.str().c_str(), 1);
  for (const char* destination : {"|", "|  "}) {
    HostPrinter printer(destination, dir.str());
    std::string what;
    try {
      printer.open();
    } catch (const PrinterError& e) {
      what = e.what();
    }
    EXPECT_NE(what.find("NO PRINT COMMAND"), std::string::npos) << '"' << destination << "\" " << what;
  }
  unsetenv("TMPDIR");
  // No listing is left behind where nobody would look for it.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(HostPrinter, CommandDoesNotInheritTheIgnoredSigpipe) {
  TempDir dir;
  const auto out = dir.path() / "status";
  auto* const before = std::signal(SIGPIPE, SIG_IGN);
  HostPrinter printer("|grep SigIgn /proc/self/status > '" + out.string() + "'", ".");
  printAll(printer, {"A LINE"});
  std::signal(SIGPIPE, before);
  std::istringstream in(readFile(out));
  std::string label;
  unsigned long long ignored = 0;
  in >> label >> std::hex >> ignored;
  ASSERT_EQ(label, "SigIgn:") << readFile(out);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << readFile(out);
}

// A command that does not end holds nothing: close hands the listing on
// and returns, the command can be left to finish on its own or ended, and
// either way it is reaped when it ends.
TEST(HostPrinter, ACommandThatDoesNotEndCanBeLeftOrEnded) {
  TempDir dir;
  setenv("TMPDIR", dir.str().c_str(), 1);
  for (bool stop : {false, true}) {
    const auto pidFile = dir.path() / ("pid-" + std::to_string(stop));
    HostPrinter printer(sleeper(pidFile), ".");
    printer.open();
    printer.printLine("STILL HERE");
    printer.close();
    const pid_t pid = pidFrom(pidFile);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(printer.busy());
    const std::string what = printer.leave(stop);
    EXPECT_EQ(what.find(stop ? "COMMAND ENDED" : "LEFT TO FINISH ON ITS OWN"), 0u) << what;
    EXPECT_FALSE(printer.busy());
    const auto kept = what.find("LISTING KEPT IN ");
    ASSERT_NE(kept, std::string::npos) << what;
    EXPECT_EQ(readFile(what.substr(kept + 16)), "STILL HERE\r\n");
    if (!stop) {
      EXPECT_EQ(kill(pid, 0), 0) << "the command was left to finish";
      kill(pid, SIGKILL);
    }
    EXPECT_TRUE(reapedWithin(pid, 10)) << (stop ? "still running, or a zombie" : "a zombie");
  }
  unsetenv("TMPDIR");
}

TEST(HostPrinter, ACommandLeftThatPrintsTakesItsListingAlong) {
  TempDir dir;
  setenv("TMPDIR", dir.str().c_str(), 1);
  const auto go = dir.path() / "go";
  const auto out = dir.path() / "out.txt";
  // Waits for the test's word, then prints.
  HostPrinter printer("|while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done; cat > '" + out.string() + "'", ".");
  printer.open();
  printer.printLine("LATE");
  printer.close();
  (void)printer.leave(false);
  writeFile(go, "");
  for (int i = 0; i < 1000 && std::distance(std::filesystem::directory_iterator(dir.path()), {}) > 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  unsetenv("TMPDIR");
  EXPECT_EQ(readFile(out), "LATE\r\n");
  // Printed: only the two files of the test are left, no spool.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(HostPrinter, TheProgramEndingWhileACommandPrintsLeavesNoZombie) {
  TempDir dir;
  setenv("TMPDIR", dir.str().c_str(), 1);
  const auto pidFile = dir.path() / "pid";
  pid_t pid = 0;
  {
    HostPrinter printer(sleeper(pidFile), ".");
    printer.open();
    printer.printLine("LINE");
    printer.close();
    pid = pidFrom(pidFile);
  }
  unsetenv("TMPDIR");
  // Nobody is left to be told of a spooled listing: none stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(kill(pid, 0), 0);
  kill(pid, SIGKILL);
  EXPECT_TRUE(reapedWithin(pid, 10));
}

// A FIFO with no reader would hold the open forever.
TEST(HostPrinter, FifoThatNobodyReadsIsNotReadyAtOnce) {
  TempDir dir;
  const auto fifo = dir.path() / "printer.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Should the open wait after all, a reader comes after a while so the
  // test ends and fails instead of hanging.
  std::atomic<bool> done{false};
  std::thread rescue([&] {
    for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done) return;
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (fd >= 0) ::close(fd);
  });
  const auto start = std::chrono::steady_clock::now();
  HostPrinter printer(fifo.string(), ".");
  std::string what;
  try {
    printer.open();
  } catch (const PrinterError& e) {
    what = e.what();
  }
  const bool waited = std::chrono::steady_clock::now() - start > std::chrono::seconds(4);
  done = true;
  rescue.join();
  EXPECT_FALSE(waited);
  EXPECT_EQ(what.find("PRINTER NOT READY: " + fifo.string() + ": "), 0u) << what;
}

}  // namespace qsopad::test
