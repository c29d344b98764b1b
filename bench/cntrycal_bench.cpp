// The call check and the worked-all-states count over a full log, each
// against two baselines of the same iteration: a plain read of Loga.dat
// with cat's buffer size in this process, and `cat Loga.dat >/dev/null`
// run as a program.
//
//   call_check_vs_cat   the call check after step 1 (the scan and the
//                       bottom window) for a call in every 100th of
//                       32,767 contacts; `scan_ms` against `read_ms` and
//                       `cat_ms`, `ratio_read` = scan / read (the ratio
//                       that counts, also `ratio`), `ratio_cat` = scan / cat
//                       (the exec of cat included, so for reference only).
//   was_count_vs_cat    the F5 count for all bands (the scan alone).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baseline.h"
#include "cntrycal/worked_all_states.h"
#include "cntrycal/worked_before.h"
#include "frame/console/console.h"
#include "frame/console/devices/script_device.h"
#include "frame/program.h"

extern char** environ;

namespace {

using namespace qsopad;
namespace fs = std::filesystem;

constexpr int kEntries = kMaxRecords;
constexpr const char* kStates[] = {"MA", "CT", "NY", "TX", "CA", "DC", "OHIO", "WY"};

// A data directory with a full log, made once: every 100th contact W1AW.
struct FullLog {
  fs::path dir;
  FullLog() {
    dir = fs::temp_directory_path() / ("qsopad-bench-cntrycal-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream log(dir / "Loga.dat", std::ios::binary);
    for (int n = 1; n <= kEntries; ++n) {
      LogRecord r{};
      setText(r.HisCall, n % 100 == 0 ? "W1AW" : "K" + std::to_string(n) + "XY");
      setText(r.Name, "OPERATOR NUMBER " + std::to_string(n));
      setText(r.State, kStates[n % std::size(kStates)]);
      setText(r.Date, "06-15-89");
      setText(r.UtcTime, "12:34:56");
      setText(r.Band, kBandCodes[static_cast<size_t>(n) % std::size(kBandCodes)]);
      setText(r.Mode, "SSB");
      setText(r.QslSent, "Y");
      setText(r.QslReceived, n % 7 == 0 ? "Y" : n % 11 == 0 ? "D" : "N");
      r.OperatingRecordNumber.set(1);
      log.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
  }
  ~FullLog() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path loga() const { return dir / "Loga.dat"; }
};

FullLog& fullLog() {
  static FullLog log;
  return log;
}

// The program's memory over the full log, Loga.dat open as the log screen
// keeps it, CHECK on and the call W1AW in the buffer as step 1 leaves it.
struct Bench {
  ScriptDevice device;
  Console con{device};
  Program p{con, config()};
  Bench() {
    p.DataPath = "C:\\";
    p.ColorSwitch = "Y";
    p.openLoga();
    p.LogCount = p.LastLogNumber = p.loga.count();
    setText(p.log.HisCall, "W1AW");
  }
  static ProgramConfig config() {
    ProgramConfig c;
    c.baseDir = fullLog().dir.string();
    c.env = [](const std::string&) { return std::optional<std::string>(); };
    return c;
  }
};

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void readSequentially(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  std::vector<char> buf(128 * 1024);
  while (::read(fd, buf.data(), buf.size()) > 0) {
  }
  ::close(fd);
}

// `cat FILE >/dev/null`, the program found on PATH.
bool catToNull(const fs::path& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string path = file.string();
  char cat[] = "cat";
  char* argv[] = {cat, path.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Times `scan` beside both baselines, each once per iteration.
template <class Scan>
void againstCat(benchmark::State& state, Scan scan) {
  double readMs = 0, catMs = 0, scanMs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    readSequentially(fullLog().loga());
    const auto t1 = Clock::now();
    if (!catToNull(fullLog().loga())) state.SkipWithError("cat did not run");
    const auto t2 = Clock::now();
    scan();
    const auto t3 = Clock::now();
    readMs += ms(t1 - t0);
    catMs += ms(t2 - t1);
    scanMs += ms(t3 - t2);
  }
  const auto n = static_cast<double>(state.iterations());
  // The ratio that counts is the one against the same read in this
  // process: cat as a program pays for its exec, which the scan does not.
  bench::report(state, "scan_ms", scanMs / n, "read_ms", readMs / n, "ms", "none set (ratio_cat: exec included)");
  state.counters["cat_ms"] = catMs / n;
  state.counters["ratio_read"] = scanMs / readMs;
  state.counters["ratio_cat"] = scanMs / catMs;
}

void call_check_vs_cat(benchmark::State& state) {
  Bench b;
  againstCat(state, [&] { callCheck(b.p); });
  // What the window counted, by the rule the log was made with.
  int expected = 0;
  for (int n = 100; n <= kEntries; n += 100) expected += n % 7 == 0 || n % 11 != 0;
  const int count = scanWorkedBefore(b.p.loga, "W1AW", b.p.loga.count()).count();
  if (count != expected) state.SkipWithError("the call check counted wrong");
  state.counters["worked_before"] = count;
}
BENCHMARK(call_check_vs_cat)->Unit(benchmark::kMillisecond);

void was_count_vs_cat(benchmark::State& state) {
  Bench b;
  int worked = 0;
  againstCat(state, [&] { worked = tallyStates(b.p.loga, "").worked(); });
  if (worked != 6) state.SkipWithError("wrong count of states");
}
BENCHMARK(was_count_vs_cat)->Unit(benchmark::kMillisecond);

}  // namespace
