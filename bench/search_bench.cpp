// The search over a full log against one plain read of the same file, and
// the listings of the full log against cat of the files they read.
//
//   search_vs_read   a call-sign search that matches nothing over 32,767
//                    contacts, through the short display, and a sequential
//                    read of Loga.dat in the same iteration; `ratio` is
//                    search time / read time (the goal is at most 2).
//   print_listing    all 32,767 entries, each with its own set-up, printed
//                    as the brief table (0) or the full report (1) to a
//                    file (written and synced, as the printer does), its
//                    CPU (`listing_cpu_ms`) against writing the same bytes
//                    to a file with one fsync in the same iteration
//                    (`write_sync_ms`; goal: at most 2x for the full
//                    report); `listing_ms` is its wall time, `read_ms` a
//                    plain read of the files it reads;
//                    `peak_rss_growth_kb` is how far the peak resident size
//                    rose while printing: the listing is never held.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "baseline.h"
#include "frame/console/console.h"
#include "frame/console/devices/host_printer.h"
#include "frame/console/devices/script_device.h"
#include "frame/program.h"
#include "print/printer_routines.h"
#include "sort/short_display.h"

namespace {

using namespace qsopad;
namespace fs = std::filesystem;

constexpr int kEntries = kMaxRecords;

// A data directory with a full log, made once.
struct FullLog {
  fs::path dir;
  FullLog() {
    dir = fs::temp_directory_path() / ("qsopad-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream log(dir / "Loga.dat", std::ios::binary);
    for (int n = 1; n <= kEntries; ++n) {
      LogRecord r{};
      setText(r.HisCall, "W" + std::to_string(n) + "ABC");
      setText(r.Name, "OPERATOR NUMBER " + std::to_string(n));
      setText(r.State, "MASSACHUSETTS");
      setText(r.City, "BOSTON");
      setText(r.Date, "06-15-89");
      setText(r.UtcTime, "12:34:56");
      setText(r.Band, "20 ");
      setText(r.Mode, "SSB");
      setText(r.HisRst, "59");
      setText(r.QslSent, "Y");
      setText(r.QslReceived, "N");
      r.OperatingRecordNumber.set(n);  // the band step makes a set-up for every contact
      log.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
    std::ofstream scrDat(dir / "ScrDat.dat", std::ios::binary);
    for (int n = 1; n <= kEntries; ++n) {
      OperatingRecord o{};
      setText(o.Operator, "BENCH " + std::to_string(n));
      setText(o.Transceiver, "TS-430S");
      setText(o.Frequency, "14.205");
      setText(o.Power, "100");
      setText(o.Antenna, "DIPOLE");
      setText(o.AntennaHeight, "35");
      setText(o.Band, "20 ");
      scrDat.write(reinterpret_cast<const char*>(&o), sizeof o);
    }
  }
  ~FullLog() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

FullLog& fullLog() {
  static FullLog log;
  return log;
}

// The program's memory over the full log, with Loga.dat open as the log
// screen keeps it.
struct Bench {
  Console con;
  Program p;
  Bench(Device& device) : con(device), p(con, config()) {
    p.DataPath = "C:\\";
    p.ColorSwitch = "Y";
    setText(p.station.CallSign, "W1XYZ");
    p.openLoga();
    p.LogCount = p.LastLogNumber = p.loga.count();
  }
  static ProgramConfig config() {
    ProgramConfig c;
    c.baseDir = fullLog().dir.string();
    c.env = [](const std::string&) { return std::optional<std::string>(); };
    return c;
  }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// `cat Loga.dat > /dev/null`, as a read loop with cat's buffer size.
void readSequentially(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY);
  std::vector<char> buf(128 * 1024);
  while (::read(fd, buf.data(), buf.size()) > 0) {
  }
  ::close(fd);
}

void search_vs_read(benchmark::State& state) {
  ScriptDevice device;
  Bench b(device);
  b.p.SearchCode = 22;
  b.p.SearchTerm = "ZZ9ZZ";
  double searchTime = 0, readTime = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    readSequentially(fullLog().dir / "Loga.dat");
    auto t1 = std::chrono::steady_clock::now();
    device.pushKey("\r");  // "RETURN TO CONTINUE."
    shortDisplay(b.p);
    auto t2 = std::chrono::steady_clock::now();
    readTime += seconds(t1 - t0);
    searchTime += seconds(t2 - t1);
    if (!b.p.NotFound) state.SkipWithError("the search found something");
    b.p.NotFound = false;
  }
  state.counters["read_ms"] = benchmark::Counter(readTime * 1000 / static_cast<double>(state.iterations()));
  state.counters["search_ms"] = benchmark::Counter(searchTime * 1000 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = searchTime / readTime;
}
BENCHMARK(search_vs_read)->Unit(benchmark::kMillisecond);

// The host's printer port to a file, counting what it is given.
class CountingPrinter : public PrinterPort {
 public:
  explicit CountingPrinter(const std::string& file) : host_(file, ".") {}
  void open() override { host_.open(); }
  void printLine(const std::string& line) override {
    host_.printLine(line);
    ++lines;
  }
  // Counted from the listing afterwards: not a cost of the listing.
  void printText(std::string_view text) override { host_.printText(text); }
  void close() override { host_.close(); }
  long lines = 0;

 private:
  HostPrinter host_;
};

// The script device, printing to a real destination instead of a list.
class FilePrinterDevice : public ScriptDevice {
 public:
  explicit FilePrinterDevice(const std::string& file) : printer_(file) {}
  PrinterPort& printer() override { return printer_; }
  CountingPrinter printer_;
};

long statusKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

void print_listing(benchmark::State& state) {
  const bool full = state.range(0) == 1;
  const fs::path out = fullLog().dir / "listing.prn", same = fullLog().dir / "same-bytes.prn";
  FilePrinterDevice device(out.string());
  Bench b(device);
  long growth = 0;
  double megabytes = 0;
  std::vector<double> cpu, wall, floor, read;
  const std::vector<std::string> inputs = {(fullLog().dir / "Loga.dat").string(),
                                           (fullLog().dir / "ScrDat.dat").string()};
  for (auto _ : state) {
    fs::remove(out);
    read.push_back(bench::readLikeCat(inputs, "/dev/null"));
    // Peak resident size starts again from the present size.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKb("VmRSS:");
    for (const char* answer : {"2", "1", "1", "32767", full ? "2" : "1"}) {
      device.pushText(answer);
      device.pushKey("\r");
    }
    const double cpu0 = bench::threadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    printerRoutines(b.p);
    wall.push_back(seconds(std::chrono::steady_clock::now() - t0));
    cpu.push_back(bench::threadCpuSeconds() - cpu0);
    growth = std::max(growth, statusKb("VmHWM:") - before);
    // The floor: the same bytes written to a file and synced, in this run.
    std::string bytes(fs::file_size(out), '\0');
    std::ifstream(out, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    megabytes = static_cast<double>(bytes.size()) / 1e6;
    device.printer_.lines += std::count(bytes.begin(), bytes.end(), '\n');
    floor.push_back(bench::readWriteAndSync({}, {{same.string(), &bytes}}));
  }
  fs::remove(out);
  fs::remove(same);
  bench::report(state, "listing_cpu_ms", bench::median(cpu) * 1000, "write_sync_ms", bench::median(floor) * 1000, "ms",
                full ? "<= 2x (the full report)" : "none set (the brief table)");
  state.counters["listing_ms"] = bench::median(wall) * 1000;
  state.counters["read_ms"] = bench::median(read) * 1000;
  state.counters["listing_mb"] = megabytes;
  state.counters["lines"] = static_cast<double>(device.printer_.lines / static_cast<long>(state.iterations()));
  state.counters["peak_rss_growth_kb"] = static_cast<double>(growth);
}
BENCHMARK(print_listing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
