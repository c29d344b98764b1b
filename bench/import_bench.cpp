// The ADIF import of 30,000 records into an empty log, by the real binary,
// against the floor of its disk work in the same iteration: reading the
// file and writing the Loga.dat and ScrDat.dat it makes, each with its
// fdatasync. Medians.
//
//   import_vs_floor  import_ms: `qsopad import-adif FILE` into a data
//                    directory with an empty log, written and synced;
//                    floor_ms: the same reads and writes done bare in this
//                    process; goal: at most 4x. dry_run_ms: --dry-run.
//   import_memory    the peak resident size of the import of files of
//                    1,000 to 300,000 records (the largest refused by the
//                    32,767 limit, before it writes); goal: under 16 MB
//                    whatever the size.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "baseline.h"
#include "frame/records.h"

namespace {

using namespace qsopad;
namespace fs = std::filesystem;

constexpr int kRecords = 30000;

const char* const kModes[][2] = {{"SSB", "USB"}, {"CW", ""}, {"FT8", ""}, {"MFSK", "FT4"}, {"RTTY", ""}};
const char* const kBands[][2] = {
    {"20m", "14.074"}, {"40m", "7.035"}, {"", "3.573"}, {"10m", "28.074"}, {"2m", "144.174"}};

std::string two(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

std::string field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

std::string recordText(int i) {
  const auto& m = kModes[i % 5];
  const auto& b = kBands[(i / 7) % 5];
  return field("CALL", "K" + std::to_string(i) + "ABC") +
         field("QSO_DATE", "2023" + std::string(i % 2 ? "06" : "11") + "15") +
         field("TIME_ON", two(i % 24) + two(i / 24 % 60) + two(i / 1440 % 60)) + (b[0][0] ? field("BAND", b[0]) : "") +
         field("FREQ", b[1]) + field("MODE", m[0]) + (m[1][0] ? field("SUBMODE", m[1]) : "") + field("RST_SENT", "59") +
         field("RST_RCVD", "57") + field("NAME", "John Q Operator") + field("QTH", "Newington") + field("STATE", "CT") +
         field("GRIDSQUARE", "FN31pr") + field("COMMENT", "Nice signal, see you again") + field("MY_NAME", "Hiram") +
         field("MY_RIG", "IC-7300") + field("TX_PWR", "100") + field("MY_ANTENNA", "Dipole") + field("QSL_SENT", "N") +
         field("QSL_RCVD", "N") + "<EOR>\r\n";
}

// An ADI file of `records` records of another logger.
void writeAdi(const fs::path& file, int records) {
  std::ofstream out(file, std::ios::binary);
  out << "Exported by another logger\r\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>OTHER <EOH>\r\n";
  for (int i = 0; i < records; ++i) out << recordText(i);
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
    writeAdi(file, kRecords);
  }
  ~Work() { fs::remove_all(dir); }
  // The files an import makes, Extras.dat with them: left there, it would
  // grow with every import and be read by the next.
  void emptyLog() const {
    for (const char* name : {"Loga.dat", "ScrDat.dat", "Extras.dat"}) fs::remove(dir / "LOGS" / name);
  }
  std::vector<std::string> import(const fs::path& adi, bool dryRun = false) const {
    std::vector<std::string> args = {QSOPAD_BINARY, "import-adif", adi.string(), "--dir", dir.string()};
    if (dryRun) args.push_back("--dry-run");
    return args;
  }
};

const Work& work() {
  static const Work w;
  return w;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void import_vs_floor(benchmark::State& state) {
  const Work& w = work();
  // What the import writes, for the floor to write in its turn.
  w.emptyLog();
  if (bench::runProgram(w.import(w.file), "/dev/null").status != 0) state.SkipWithError("the import failed");
  const std::string loga = contents(w.dir / "LOGS" / "Loga.dat"), scrDat = contents(w.dir / "LOGS" / "ScrDat.dat");
  if (loga.size() != kRecords * sizeof(LogRecord)) state.SkipWithError("not every record was imported");
  const fs::path floorDir = w.dir / "floor";
  fs::create_directories(floorDir);
  std::vector<double> floor, imports, dryRuns;
  long peakKb = 0;
  for (auto _ : state) {
    floor.push_back(bench::readWriteAndSync(
        w.file.string(), {{(floorDir / "ScrDat.dat").string(), &scrDat}, {(floorDir / "Loga.dat").string(), &loga}}));
    w.emptyLog();
    const bench::Run run = bench::runProgram(w.import(w.file), "/dev/null");
    if (run.status != 0) state.SkipWithError("the import failed");
    imports.push_back(run.seconds);
    peakKb = std::max(peakKb, run.peakRssKb);
    w.emptyLog();
    dryRuns.push_back(bench::runProgram(w.import(w.file, true), "/dev/null").seconds);
  }
  fs::remove_all(floorDir);
  bench::report(state, "import_ms", bench::median(imports) * 1000, "floor_ms", bench::median(floor) * 1000, "ms",
                "<= 4x");
  state.counters["dry_run_ms"] = bench::median(dryRuns) * 1000;
  state.counters["file_mb"] = static_cast<double>(fs::file_size(w.file)) / 1e6;
  state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
}
BENCHMARK(import_vs_floor)->Unit(benchmark::kMillisecond)->Iterations(15);

// The import's peak resident size as the file grows; the baseline is the
// smallest file's, so the ratio shows whether memory stays flat.
void import_memory(benchmark::State& state) {
  const Work& w = work();
  const int records = static_cast<int>(state.range(0));
  const fs::path file = w.dir / ("memory-" + std::to_string(records) + ".adi");
  writeAdi(file, records);
  static const bool small = (writeAdi(w.dir / "memory-small.adi", 1000), true);
  (void)small;
  long peakKb = 0, smallestKb = 0;
  int status = 0;
  for (auto _ : state) {
    w.emptyLog();
    const bench::Run run = bench::runProgram(w.import(file), "/dev/null");
    peakKb = std::max(peakKb, run.peakRssKb);
    status = run.status;
    w.emptyLog();
    smallestKb = std::max(smallestKb, bench::runProgram(w.import(w.dir / "memory-small.adi"), "/dev/null").peakRssKb);
  }
  // Refused past the limit (status 1) only where the file has more.
  if ((records > kMaxRecords) != (status == 1)) state.SkipWithError("the import did not end as it should");
  fs::remove(file);
  bench::report(state, "peak_rss_kb", static_cast<double>(peakKb), "peak_rss_kb_1000", static_cast<double>(smallestKb),
                "kB", "under 16384 kB at any size");
  state.counters["file_mb"] = static_cast<double>(records) * static_cast<double>(recordText(1).size()) / 1e6;
}
BENCHMARK(import_memory)->Arg(1000)->Arg(10000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
