// The real program killed with SIGKILL while contacts are logged: at a
// random moment, or the moment "-- ENTERED INTO LOG --" shows. After each
// kill every contact the screen announced is on the disk, every file is
// whole records, and the next start is a normal one. And an import killed
// at any moment never leaves a contact with another contact's fields.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "frame/extra_fields.h"
#include "loga/logbook_fixture.h"
#include "reliability/kill_seed.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 8;

// The number after `label` on the screen, -1 when it is not shown.
int numberAfter(const std::string& screen, const std::string& label) {
  const size_t at = screen.find(label);
  return at == std::string::npos ? -1 : std::atoi(screen.c_str() + at + label.size());
}

// What the operator has been told is in the log: the disk count of the log
// screen, or the entry's own number while the banner shows.
int announcedOn(const std::string& screen) {
  int n = numberAfter(screen, "DISK ENTRIES > ");
  if (screen.find("-- ENTERED INTO LOG --") != std::string::npos) n = std::max(n, numberAfter(screen, "LOG # > "));
  return n;
}

// The files as the kill left them: what is wrong with them, "" when nothing.
std::string checkFiles(const fs::path& logs, const std::vector<std::string>& calls, int announced, int& onDisk) {
  const struct {
    const char* name;
    size_t length;
  } files[] = {
      {"DataSet.dat", sizeof(StationRecord)}, {"ScrDat.dat", sizeof(OperatingRecord)}, {"Loga.dat", sizeof(LogRecord)}};
  for (const auto& f : files) {
    const auto size = fs::file_size(logs / f.name);
    if (size % f.length != 0)
      return std::string(f.name) + " holds " + std::to_string(size) + " bytes: a partial record";
  }
  if (fs::file_size(logs / "DataSet.dat") != sizeof(StationRecord)) return "DataSet.dat is not the one profile";
  if (fs::file_size(logs.parent_path() / "DEFALT.DRV") != sizeof(DriveRecord)) return "DEFALT.DRV changed size";
  const std::string log = readFile(logs / "Loga.dat");
  onDisk = static_cast<int>(log.size() / sizeof(LogRecord));
  if (onDisk < announced)
    return "the screen announced " + std::to_string(announced) + " contacts, the disk holds " + std::to_string(onDisk);
  const int setUps = static_cast<int>(fs::file_size(logs / "ScrDat.dat") / sizeof(OperatingRecord));
  // The stored contacts are the typed ones, in order; one typed when the
  // kill came may be missing, never one announced.
  size_t next = 0;
  for (int n = 1; n <= onDisk; ++n) {
    const LogRecord r = recordOf<LogRecord>(log, n);
    std::string call = getText(r.HisCall);
    call.erase(call.find_last_not_of(' ') + 1);
    while (next < calls.size() && calls[next] != call) ++next;
    if (next == calls.size())
      return "contact " + std::to_string(n) + " is " + call + ", a call not typed in this order";
    ++next;
    if (r.OperatingRecordNumber.get() < 0 || r.OperatingRecordNumber.get() > setUps)
      return "contact " + std::to_string(n) + " names set-up " + std::to_string(r.OperatingRecordNumber.get()) +
             " of " + std::to_string(setUps);
  }
  return {};
}

}  // namespace

