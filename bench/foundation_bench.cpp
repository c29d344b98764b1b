// The log screen at rest: CPU while it waits, bytes per clock tick, and the
// start-up with a full log, each against a baseline of the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frame/records.h"
#include "pty_program.h"

namespace fs = std::filesystem;
using namespace qsopad;

namespace {

fs::path dataDir(int contacts) {
  const fs::path dir = fs::temp_directory_path() / ("qsopad-bench-" + std::to_string(contacts));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "DEFALT.DRV") << "C:" << std::string(30, ' ');
  StationRecord st{};
  st.ColorDisplay[0] = 'Y';
  std::ofstream(dir / "DataSet.dat", std::ios::binary).write(reinterpret_cast<const char*>(&st), sizeof st);
  std::ofstream log(dir / "Loga.dat", std::ios::binary);
  for (int i = 1; i <= contacts; ++i) {
    LogRecord r{};
    setText(r.HisCall, "K" + std::to_string(i));
    setText(r.Frequency, "14.205");
    log.write(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return dir;
}

// ENTER at the welcome screen's question: no setup.
void skipWelcome(bench::PtyProgram& prog) {
  prog.waitFor("DO YOU WISH TO DO THE SETUP", 5);
  prog.send("\r");
}

// CPU used by the log screen while it waits, over ten seconds.
void BM_IdleCpu(benchmark::State& state) {
  const fs::path dir = dataDir(10);
  for (auto _ : state) {
    bench::PtyProgram prog(QSOPAD_BINARY, dir.string());
    skipWelcome(prog);
    prog.waitFor("DRIVE SET TO", 5);
    prog.drain(1.0);
    const double before = prog.cpuSeconds();
    prog.drain(10.0);
    const double used = prog.cpuSeconds() - before;
    state.counters["cpu_percent_of_one_core"] = used / 10.0 * 100.0;
  }
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

// What one clock tick sends to the terminal, against the first full paint.
void BM_BytesPerTick(benchmark::State& state) {
  const fs::path dir = dataDir(10);
  for (auto _ : state) {
    bench::PtyProgram prog(QSOPAD_BINARY, dir.string());
    skipWelcome(prog);
    prog.waitFor("DRIVE SET TO", 5);
    prog.drain(1.5);
    const size_t firstPaint = prog.bytesSeen();
    const size_t ticks = prog.drain(10.0);
    state.counters["bytes_per_tick"] = static_cast<double>(ticks) / 10.0;
    state.counters["full_paint_bytes"] = static_cast<double>(firstPaint);
  }
}
BENCHMARK(BM_BytesPerTick)->Iterations(1)->Unit(benchmark::kSecond);

// Start-up to the painted log screen: a log of 32,767 contacts against an
// empty one (the last record is read, the file is never scanned).
void BM_StartupFullLog(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  const fs::path dir = dataDir(contacts);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    bench::PtyProgram prog(QSOPAD_BINARY, dir.string());
    skipWelcome(prog);
    prog.waitFor("DISK ENTRIES >  " + std::to_string(contacts), 10);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
  }
}
BENCHMARK(BM_StartupFullLog)->Arg(0)->Arg(32767)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

