// The ADIF import of 30,000 records into an empty log, by the real binary,
// against `cat` of the same file in the same iteration (both processes
// started the same way, so the start of a process counts on both sides).
//
//   import_vs_cat   import_ms: `qsopad import-adif FILE` into a data
//                   directory with an empty log, written and synced;
//                   cat_ms: `cat FILE > /dev/null`; ratio: import / cat.
//                   The goal is well under a second for the import.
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

#include "frame/records.h"

extern char** environ;

namespace {

using namespace qsopad;
namespace fs = std::filesystem;

constexpr int kRecords = 30000;

const char* const kModes[][2] = {{"SSB", "USB"}, {"CW", ""}, {"FT8", ""}, {"MFSK", "FT4"}, {"RTTY", ""}};
const char* const kBands[][2] = {{"20m", "14.074"}, {"40m", "7.035"}, {"", "3.573"}, {"10m", "28.074"}, {"2m", "144.174"}};

std::string two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

std::string field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

// A data directory as the logbook leaves it before the first contact, and
// a file of another logger, each record with the fields such files have.
struct Work {
  fs::path dir, file;
  Work() {
    dir = fs::temp_directory_path() / ("qsopad-import-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "LOGS");
    std::ofstream(dir / "DEFALT.DRV") << "C:\\LOGS\\" << std::string(24, ' ');
    StationRecord station{};
    setText(station.CallSign, "W1AW");
    setText(station.OwnerName, "HIRAM");
    std::ofstream(dir / "LOGS" / "DataSet.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(&station), sizeof station);
    file = dir / "log.adi";
    std::ofstream out(file, std::ios::binary);
    out << "Exported by another logger\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>OTHER <EOH>\r\n";
    for (int i = 0; i < kRecords; ++i) {
      const auto& m = kModes[i % 5];
      const auto& b = kBands[(i / 7) % 5];
      std::string r = field("CALL", "K" + std::to_string(i) + "ABC") + field("QSO_DATE", "2023" + std::string(i % 2 ? "06" : "11") + "15") +
                      field("TIME_ON", two(i % 24) + two(i / 24 % 60) + two(i / 1440 % 60)) +
                      (b[0][0] ? field("BAND", b[0]) : "") + field("FREQ", b[1]) + field("MODE", m[0]) +
                      (m[1][0] ? field("SUBMODE", m[1]) : "") + field("RST_SENT", "59") + field("RST_RCVD", "57") +
                      field("NAME", "John Q Operator") + field("QTH", "Newington") + field("STATE", "CT") +
                      field("GRIDSQUARE", "FN31pr") + field("COMMENT", "Nice signal, see you again") +
                      field("MY_NAME", "Hiram") + field("MY_RIG", "IC-7300") + field("TX_PWR", "100") +
                      field("MY_ANTENNA", "Dipole") + field("QSL_SENT", "N") + field("QSL_RCVD", "N");
      out << r << "<EOR>\r\n";
    }
  }
  ~Work() { fs::remove_all(dir); }
};

const Work& work() {
  static const Work w;
  return w;
}

// Runs a program with the given arguments, its output to /dev/null, and
// waits for it; its exit status.
int spawn(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void import_vs_cat(benchmark::State& state) {
  const Work& w = work();
  double catMs = 0, importMs = 0;
  for (auto _ : state) {
    fs::remove(w.dir / "LOGS" / "Loga.dat");
    fs::remove(w.dir / "LOGS" / "ScrDat.dat");
    const auto t0 = std::chrono::steady_clock::now();
    if (spawn({"cat", w.file.string()}) != 0) state.SkipWithError("cat failed");
    const auto t1 = std::chrono::steady_clock::now();
    if (spawn({QSOPAD_BINARY, "import-adif", w.file.string(), "--dir", w.dir.string()}) != 0)
      state.SkipWithError("the import failed");
    const auto t2 = std::chrono::steady_clock::now();
    catMs += ms(t1 - t0);
    importMs += ms(t2 - t1);
    if (fs::file_size(w.dir / "LOGS" / "Loga.dat") != kRecords * sizeof(LogRecord))
      state.SkipWithError("not every record was imported");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["file_mb"] = static_cast<double>(fs::file_size(w.file)) / 1e6;
  state.counters["cat_ms"] = catMs / n;
  state.counters["import_ms"] = importMs / n;
  state.counters["ratio"] = importMs / catMs;
}
BENCHMARK(import_vs_cat)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
