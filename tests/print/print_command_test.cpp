// F9 through the whole program when the printer is trouble: a print command
// that does not end, a printer that names one of the data files, a reason
// too long for one row.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "frame/console/devices/host_printer.h"
#include "print/printer_guard.h"
#include "print/printer_routines.h"
#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

// Runs whole sessions in which printing goes wrong, then checks the notice on the screen, the
// files on disk and the way back to the log screen. The fixture puts a two-entry log in place
// before the program starts, and printBrief types the answers that lead to a listing. Some tests
// steer the scripted printer with flags such as commandRunning and failOpen; others point
// hostPrinter at a real HostPrinter local to the test and clear the pointer at the end. Two tests
// call keptFileNamed and breakAtBlanks directly, without a session.
struct PrintTrouble : ::testing::Test {
  Scenario s;
  std::vector<LogRecord> log = {fixtureEntry(1), fixtureEntry(2)};
  void SetUp() override {
    withLog(s, log);
    s.start().enter();  // skips the setup
  }
  ScriptPrinter& printer() { return s.device().printer_; }
  // F9, LOG ENTRIES, PRINT LOG, entries 1 to 2, brief.
  void printBrief() { s.press(F9).line("2").line("1").line("1").line("2").line("1"); }
  // Row 24 also carries the waiting message and the second row of a notice, so finding the F6
  // label there means the log screen has been drawn again.
  bool onLogScreen() { return s.text(24, 3, 14) == "F6-> SRCH. QSO"; }
  // Rows 23 and 24 as one text, as the notice broke it.
  std::string reason() {
    // A row of blanks comes out empty: the first erase removes everything, and in the second npos
    // + 1 wraps to 0, which is a valid position.
    auto trim = [](std::string r) {
      r.erase(0, r.find_first_not_of(' '));
      r.erase(r.find_last_not_of(' ') + 1);
      return r;
    };
    const std::string second = trim(s.row(24));
    // The joining blank is added only when there is a second row, so a reason of one row compares
    // without a trailing blank.
    return trim(s.row(23)) + (second.empty() ? "" : " " + second);
  }
};

// Whether process `pid` is gone, reaped as well (a zombie still answers kill).
bool reapedWithin(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    // Signal 0 delivers nothing and only asks whether the process exists. This loop does not
    // collect the child itself, so the reaping has to happen elsewhere.
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The pid a command wrote into `file`, once it has.
pid_t pidFrom(const std::filesystem::path& file) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    const std::string text = readFile(file);
    // The shell creates the file before echo writes to it, so an empty file can be seen first. The
    // closing newline shows that the whole number is there.
    if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::atoi(text.c_str()));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Callers must check for 0 before using the result, since kill with pid 0 would signal the
  // test's own process group.
  return 0;
}

// TMPDIR set for the spool files of one test.
struct SpoolDir {
  TempDir dir;
  // Must be constructed before the listing is printed, or the spool file would not land in this
  // directory.
  SpoolDir() { setenv("TMPDIR", dir.str().c_str(), 1); }
  ~SpoolDir() { unsetenv("TMPDIR"); }
};

}  // namespace

// ---- a print command that does not end ----------------------------------

TEST_F(PrintTrouble, AHungPrintCommandGivesTheLogScreenBackAfterTheWait) {
  printer().commandRunning = true;
  printBrief();
  EXPECT_EQ(s.text(23, 30, 16), "<<< PRINTING >>>") << s.dump();
  s.wait(1.5);
  EXPECT_EQ(s.text(24, 17, 47), "WAITING FOR THE PRINT COMMAND. CTRL+C STOPS IT.") << s.dump();
  // This makes 29.5 s in all, just short of the 30 s limit, so the printing text must still stand.
  // The next second takes it to 30.5.
  s.wait(28);
  EXPECT_EQ(s.text(23, 30, 16), "<<< PRINTING >>>") << "gave up before its time\n" << s.dump();
  s.wait(1);
  EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << s.dump();
  EXPECT_EQ(reason(), "NO WORD FROM THE PRINT COMMAND IN 30 S: LEFT TO FINISH");
  // Giving up is not stopping: the command is counted as left running, and nothing was ended.
  EXPECT_EQ(printer().left, 1);
  EXPECT_EQ(printer().stopped, 0);
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(s.text(9, 14, 12), "W2ABC       ");
  EXPECT_FALSE(s.program().scrDat.isOpen());
}

TEST_F(PrintTrouble, TheWaitCanBeShortened) {
  // The option is in milliseconds, while the notice gives seconds: 2000 becomes "2 S".
  s.program().options.printCommandWaitMs = 2000;
  printer().commandRunning = true;
  printBrief();
  s.wait(2.1);
  EXPECT_EQ(reason(), "NO WORD FROM THE PRINT COMMAND IN 2 S: LEFT TO FINISH") << s.dump();
}

TEST_F(PrintTrouble, CtrlCStopsThePrintCommandAndTheProgramGoesOn) {
  printer().commandRunning = true;
  printBrief();
  s.wait(0.5);
  // Ctrl+C has to work even after another key was typed during the wait.
  s.type("x").press(CtrlC);
  EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << s.dump();
  EXPECT_EQ(reason(), "PRINTING STOPPED: COMMAND ENDED");
  EXPECT_EQ(printer().stopped, 1);
  // Ctrl+C as a key ends only the print command; SIGINT as a signal, tested further down, ends the
  // program.
  EXPECT_FALSE(s.finished());
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
}

TEST_F(PrintTrouble, ACommandThatEndsInTimeIsWaitedFor) {
  printer().commandRunning = true;
  printBrief();
  s.wait(3);
  printer().commandRunning = false;
  s.wait(0.1);
  // No Enter comes before this check: a command that ends in time leads straight back, without a
  // notice.
  EXPECT_TRUE(onLogScreen()) << s.dump();
  EXPECT_EQ(printer().left, 0);
}

TEST(PrintTroubleSignals, EachSignalEndsTheProgramWhileTheCommandRuns) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // A new session for each signal, because each one ends the program.
    Scenario s;
    withLog(s, {fixtureEntry(1)});
    s.start().enter();
    s.device().printer_.commandRunning = true;
    s.press(F9).line("2").line("1").line("1").line("1").line("1");
    ASSERT_EQ(s.text(23, 30, 16), "<<< PRINTING >>>") << s.dump();
    s.device().signal = sig;
    s.wait(0.1);
    EXPECT_TRUE(s.finished()) << sig;
    EXPECT_EQ(s.ending(), "signal") << sig;
  }
}

// The real printer of the host behind the program: its command is left
// running and still reaped, or stopped with Ctrl+C.
TEST_F(PrintTrouble, ARealCommandIsLeftRunningThenReaped) {
  SpoolDir spool;
  const auto pidFile = spool.dir.path() / "pid";
  // The leading bar makes the destination a command. $$ is the shell's pid, and exec puts sleep in
  // the shell's place under the same pid, so the number in the file is that of the process which
  // keeps running.
  HostPrinter host("|echo $$ > '" + pidFile.string() + "'; exec sleep 60", s.base().string());
  s.device().hostPrinter = &host;
  printBrief();
  const pid_t pid = pidFrom(pidFile);
  ASSERT_GT(pid, 0);
  s.wait(30);
  EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << s.dump();
  const std::string why = reason();
  // Only the start is compared, as the test cannot know the end of the spool file's name.
  EXPECT_EQ(why.find("NO WORD FROM THE PRINT COMMAND IN 30 S: LEFT TO FINISH ON ITS OWN - LISTING KEPT IN " +
                     spool.dir.str() + "/qsopad-print-"),
            0u)
      << why;
  EXPECT_EQ(kill(pid, 0), 0) << "the command goes on";
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  // The test ends the command itself, after the program has gone back to the log screen; the child
  // must still be collected then.
  kill(pid, SIGKILL);
  EXPECT_TRUE(reapedWithin(pid, 10)) << "a zombie is left";
  s.device().hostPrinter = nullptr;
}

TEST_F(PrintTrouble, CtrlCStopsARealCommand) {
  SpoolDir spool;
  const auto pidFile = spool.dir.path() / "pid";
  HostPrinter host("|echo $$ > '" + pidFile.string() + "'; exec sleep 60", s.base().string());
  s.device().hostPrinter = &host;
  printBrief();
  const pid_t pid = pidFrom(pidFile);
  ASSERT_GT(pid, 0);
  s.press(CtrlC);
  const std::string why = reason();
  EXPECT_EQ(why.find("PRINTING STOPPED: COMMAND ENDED - LISTING KEPT IN "), 0u) << s.dump();
  // The command would sleep for 60 s, so being gone within 10 shows that Ctrl+C ended it.
  EXPECT_TRUE(reapedWithin(pid, 10)) << "still running, or a zombie";
  // The listing is kept where the notice says.
  const auto kept = why.find("LISTING KEPT IN ");
  ASSERT_NE(kept, std::string::npos) << why;
  // 16 is the length of "LISTING KEPT IN ", so the rest of the reason is the path. This needs the
  // path unbroken, since reason() would put a blank at a row break.
  EXPECT_NE(readFile(why.substr(kept + 16)).find("|W2ABC   |NAME2"), std::string::npos);
  s.enter();
  EXPECT_TRUE(onLogScreen()) << s.dump();
  s.device().hostPrinter = nullptr;
}

// ---- the printer pointed at a data file ---------------------------------

TEST_F(PrintTrouble, APrinterThatIsADataFileIsRefused) {
  const auto base = s.base();
  std::filesystem::create_symlink(base / "LOGS" / "Loga.dat", base / "lp.prn");
  // A hard link has a path of its own with no link to follow, so comparing resolved paths would
  // not reveal it; the identity of the file does.
  std::filesystem::create_hard_link(base / "LOGS" / "ScrDat.dat", base / "copy.prn");
  const struct {
    std::string destination;  // relative to the base directory
    std::string file;         // the data file it is
  } cases[] = {
      {"LOGS/Loga.dat", "Loga.dat"},
      {"LOGS/LOGA.DAT", "Loga.dat"},
      {"LOGS/loga.Dat", "Loga.dat"},
      {"LOGS/../LOGS/DataSet.dat", "DataSet.dat"},
      {"LOGS/scrdat.dat", "ScrDat.dat"},
      {"defalt.drv", "DEFALT.DRV"},
      {"lp.prn", "Loga.dat"},
      {"copy.prn", "ScrDat.dat"},
  };
  // Taken once before the loop and compared once after it, so a change made by any of the cases
  // shows.
  const std::string before[] = {s.file("LOGS/Loga.dat"), s.file("LOGS/ScrDat.dat"), s.file("LOGS/DataSet.dat"),
                                s.file("DEFALT.DRV")};
  for (const auto& c : cases) {
    HostPrinter host((base / c.destination).string(), base.string());
    s.device().hostPrinter = &host;
    printBrief();
    EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << c.destination << "\n" << s.dump();
    EXPECT_EQ(reason(),
              "THE PRINTER " + (base / c.destination).string() + " IS THE DATA FILE " + c.file + ": NOTHING PRINTED");
    s.enter();
    EXPECT_TRUE(onLogScreen()) << s.dump();
    s.device().hostPrinter = nullptr;
  }
  const std::string after[] = {s.file("LOGS/Loga.dat"), s.file("LOGS/ScrDat.dat"), s.file("LOGS/DataSet.dat"),
                               s.file("DEFALT.DRV")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], before[i]) << i;
  // Where the file system tells case apart, these spellings would be new files, so their absence
  // shows that the refusal came before anything was created.
  for (const char* made : {"LOGS/LOGA.DAT", "LOGS/loga.Dat", "LOGS/scrdat.dat", "defalt.drv"})
    EXPECT_FALSE(s.exists(made)) << made;
}

TEST_F(PrintTrouble, APrinterBesideTheDataFilesStillPrints) {
  // Near misses that must print: another extension, the same name outside LOGS, and a data file's
  // name with more after it.
  for (const char* destination : {"LOGS/Loga.prn", "Loga.dat", "LOGS/Loga.dat.txt"}) {
    HostPrinter host((s.base() / destination).string(), s.base().string());
    s.device().hostPrinter = &host;
    printBrief();
    EXPECT_TRUE(onLogScreen()) << destination << "\n" << s.dump();
    EXPECT_NE(s.file(destination).find("|W1ABC   |NAME1"), std::string::npos) << destination;
    s.device().hostPrinter = nullptr;
  }
}

