// The real import of a large file killed with SIGKILL at seeded random
// moments: anywhere in its run, or while it writes the files. After the
// next command on the directory (an export, or another import) the log and
// its set-ups are byte for byte the ones of before the import or the ones
// of after it, every contact naming a set-up on file and no set-up left
// that no contact of the import names; the fields kept beside the log are
// those of before or of after as well, each on its own contact.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "frame/extra_fields.h"
#include "frame/records.h"
#include "frame/write_intent.h"
#include "reliability/kill_seed.h"
#include "support/log_fixture.h"
#include "support/scenario.h"

extern char** environ;

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Rounds a case; the cases run side by side, each with seeds of its own.
constexpr int kCases = 5;
constexpr int kRoundsPerCase = 10;
constexpr int kRecords = 32000;

// The grid square of record i of the file, kept beside the log: no two
// neighbours alike, so a field on the wrong contact shows.
std::string gridOf(int i) {
  const std::string letters = "ABCDEFGHIJKLMNOPQR";
  return std::string{letters[static_cast<size_t>(i % 18)], letters[static_cast<size_t>(i / 18 % 18)]} +
         std::to_string(i / 324 % 10) + std::to_string(i / 3240 % 10) + "AA";
}

std::string bigFile() {
  std::string text = "made by another logger <EOH>\n";
  char line[256];
  for (int i = 0; i < kRecords; ++i) {
    const std::string call = "K" + std::to_string(i) + "ABC", rig = "IC-" + std::to_string(i / 100);
    std::snprintf(line, sizeof line,
                  "<CALL:%zu>%s <QSO_DATE:8>2023%s15 <TIME_ON:6>%02d%02d%02d <FREQ:6>14.074 <MODE:3>FT8 "
                  "<NAME:15>John Q Operator <MY_RIG:%zu>%s <GRIDSQUARE:6>%s <EOR>\n",
                  call.size(), call.c_str(), i % 2 ? "06" : "11", i % 24, i / 24 % 60, i / 1440 % 60, rig.size(),
                  rig.c_str(), gridOf(i).c_str());
    text += line;
  }
  return text;
}

struct Files {
  std::string scrDat, loga, extras;
  bool operator==(const Files&) const = default;
};

Files filesIn(const fs::path& logs) {
  return {readFile(logs / "ScrDat.dat"), readFile(logs / "Loga.dat"),
          fs::exists(logs / kExtraFieldsName) ? readFile(logs / kExtraFieldsName) : std::string()};
}

