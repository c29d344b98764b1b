// The ADIF export of a full log, 32,767 contacts each with its own set-up
// as the logbook makes them, against `cat` of the same files in the same
// run; and of a sparse 1 GiB Loga.dat, for the memory it takes.
//
//   BM_ReadThreeFiles  the baseline alone: the three data files (and
//                      DEFALT.DRV) read in 128 KiB pieces and written to
//                      a file, in this process, beside /bin/cat doing it
//   BM_ExportAdif      `qsopad export-adif -o FILE` against `cat FILES >
//                      FILE`, both run as programs, medians of the run;
//                      its peak resident size (goal: 5x cat, under 8 MB)
//   BM_ExportAdifInProcess  the export called in this process against the
//                      read in this process, without the cost of exec
//   BM_ExportAdifWithExtras  the full log with eleven fields kept beside
//                      every contact, against `cat` of its four files
//                      (goal: 3x)
//   BM_ExportAdifSparseLog  a Loga.dat of 1 GiB that is all hole, against
//                      cat of it: time and peak resident size
//   BM_ExportCabrillo  `qsopad export-cabrillo -o FILE` of the whole full
//                      log (its year as the contest's time) against `cat
//                      FILES > FILE`, both run as programs; its peak
//                      resident size (the lines are held until the header
//                      is known)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adif/adif_fixture.h"
#include "adif/export_command.h"
#include "baseline.h"
#include "frame/extra_fields.h"

namespace fs = std::filesystem;
using namespace qsopad;

namespace {

// A log as an operator keeps it: calls, names and places that vary,
// several contacts a day, the bands and modes of an HF station, now and
// then a comment; each contact with the set-up the band step made for it.
struct LogMaker {
  uint64_t state = 88172645463325252u;
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  template <size_t N>
  const char* pick(const char* const (&from)[N]) {
    return from[next() % N];
  }
};

const char* const kPrefixes[] = {"K", "W", "N", "KA", "WB", "AA", "VE3", "DL", "G", "JA1"};
const char* const kNames[] = {"JOHN", "MARY", "BILL", "SUE", "BOB", "HANS", "TED", "ANNE", "JIM", "KATHY"};
const char* const kCities[] = {"BOSTON", "DENVER", "AUSTIN", "NEWINGTON", "TOLEDO", "FRESNO", "", ""};
const char* const kStates[] = {"MA", "CO", "TX", "CT", "OH", "CA", "NY", "FL", ""};
const char* const kModes[] = {"SSB", "CW", "SSB", "FT8", "RTT", "FM"};
const char* const kFreqs[] = {"14.205", "7.035", "3.850", "21.300", "28.400", "14.074"};
const char* const kBands[] = {"20", "40", "80", "15", "10", "20"};
const char* const kComments[] = {"", "", "", "NICE SIGNAL", "QSL VIA BURO", "FIRST QSO"};

template <class R>
void writeAll(const fs::path& p, const std::vector<R>& records) {
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(records.data()), static_cast<std::streamsize>(records.size() * sizeof(R)));
}