TEST(KillNine, EveryContactAnnouncedSurvivesAndTheNextStartIsNormal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const uint64_t seed = killSeed("kill -9 rounds", 0, ", moments as near as timing allows");
  std::mt19937_64 rng(seed);

  TempDir dir;
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1), contact("K2ABC", 1)};
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(st.station));
  writeFile(dir.path() / "LOGS" / "ScrDat.dat", bytesOf(st.setUps));
  writeFile(dir.path() / "LOGS" / "Loga.dat", bytesOf(st.contacts));
  std::vector<std::string> calls = {"K1ABC", "K2ABC"};
  int onDisk = 2, announced = 2;
  // How long a contact takes from its keys to the banner, measured in the
  // first round; the random kills spread over that and the banner's pause.
  double bannerSeconds = 1.0;
  int killedAtBanner = 0, killedBeforeStore = 0;

  for (int round = 0; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    TmuxSession t;
    t.start(QSOPAD_BINARY, dir.str());
    ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP", 10)) << t.capture();
    t.press("Enter");
    // A normal start: the log screen with every contact on the disk, the
    // newest one shown.
    ASSERT_TRUE(t.waitFor("DISK ENTRIES > ", 10)) << t.capture();
    EXPECT_EQ(numberAfter(t.capture(), "DISK ENTRIES > "), onDisk) << t.capture();
    const LogRecord newest = recordOf<LogRecord>(readFile(dir.path() / "LOGS" / "Loga.dat"), onDisk);
    EXPECT_TRUE(t.waitFor("HIS CALL > " + getText(newest.HisCall))) << t.capture();
    if (round == kRounds) {
      t.press("Escape");
      EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
      break;
    }
    const int pid = t.childPid("qsopad");
    ASSERT_NE(pid, 0);
    const bool atBanner = round % 2 == 0;
    const int contacts = 1 + static_cast<int>(rng() % 2);
    bool killed = false;
    double killedAfter = 0;
    for (int j = 1; j <= contacts && !killed; ++j) {
      const std::string call = "KR" + std::to_string(round) + "C" + std::to_string(j);
      calls.push_back(call);
      std::string keys = "Down " + call;
      for (int i = 0; i < kNewContactLines; ++i) keys += " Enter";
      const int before = announced;
      const auto sent = Clock::now();
      t.sendKeysNow(keys);
      const bool last = j == contacts;
      // Half the random kills while the lines and the store are worked
      // through, half in the banner's pause, the reopening and the repaint.
      const double wait = rng() % 2 ? std::uniform_real_distribution<double>(0, bannerSeconds)(rng)
                                    : std::uniform_real_distribution<double>(bannerSeconds, bannerSeconds + 0.3)(rng);
      const auto giveUp = sent + std::chrono::seconds(15);
      while (Clock::now() < giveUp) {
        const std::string screen = t.capture();
        announced = std::max(announced, announcedOn(screen));
        const bool banner = screen.find("-- ENTERED INTO LOG --") != std::string::npos;
        if (banner && round == 0 && j == 1) bannerSeconds = std::chrono::duration<double>(Clock::now() - sent).count();
        const bool stored = announced > before;
        if (last && atBanner && stored) {
          killedAtBanner += banner;
          break;
        }
        if (last && !atBanner && Clock::now() - sent >= std::chrono::duration<double>(wait)) break;
        if (!last && stored) break;
      }
      if (last) {
        kill(pid, SIGKILL);
        killed = true;
        killedAfter = std::chrono::duration<double>(Clock::now() - sent).count();
      }
    }
    ASSERT_TRUE(t.waitFor("QSOPAD-EXIT=137", 10)) << t.capture();
    const int was = onDisk;
    const std::string problem = checkFiles(dir.path() / "LOGS", calls, announced, onDisk);
    killedBeforeStore += onDisk < was + contacts;
    ASSERT_EQ(problem, "") << "seed " << seed;
    std::fprintf(stderr, "  round %d: killed %s %.0f ms after the keys of contact %d; %d announced, %d on the disk\n",
                 round, atBanner ? "at the banner," : "at random,", killedAfter * 1000, contacts, announced, onDisk);
    announced = onDisk;  // the next start shows what the disk holds
  }
  std::fprintf(stderr,
               "kill -9 rounds: %d rounds, %d contacts on the disk; %d kills while the banner showed, %d before the "
               "last contact was stored\n",
               kRounds, onDisk, killedAtBanner, killedBeforeStore);
}

}  // namespace qsopad::test

namespace qsopad::test {

namespace {

// An import of `count` contacts, each carrying a field of another program
// that names its own call, so a field that reached another contact shows.
std::string importFile(const std::string& prefix, int count) {
  std::string out = "<ADIF_VER:5>3.1.4 <EOH>\n";
  auto field = [&out](const std::string& name, const std::string& value) {
    out += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  };
  for (int i = 0; i < count; ++i) {
    const std::string call = prefix + std::to_string(i);
    field("CALL", call);
    field("QSO_DATE", "20240301");
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02d%02d", 10 + i / 3600 % 10, i / 60 % 60, i % 60);
    field("TIME_ON", time);
    field("BAND", "20m");
    field("MODE", "FT8");
    field("GRIDSQUARE", "FN42");
    field("APP_TEST_OF", call);
    field("NAME", "A NAME LONGER THAN THE TWENTY-FIVE THE RECORD HOLDS " + call);
    out += "<EOR>\n";
  }
  return out;
}

pid_t spawnImport(const fs::path& file, const fs::path& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, 0), dup2(null, 1), dup2(null, 2);
    execl(QSOPAD_BINARY, QSOPAD_BINARY, "import-adif", file.c_str(), "--dir", dir.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Every contact's kept fields are its own: APP_TEST_OF names its call, and
// a contact typed after the import has none.
std::string checkKept(const fs::path& logs) {
  const std::string log = readFile(logs / "Loga.dat");
  const ExtraFields x = ExtraFields::read((logs / "Extras.dat").string());
  for (int n = 1; static_cast<size_t>(n) * sizeof(LogRecord) <= log.size(); ++n) {
    const LogRecord r = recordOf<LogRecord>(log, n);
    const std::string call = trimRight(getText(r.HisCall));
    const std::string_view of = x.get(n, r, "APP_TEST_OF");
    const bool typed = call.rfind("KO", 0) == 0;
    if (typed && !x.of(n, r).empty()) return "contact " + std::to_string(n) + " (" + call + ") has fields of an import";
    // Killed between Loga.dat and Extras.dat, an imported contact may lack
    // its fields (the next opener cuts it back); it never has another's.
    if (!typed && !of.empty() && of != call)
      return "contact " + std::to_string(n) + " (" + call + ") has APP_TEST_OF \"" + std::string(of) + "\"";
  }
  return {};
}

}  // namespace

// An import killed at any moment, then the log cut back as the next opener
// cuts back an interrupted import (or kept as far as it got), and contacts
// typed at the log numbers it had taken: no contact ever shows another's
// fields, and the next import goes on after a torn Extras.dat.
TEST(KillNine, AnImportKilledAnywhereNeverGivesAContactAnotherContactsFields) {
  const uint64_t seed = killSeed("kill -9 imports");
  std::mt19937_64 rng(seed);
  TempDir dir;
  const fs::path logs = dir.path() / "LOGS";
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("KO0A", 1), contact("KO0B", 1)};
  writeFile(dir.path() / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
  writeFile(logs / "DataSet.dat", bytesOf(st.station));
  writeFile(logs / "ScrDat.dat", bytesOf(st.setUps));
  writeFile(logs / "Loga.dat", bytesOf(st.contacts));

  // How long a whole import takes, measured first: the kills spread over it.
  double importSeconds = 0.05;
  int torn = 0, cutBack = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    const fs::path file = dir.path() / ("in" + std::to_string(round) + ".adi");
    writeFile(file, importFile("KI" + std::to_string(round) + "X", 300));
    const std::string logBefore = readFile(logs / "Loga.dat"), setUpsBefore = readFile(logs / "ScrDat.dat");
    const auto started = Clock::now();
    const pid_t pid = spawnImport(file, dir.path());
    ASSERT_GT(pid, 0);
    if (round > 0) {
      const double wait = std::uniform_real_distribution<double>(0, importSeconds * 1.2)(rng);
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (round == 0) importSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    ASSERT_EQ(checkKept(logs), "") << "just after the kill";

    // Half the rounds cut back as an interrupted import is; the others keep
    // what reached the disk, in whole records.
    const bool rollBack = round % 2 == 1;
    std::string log = readFile(logs / "Loga.dat"), setUps = readFile(logs / "ScrDat.dat");
    if (rollBack) {
      log = logBefore, setUps = setUpsBefore;
      ++cutBack;
    }
    log.resize(log.size() / sizeof(LogRecord) * sizeof(LogRecord));
    setUps.resize(setUps.size() / sizeof(OperatingRecord) * sizeof(OperatingRecord));
    // The operator logs two contacts at the numbers the import took.
    for (int j = 0; j < 2; ++j) log += bytesOf(contact("KO" + std::to_string(round + 1) + std::string(1, 'A' + j), 1));
    writeFile(logs / "Loga.dat", log);
    writeFile(logs / "ScrDat.dat", setUps);
    const ExtraFields x = ExtraFields::read((logs / "Extras.dat").string());
    torn += x.fileLength() != x.wholeLength();
    ASSERT_EQ(checkKept(logs), "") << (rollBack ? "after the cut back" : "after the typed contacts");
  }
  // A last import, whole, after whatever the kills left.
  const fs::path file = dir.path() / "last.adi";
  writeFile(file, importFile("KL", 20));
  const pid_t pid = spawnImport(file, dir.path());
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(checkKept(logs), "");
  const std::string log = readFile(logs / "Loga.dat");
  const int last = static_cast<int>(log.size() / sizeof(LogRecord));
  const LogRecord r = recordOf<LogRecord>(log, last);
  EXPECT_EQ(ExtraFields::read((logs / "Extras.dat").string()).get(last, r, "APP_TEST_OF"), "KL19");
  std::fprintf(stderr, "kill -9 imports: 12 rounds, %d cut back, %d left Extras.dat with a torn tail\n", cutBack, torn);
}

}  // namespace qsopad::test