void setFiles(const fs::path& logs, const Files& f) {
  writeFile(logs / "ScrDat.dat", f.scrDat);
  writeFile(logs / "Loga.dat", f.loga);
  writeFile(logs / kExtraFieldsName, f.extras);
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& cwd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all = {QSOPAD_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  all.push_back("--dir");
  all.push_back(cwd.string());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The drive as DEFALT.DRV names it, whatever the tests' own environment says.
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("QSOPAD_DRIVE_", 0) != 0) env.push_back(*e);
  env.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, QSOPAD_BINARY, &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// What is wrong with the files a round left, "" when nothing.
std::string check(const Files& now, const Files& before, const Files& after, const fs::path& logs) {
  if (fs::exists(logs / kWriteIntentName)) return "the record of lengths is still there";
  if (now == before || now == after) {
    const size_t setUps = now.scrDat.size() / sizeof(OperatingRecord);
    std::vector<bool> named(setUps + 1, false);
    for (size_t n = 1; n <= now.loga.size() / sizeof(LogRecord); ++n) {
      const int s = recordOf<LogRecord>(now.loga, static_cast<int>(n)).OperatingRecordNumber.get();
      if (s < 1 || static_cast<size_t>(s) > setUps) return "contact " + std::to_string(n) + " names no set-up on file";
      named[static_cast<size_t>(s)] = true;
    }
    for (size_t s = before.scrDat.size() / sizeof(OperatingRecord) + 1; s <= setUps; ++s)
      if (!named[s]) return "set-up " + std::to_string(s) + " of the import is named by no contact";
    // Each contact with the field kept for it, and no other.
    const ExtraFields x = ExtraFields::read((logs / kExtraFieldsName).string());
    const int had = static_cast<int>(before.loga.size() / sizeof(LogRecord));
    for (int n = 1; n <= static_cast<int>(now.loga.size() / sizeof(LogRecord)); ++n) {
      const std::string grid(x.get(n, recordOf<LogRecord>(now.loga, n), "GRIDSQUARE"));
      const std::string wanted = n == 1 ? "FN42AA" : n <= had ? "" : gridOf(n - had - 1);
      if (grid != wanted) return "contact " + std::to_string(n) + " has the grid square '" + grid + "'";
    }
    return {};
  }
  return "neither all before nor all after: ScrDat.dat " + std::to_string(now.scrDat.size()) + " bytes (" +
         std::to_string(before.scrDat.size()) + " or " + std::to_string(after.scrDat.size()) + "), Loga.dat " +
         std::to_string(now.loga.size()) + " bytes (" + std::to_string(before.loga.size()) + " or " +
         std::to_string(after.loga.size()) + "), Extras.dat " + std::to_string(now.extras.size()) + " bytes (" +
         std::to_string(before.extras.size()) + " or " + std::to_string(after.extras.size()) + ")";
}

class KillNineImport : public testing::TestWithParam<int> {};

TEST_P(KillNineImport, EveryKillLeavesAllBeforeOrAllAfter) {
  const uint64_t seed = killSeed("import kill -9 rounds", static_cast<uint64_t>(GetParam()), " and this case alone");
  std::mt19937_64 rng(seed);

  TempDir dir;
  const fs::path logs = dir.path() / "LOGS";
  fs::create_directories(logs);
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  StationRecord station{};
  setText(station.CallSign, "W1AW");
  setText(station.OwnerName, "HIRAM");
  writeFile(logs / "DataSet.dat", bytesOf(station));
  OperatingRecord op{};
  setText(op.Operator, "HIRAM");
  LogRecord one{};
  setText(one.HisCall, "K1ABC");
  one.OperatingRecordNumber.set(1);
  // A field kept for the first contact before the import.
  ExtraFrame kept;
  kept.set(1, one, {{"GRIDSQUARE", "FN42AA"}});
  const Files before{bytesOf(op), bytesOf(one) + bytesOf(one), kept.bytes()};
  setFiles(logs, before);
  writeFile(dir.path() / "big.adi", bigFile());
  writeFile(dir.path() / "empty.adi", "");

  // The whole import once: the files after it, how long it runs and how
  // long it writes.
  const auto start = Clock::now();
  const pid_t reference = spawn({"import-adif", (dir.path() / "big.adi").string()}, dir.path());
  auto writing = Clock::time_point{};
  for (int status = 0; waitpid(reference, &status, WNOHANG) == 0;)
    if (writing == Clock::time_point{} && fs::exists(logs / kWriteIntentName)) writing = Clock::now();
  const auto done = Clock::now();
  const Files after = filesIn(logs);
  ASSERT_EQ(after.loga.size(), (kRecords + 2) * sizeof(LogRecord));
  ASSERT_EQ(check(after, before, after, logs), "") << "the import run to its end";
  const double runSeconds = std::chrono::duration<double>(done - start).count();
  const double writeSeconds =
      writing == Clock::time_point{} ? 0.01 : std::chrono::duration<double>(done - writing).count();

  int atAll = 0, whileWriting = 0, leftAfter = 0;
  for (int round = 0; round < kRoundsPerCase; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    setFiles(logs, before);
    const bool inTheWrite = rng() % 2 == 0;
    const double wait = std::uniform_real_distribution<double>(0, inTheWrite ? writeSeconds : runSeconds)(rng);
    const pid_t pid = spawn({"import-adif", (dir.path() / "big.adi").string()}, dir.path());
    ASSERT_GT(pid, 0);
    auto from = Clock::now();
    if (inTheWrite) {
      int status = 0;
      while (!fs::exists(logs / kWriteIntentName) && waitpid(pid, &status, WNOHANG) == 0) {
      }
      from = Clock::now();
    }
    while (std::chrono::duration<double>(Clock::now() - from).count() < wait) {
    }
    kill(pid, SIGKILL);
    const int status = waitFor(pid);
    (inTheWrite ? whileWriting : atAll) += status == 128 + SIGKILL;
    // The next command finds what the kill left and undoes it.
    const bool exportNext = rng() % 2 == 0;
    const pid_t next = exportNext ? spawn({"export-adif", "-o", "/dev/null"}, dir.path())
                                  : spawn({"import-adif", (dir.path() / "empty.adi").string()}, dir.path());
    ASSERT_EQ(waitFor(next), 0) << (exportNext ? "the export" : "the import of nothing");
    const Files now = filesIn(logs);
    leftAfter += now == after;
    ASSERT_EQ(check(now, before, after, logs), "")
        << "killed " << (inTheWrite ? "while writing, " : "") << wait * 1000 << " ms in";
  }
  std::fprintf(stderr,
               "import kill -9 rounds: %d kills (%d while writing), %d left all after; the import runs %.0f ms, "
               "writes %.0f ms\n",
               atAll + whileWriting, whileWriting, leftAfter, runSeconds * 1000, writeSeconds * 1000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KillNineImport, testing::Range(0, kCases));

}  // namespace
}  // namespace qsopad::test
