// The ADIF export of a full log, 32,767 contacts each with its own set-up,
// against reading the three data files once, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "adif/adif_fixture.h"
#include "adif/export_command.h"
#include "adif/log_reader.h"

namespace fs = std::filesystem;
using namespace qsopad;

namespace {

const char* const kModes[] = {"SSB", "CW", "USB", "RTT", "FT8", "FM"};
const char* const kFreqs[] = {"14.205", "7.035", "3.850", "21.300", "50.125", "432.100"};
const char* const kBands[] = {"20", "40", "80", "15", "6", "UHF"};

template <class R>
void writeAll(const fs::path& p, const std::vector<R>& records) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(records.data()),
                                           static_cast<std::streamsize>(records.size() * sizeof(R)));
}

const fs::path& fullLog() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / "qsopad-adif-bench";
    fs::remove_all(d);
    fs::create_directories(d / "LOGS");
    std::ofstream(d / "DEFALT.DRV") << "C:\\LOGS\\" << std::string(24, ' ');
    StationRecord station{};
    setText(station.CallSign, "W1AW");
    writeAll(d / "LOGS" / "DataSet.dat", std::vector<StationRecord>{station});
    std::vector<OperatingRecord> setups;
    std::vector<LogRecord> log;
    for (int i = 1; i <= kMaxRecords; ++i) {
      const size_t k = static_cast<size_t>(i) % 6;
      setups.push_back(test::setup("HIRAM PERCY MAXIM", "TS-430S", "100", "DIPOLE", "35"));
      log.push_back(test::logRecord({.call = "K" + std::to_string(i) + "ABC", .name = "JOHN Q OPERATOR",
                                     .address = "12 MAIN ST", .city = "NEWINGTON", .state = "CT", .zip = "06111",
                                     .xcvr = "FT-101", .freq = kFreqs[k], .power = "100", .ant = "YAGI",
                                     .antHeight = "50", .band = kBands[k], .comments = "NICE SIGNAL, SEE YOU AGAIN",
                                     .hisRst = "59", .myRst = "57", .qslSent = "Y", .qslRcvd = "N",
                                     .mode = kModes[k], .date = "06-15-89", .time = "12:00:00", .tenTen = "1234",
                                     .setup = i}));
    }
    writeAll(d / "LOGS" / "ScrDat.dat", setups);
    writeAll(d / "LOGS" / "Loga.dat", log);
    return d;
  }();
  return dir;
}

void readThreeFiles() {
  auto log = adif::readLog(HostPaths(fullLog().string()));
  benchmark::DoNotOptimize(log.input.log.data());
}

void exportToDevNull() {
  std::ostringstream out, err;
  if (adif::exportAdif({"--dir", fullLog().string(), "-o", "/dev/null"}, out, err) != 0)
    throw std::runtime_error(err.str());
}

void BM_ReadThreeFiles(benchmark::State& state) {
  for (auto _ : state) readThreeFiles();
}
BENCHMARK(BM_ReadThreeFiles)->Unit(benchmark::kMillisecond);

void BM_ExportAdif(benchmark::State& state) {
  for (auto _ : state) exportToDevNull();
}
BENCHMARK(BM_ExportAdif)->Unit(benchmark::kMillisecond);

// Both, in turn, in each iteration: the export's time as a multiple of the
// reading alone.
void BM_ExportAgainstRead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double read = 0, exported = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    readThreeFiles();
    const auto t1 = Clock::now();
    exportToDevNull();
    const auto t2 = Clock::now();
    read += std::chrono::duration<double, std::milli>(t1 - t0).count();
    exported += std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_ms"] = read / n;
  state.counters["export_ms"] = exported / n;
  state.counters["export_over_read"] = exported / read;
}
BENCHMARK(BM_ExportAgainstRead)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
