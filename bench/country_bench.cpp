// The country file: its load and its lookups, each beside a plain read of
// the same file in the same iteration. The file is Debian's cty.dat where
// hamradio-files is installed, else one made here of the same size (350
// entities, 20,000 exact calls).
//
//   country_load_vs_read    CountryFile::read (cty.dat and cty.csv)
//                           against reading both files into memory.
//   country_lookup_vs_read  one resolve of a call, in microseconds,
//                           against the same plain read of the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "baseline.h"
#include "country/country_file.h"

namespace {

using namespace qsopad;
namespace fs = std::filesystem;

struct CountryFiles {
  fs::path dir;
  std::string cty = "/usr/share/hamradio-files/cty.dat";
  CountryFiles() {
    if (fs::exists(cty)) return;
    dir = fs::temp_directory_path() / ("qsopad-bench-country-" + std::to_string(getpid()));
    fs::create_directories(dir);
    cty = (dir / "cty.dat").string();
    std::ofstream out(cty);
    for (int e = 0; e < 350; ++e) {
      out << "Entity " << e << ":  14:  27:  EU:   52.77:     1.47:     0.0:  X" << e << ":\n    X" << e << ",Y" << e;
      for (int c = 0; c < 57; ++c) out << ",=X" << e << "ABC" << c;
      out << ";\n";
    }
  }
  ~CountryFiles() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

const CountryFiles& files() {
  static const CountryFiles f;
  return f;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The bytes of the file and the csv beside it, as a plain reader takes them.
size_t plainRead() {
  size_t n = 0;
  for (const fs::path& p : {fs::path(files().cty), fs::path(files().cty).parent_path() / "cty.csv"}) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    std::string text(static_cast<size_t>(fs::file_size(p)), '\0');
    for (ssize_t got = 0, k; got < static_cast<ssize_t>(text.size()); got += k)
      if ((k = ::read(fd, text.data() + got, text.size() - static_cast<size_t>(got))) <= 0) break;
    ::close(fd);
    benchmark::DoNotOptimize(text.data());
    n += text.size();
  }
  return n;
}

// The median seconds of the plain read and of `measured`, each run once per
// iteration, one after the other.
template <class F>
std::pair<double, double> againstRead(benchmark::State& state, F measured) {
  std::vector<double> read, figure;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    plainRead();
    const auto t1 = Clock::now();
    measured();
    const auto t2 = Clock::now();
    read.push_back(seconds(t1 - t0));
    figure.push_back(seconds(t2 - t1));
  }
  return {bench::median(read), bench::median(figure)};
}

void country_load_vs_read(benchmark::State& state) {
  size_t entities = 0;
  const auto [read, load] =
      againstRead(state, [&] { entities = country::CountryFile::read(files().cty).entities().size(); });
  state.counters["entities"] = static_cast<double>(entities);
  bench::report(state, "load_ms", load * 1000, "read_ms", read * 1000, "ms", "a few ms");
}
BENCHMARK(country_load_vs_read)->Unit(benchmark::kMillisecond)->Iterations(50);

void country_lookup_vs_read(benchmark::State& state) {
  const country::CountryFile f = country::CountryFile::read(files().cty);
  // Calls of every form: plain, exact, with a prefix or a suffix, unknown.
  const std::vector<std::string> calls = {"W1AW",       "JA1ABC/6", "KH6/K1ABC", "DL1ABC/P", "VE3ABC",  "4U1VIC",
                                          "K1ABC/MM",   "G4ABC",    "EA8/DL1AB", "VK9NS",    "X17ABC3", "ZZ9ZZZ",
                                          "TA1ABC/QRP", "X5",       "N2NL/MM",   "VU2ABC"};
  constexpr int kRounds = 1000;
  int found = 0;
  const auto [read, rounds] = againstRead(state, [&] {
    for (int r = 0; r < kRounds; ++r)
      for (const std::string& c : calls) found += static_cast<bool>(f.resolve(c));
  });
  benchmark::DoNotOptimize(found);
  const double lookup = rounds / (kRounds * static_cast<double>(calls.size()));
  bench::report(state, "lookup_us", lookup * 1e6, "read_us", read * 1e6, "us", "a lookup in microseconds");
}
BENCHMARK(country_lookup_vs_read)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
