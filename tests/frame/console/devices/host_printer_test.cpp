#include "frame/console/devices/host_printer.h"

#include <sys/stat.h>

#include <csignal>
#include <sstream>

#include <gtest/gtest.h>

#include "support/scenario.h"

namespace qsopad::test {

namespace {

void printAll(HostPrinter& printer, const std::vector<std::string>& lines) {
  printer.open();
  for (const auto& l : lines) printer.printLine(l);
  printer.close();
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

}  // namespace qsopad::test