TEST(PrinterGuard, DataFilesAreKnownByAnyPath) {
  TempDir dir;
  const auto d = dir.path();
  writeFile(d / "LOGS" / "Loga.dat", "x");
  writeFile(d / "LOGS" / "other" / "Loga.dat", "x");
  std::filesystem::create_symlink("LOGS", d / "link-to-logs");
  // The target does not exist yet, but a printer opened through this link would create it. The
  // chain below reaches the same name in two steps.
  std::filesystem::create_symlink(d / "LOGS" / "NotYet.dat", d / "dangling");
  std::filesystem::create_symlink("dangling", d / "chain");
  const std::vector<KeptFile> kept = {
      {(d / "LOGS").string(), "Loga.dat"}, {(d / "LOGS").string(), "NotYet.dat"}, {d.string(), "DEFALT.DRV"}};
  // The expected name is spelled as in the kept list, whatever case the path uses; an empty one
  // means the path is no data file.
  const struct {
    std::string path;
    std::string is;
  } cases[] = {
      {"LOGS/Loga.dat", "Loga.dat"},
      {"LOGS/LOGA.DAT", "Loga.dat"},
      {"link-to-logs/loga.dat", "Loga.dat"},
      {"LOGS/./Loga.dat", "Loga.dat"},
      {"LOGS/notyet.DAT", "NotYet.dat"},
      {"chain", "NotYet.dat"},
      {"DEFALT.drv", "DEFALT.DRV"},
      {"LOGS/other/Loga.dat", ""},
      {"LOGS/Loga.dat.bak", ""},
      {"LPT1.PRN", ""},
      {"missing/Loga.dat", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(keptFileNamed((d / c.path).string(), kept), c.is) << c.path;
  EXPECT_EQ(keptFileNamed("", kept), "");
}

// ---- long reasons -------------------------------------------------------

TEST_F(PrintTrouble, ALongReasonBreaksBetweenWordsOverTwoRows) {
  printer().failOpen = true;
  printer().failText =
      "PRINT COMMAND FAILED: lp -d office: lp: The printer or class does not exist. - LISTING KEPT IN "
      "/tmp/qsopad-print-AbC123";
  printBrief();
  EXPECT_EQ(s.text(22, 31, 19), ">> PRINTER ERROR <<") << s.dump();
  EXPECT_EQ(reason(), printer().failText) << s.dump();
  // The first slash of row 24 is where the path begins, so the path was moved down whole instead
  // of being cut at the row's end.
  EXPECT_EQ(s.row(24).find("/tmp/qsopad-print-AbC123"), s.row(24).find('/')) << s.dump();
  EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
}

TEST(BreakAtBlanks, RowsEndBetweenWords) {
  // The blank at a break is dropped, so widths 7 and 8 give the same rows. A word wider than the
  // row is cut: at width 5, VERYLONGWORD gives VERYL and ONGWO, and with three rows used up the
  // remaining RD and B are lost, as FOUR is in the case above it.
  const struct {
    std::string text;
    size_t width, rows;
    std::vector<std::string> want;
  } cases[] = {
      {"SHORT", 10, 2, {"SHORT"}},
      {"ONE TWO THREE", 7, 2, {"ONE TWO", "THREE"}},
      {"ONE TWO THREE", 8, 2, {"ONE TWO", "THREE"}},
      {"ONE TWO THREE FOUR", 7, 2, {"ONE TWO", "THREE"}},
      {"A VERYLONGWORD B", 5, 3, {"A", "VERYL", "ONGWO"}},
      {"  LEADING   BLANKS  ", 9, 2, {"LEADING", "BLANKS"}},
      {"", 10, 2, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(breakAtBlanks(c.text, c.width, c.rows), c.want) << c.text;
}

}  // namespace qsopad::test