// A data directory of the run, removed at its end.
struct RunDir {
  fs::path path;
  ~RunDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

fs::path dataDir(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / ("qsopad-adif-bench-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(d);
  fs::create_directories(d / "LOGS");
  std::ofstream(d / "DEFALT.DRV") << "C:\\LOGS\\" << std::string(24, ' ');
  StationRecord station{};
  setText(station.CallSign, "W1AW");
  writeAll(d / "LOGS" / "DataSet.dat", std::vector<StationRecord>{station});
  return d;
}

const fs::path& fullLog() {
  static const RunDir dir{[] {
    const fs::path d = dataDir("full");
    LogMaker m;
    std::vector<OperatingRecord> setups;
    std::vector<LogRecord> log;
    for (int i = 1; i <= kMaxRecords; ++i) {
      const size_t k = m.next() % 6;
      char date[16], time[16];
      std::snprintf(date, sizeof date, "%02d-%02d-89", 1 + (i / 600) % 12, 1 + (i / 20) % 28);
      std::snprintf(time, sizeof time, "%d:%02d:%02d", static_cast<int>(m.next() % 24), static_cast<int>(m.next() % 60),
                    static_cast<int>(m.next() % 60));
      setups.push_back(test::setup("HIRAM PERCY MAXIM", "TS-430S", "100", "DIPOLE", "35"));
      log.push_back(test::logRecord({.call = std::string(m.pick(kPrefixes)) + std::to_string(m.next() % 10) +
                                             std::string(1, static_cast<char>('A' + m.next() % 26)) +
                                             static_cast<char>('A' + m.next() % 26),
                                     .name = m.pick(kNames),
                                     .city = m.pick(kCities),
                                     .state = m.pick(kStates),
                                     .xcvr = "FT-101",
                                     .freq = kFreqs[k],
                                     .power = "100",
                                     .ant = "YAGI",
                                     .antHeight = "50",
                                     .band = kBands[k],
                                     .comments = m.pick(kComments),
                                     .hisRst = k == 1 ? "599" : "59",
                                     .myRst = k == 1 ? "579" : "57",
                                     .qslSent = "Y",
                                     .qslRcvd = "N",
                                     .mode = kModes[k],
                                     .date = date,
                                     .time = time,
                                     .setup = i}));
    }
    writeAll(d / "LOGS" / "ScrDat.dat", setups);
    writeAll(d / "LOGS" / "Loga.dat", log);
    return d;
  }()};
  return dir.path;
}

// The full log again with fields kept beside it for every contact, as an
// import from a digital-mode program leaves them, and a LoTW merge after.
const fs::path& fullLogWithExtras() {
  static const RunDir dir{[] {
    const fs::path d = dataDir("extras");
    for (const char* f : {"ScrDat.dat", "Loga.dat"}) fs::copy_file(fullLog() / "LOGS" / f, d / "LOGS" / f);
    std::ifstream in(d / "LOGS" / "Loga.dat", std::ios::binary);
    ExtraFrame imported, merged;
    LogRecord r{};
    for (int n = 1; in.read(reinterpret_cast<char*>(&r), sizeof r); ++n) {
      imported.set(n, r,
                   {{"GRIDSQUARE", "FN42ab"},
                    {"MY_GRIDSQUARE", "FN31pr"},
                    {"OPERATOR", "W1AW"},
                    {"CNTY", "MA,MIDDLESEX"},
                    {"QSO_DATE_OFF", "19890105"},
                    {"TIME_OFF", "142612"},
                    {"APP_DIGIPR_DT", "0.2"},
                    {"NAME", "A NAME LONGER THAN THE RECORD HOLDS " + std::to_string(n)}});
      merged.set(n, r, {{"LOTW_QSL_RCVD", "Y"}, {"LOTW_QSLRDATE", "19890301"}, {"LOTW_QSL_SENT", "Y"}});
    }
    std::ofstream(d / "LOGS" / "Extras.dat", std::ios::binary) << imported.bytes() << merged.bytes();
    return d;
  }()};
  return dir.path;
}

const fs::path& sparseLog() {
  static const RunDir dir{[] {
    const fs::path d = dataDir("sparse");
    std::ofstream(d / "LOGS" / "Loga.dat");
    fs::resize_file(d / "LOGS" / "Loga.dat", 1ull << 30);
    return d;
  }()};
  return dir.path;
}

std::vector<std::string> inputs(const fs::path& d) {
  std::vector<std::string> files = {(d / "DEFALT.DRV").string(), (d / "LOGS" / "DataSet.dat").string(),
                                    (d / "LOGS" / "Loga.dat").string()};
  if (fs::exists(d / "LOGS" / "ScrDat.dat")) files.insert(files.begin() + 2, (d / "LOGS" / "ScrDat.dat").string());
  if (fs::exists(d / "LOGS" / "Extras.dat")) files.push_back((d / "LOGS" / "Extras.dat").string());
  return files;
}

std::vector<std::string> catOf(const fs::path& d) {
  std::vector<std::string> argv = {"/bin/cat"};
  for (const std::string& f : inputs(d)) argv.push_back(f);
  return argv;
}

std::vector<std::string> exportOf(const fs::path& d, const fs::path& out) {
  return {QSOPAD_BINARY, "export-adif", "--dir", d.string(), "-o", out.string()};
}

void BM_ReadThreeFiles(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("qsopad-bench-read-" + std::to_string(getpid()));
  std::vector<double> read, cat;
  for (auto _ : state) {
    read.push_back(bench::readLikeCat(inputs(fullLog()), out.string()));
    cat.push_back(bench::runProgram(catOf(fullLog()), out.string()).seconds);
  }
  fs::remove(out);
  bench::report(state, "read_ms", bench::median(read) * 1000, "cat_ms", bench::median(cat) * 1000, "ms",
                "none: the baseline of the export");
}
BENCHMARK(BM_ReadThreeFiles)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_ExportAdif(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("qsopad-bench-export-" + std::to_string(getpid()));
  std::vector<double> exported, cat;
  long rss = 0;
  for (auto _ : state) {
    cat.push_back(bench::runProgram(catOf(fullLog()), out.string() + ".cat").seconds);
    const bench::Run run = bench::runProgram(exportOf(fullLog(), out.string() + ".adi"), "/dev/null");
    if (run.status != 0) state.SkipWithError("the export failed");
    exported.push_back(run.seconds);
    rss = std::max(rss, run.peakRssKb);
  }
  fs::remove(out.string() + ".cat");
  fs::remove(out.string() + ".adi");
  bench::report(state, "export_ms", bench::median(exported) * 1000, "cat_ms", bench::median(cat) * 1000, "ms",
                "<= 5x, peak RSS < 8192 kB");
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}
BENCHMARK(BM_ExportAdif)->Iterations(15)->Unit(benchmark::kMillisecond);

// Every contact with eleven fields kept beside it: the export against cat
// of its four input files, Extras.dat among them.
void BM_ExportAdifWithExtras(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("qsopad-bench-extras-" + std::to_string(getpid()));
  std::vector<double> exported, cat;
  for (auto _ : state) {
    cat.push_back(bench::runProgram(catOf(fullLogWithExtras()), out.string() + ".cat").seconds);
    const bench::Run run = bench::runProgram(exportOf(fullLogWithExtras(), out.string() + ".adi"), "/dev/null");
    if (run.status != 0) state.SkipWithError("the export failed");
    exported.push_back(run.seconds);
  }
  fs::remove(out.string() + ".cat");
  fs::remove(out.string() + ".adi");
  bench::report(state, "export_ms", bench::median(exported) * 1000, "cat_ms", bench::median(cat) * 1000, "ms", "<= 3x");
}
BENCHMARK(BM_ExportAdifWithExtras)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_ExportAdifInProcess(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("qsopad-bench-export-" + std::to_string(getpid()));
  std::vector<double> exported, read;
  for (auto _ : state) {
    read.push_back(bench::readLikeCat(inputs(fullLog()), out.string() + ".cat"));
    std::ostringstream sink, err;
    const auto t0 = std::chrono::steady_clock::now();
    if (adif::exportAdif({"--dir", fullLog().string(), "-o", out.string() + ".adi"}, sink, err) != 0)
      state.SkipWithError(err.str().c_str());
    exported.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  fs::remove(out.string() + ".cat");
  fs::remove(out.string() + ".adi");
  bench::report(state, "export_ms", bench::median(exported) * 1000, "read_ms", bench::median(read) * 1000, "ms",
                "<= 5x");
}
BENCHMARK(BM_ExportAdifInProcess)->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_ExportAdifSparseLog(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("qsopad-bench-sparse-" + std::to_string(getpid()));
  std::vector<double> exported, cat;
  long rss = 0;
  for (auto _ : state) {
    cat.push_back(bench::runProgram(catOf(sparseLog()), "/dev/null").seconds);
    const bench::Run run = bench::runProgram(exportOf(sparseLog(), out.string()), "/dev/null");
    if (run.status != 0) state.SkipWithError("the export failed");
    exported.push_back(run.seconds);
    rss = std::max(rss, run.peakRssKb);
  }
  fs::remove(out);
  bench::report(state, "export_ms", bench::median(exported) * 1000, "cat_ms", bench::median(cat) * 1000, "ms",
                "peak RSS < 8192 kB");
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}
BENCHMARK(BM_ExportAdifSparseLog)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ExportCabrillo(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("qsopad-bench-cabrillo-" + std::to_string(getpid()));
  const std::vector<std::string> argv = {QSOPAD_BINARY, "export-cabrillo",  "--contest", "BENCH",
                                         "--from",      "1989-01-01",       "--to",      "1989-12-31",
                                         "--dir",       fullLog().string(), "-o",        out.string() + ".log"};
  std::vector<double> exported, cat;
  long rss = 0;
  for (auto _ : state) {
    cat.push_back(bench::runProgram(catOf(fullLog()), out.string() + ".cat").seconds);
    const bench::Run run = bench::runProgram(argv, "/dev/null");
    if (run.status != 0) state.SkipWithError("the export failed");
    exported.push_back(run.seconds);
    rss = std::max(rss, run.peakRssKb);
  }
  fs::remove(out.string() + ".cat");
  fs::remove(out.string() + ".log");
  bench::report(state, "export_ms", bench::median(exported) * 1000, "cat_ms", bench::median(cat) * 1000, "ms",
                "<= 5x, peak RSS < 16384 kB");
  state.counters["peak_rss_kb"] = static_cast<double>(rss);
}
BENCHMARK(BM_ExportCabrillo)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace
