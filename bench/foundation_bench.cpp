// The log screen on a real pseudo-terminal, each figure against a baseline
// run on a terminal of its own at the same time:
//
//   BM_IdleCpu         nanoseconds on a CPU (/proc/PID/schedstat) over ten
//                      seconds of the idle log screen, against the minimal
//                      clock (a program that waits for keys and writes a
//                      digit a second)
//   BM_BytesPerTick    bytes and write calls (/proc/PID/io) over ten ticks
//                      of the idle log screen, against the minimal clock's
//                      bytes a tick (goal: at most 25 bytes a second, one
//                      write a tick)
//   BM_WritesPerKey    write calls and bytes per key typed into a field,
//                      against a program that echoes each key
//                      (goal: one write per screen update)
//   BM_StartupFullLog  from exec to the painted log screen (its last row
//                      arrived; the welcome question answered the moment it
//                      shows), empty and full log, against the exec of
//                      /bin/echo on the same kind of terminal
#include <benchmark/benchmark.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "baseline.h"
#include "frame/records.h"
#include "pty_program.h"

namespace fs = std::filesystem;
using namespace qsopad;

namespace {

const char* const kQuestion = "DO YOU WISH TO DO THE SETUP";
const char* const kLastRow = "CHG. SETTINGS";  // the end of the log screen's legend

struct LogDir {
  fs::path path;
  explicit LogDir(int contacts) {
    path = fs::temp_directory_path() / ("qsopad-bench-" + std::to_string(getpid()) + "-" + std::to_string(contacts));
    fs::remove_all(path);
    fs::create_directories(path);
    std::ofstream(path / "DEFALT.DRV") << "C:" << std::string(30, ' ');
    StationRecord st{};
    st.ColorDisplay[0] = 'Y';
    std::ofstream(path / "DataSet.dat", std::ios::binary).write(reinterpret_cast<const char*>(&st), sizeof st);
    std::ofstream log(path / "Loga.dat", std::ios::binary);
    for (int i = 1; i <= contacts; ++i) {
      LogRecord r{};
      setText(r.HisCall, "K" + std::to_string(i));
      setText(r.Frequency, "14.205");
      log.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
  }
  ~LogDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The real program at its idle log screen.
struct LogScreen {
  bench::PtyProgram prog;
  bool ready;
  explicit LogScreen(const LogDir& dir)
      : prog({QSOPAD_BINARY}, dir.path.string()), ready(prog.waitFor(kQuestion, 10)) {
    prog.send("\r");
    ready = ready && prog.waitFor(kLastRow, 10);
    prog.drain(1.5);  // past the first tick
  }
};

void echoKeys() {
  termios raw{};
  tcgetattr(STDIN_FILENO, &raw);
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char key[64];
  for (ssize_t n; (n = read(STDIN_FILENO, key, sizeof key)) > 0;)
    for (ssize_t i = 0; i < n; ++i) (void)!write(STDOUT_FILENO, key + i, 1);
}

void BM_IdleCpu(benchmark::State& state) {
  const LogDir dir(10);
  for (auto _ : state) {
    LogScreen screen(dir);
    bench::PtyProgram clock(bench::minimalClock);
    clock.drain(1.5);
    if (!screen.ready) state.SkipWithError("the log screen did not come");
    const long long p0 = screen.prog.cpuNs(), c0 = clock.cpuNs();
    screen.prog.drain(10.0);
    clock.drain(0.1);
    const double ns = static_cast<double>(screen.prog.cpuNs() - p0), base = static_cast<double>(clock.cpuNs() - c0);
    bench::report(state, "cpu_ns", ns, "clock_cpu_ns", base, "ns in 10 s",
                  "none set; the figure is " + std::to_string(ns / 10.0 / 1e7) + " % of a core");
    state.counters["cpu_percent"] = ns / 10.0 / 1e7;
  }
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BytesPerTick(benchmark::State& state) {
  const LogDir dir(10);
  for (auto _ : state) {
    LogScreen screen(dir);
    bench::PtyProgram clock(bench::minimalClock);
    clock.drain(1.5);
    if (!screen.ready) state.SkipWithError("the log screen did not come");
    // From just after one tick to just after the tenth after it.
    screen.prog.waitTick(2.0);
    const auto p0 = screen.prog.written(), c0 = clock.written();
    for (int tick = 0; tick < 10; ++tick) screen.prog.waitTick(2.0);
    clock.drain(0.1);
    const auto p1 = screen.prog.written(), c1 = clock.written();
    const double seconds = 10.0;
    bench::report(state, "bytes_per_s", static_cast<double>(p1.bytes - p0.bytes) / seconds, "clock_bytes_per_s",
                  static_cast<double>(c1.bytes - c0.bytes) / static_cast<double>(c1.calls - c0.calls), "bytes/s",
                  "<= 25 bytes/s, 1 write a tick");
    state.counters["writes_per_tick"] = static_cast<double>(p1.calls - p0.calls) / 10.0;
  }
}
BENCHMARK(BM_BytesPerTick)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WritesPerKey(benchmark::State& state) {
  const LogDir dir(10);
  constexpr int kKeys = 20;
  for (auto _ : state) {
    LogScreen screen(dir);
    bench::PtyProgram echo(echoKeys);
    if (!screen.ready) state.SkipWithError("the log screen did not come");
    screen.prog.send("\033[B");  // a new contact: the call sign field waits
    screen.prog.drain(0.5);
    const auto p0 = screen.prog.written(), e0 = echo.written();
    for (int i = 0; i < kKeys; ++i) {
      const std::string key(1, static_cast<char>(i % 2 ? '\x7f' : 'A' + i));  // a letter, Backspace, ...
      screen.prog.send(key);
      echo.send(key);
      screen.prog.drain(0.05);
      echo.drain(0.01);
    }
    const auto p1 = screen.prog.written(), e1 = echo.written();
    bench::report(state, "writes_per_key", static_cast<double>(p1.calls - p0.calls) / kKeys, "echo_writes_per_key",
                  static_cast<double>(e1.calls - e0.calls) / kKeys, "writes", "1 write per screen update");
    state.counters["bytes_per_key"] = static_cast<double>(p1.bytes - p0.bytes) / kKeys;
  }
}
BENCHMARK(BM_WritesPerKey)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StartupFullLog(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  const LogDir dir(contacts);
  std::vector<double> startup, echo;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    {
      bench::PtyProgram trivial(std::vector<std::string>{"/bin/echo", "READY"}, dir.path.string());
      if (!trivial.waitFor("READY", 10)) state.SkipWithError("echo did not run");
      echo.push_back(since(t0));
    }
    t0 = std::chrono::steady_clock::now();
    bench::PtyProgram prog({QSOPAD_BINARY}, dir.path.string());
    bool painted = prog.waitFor(kQuestion, 10);
    prog.send("\r");
    painted = painted && prog.waitFor(kLastRow, 10) && prog.waitFor("DISK ENTRIES >  " + std::to_string(contacts), 1);
    startup.push_back(since(t0));
    if (!painted) state.SkipWithError("the log screen did not come");
  }
  bench::report(state, "startup_ms", bench::median(startup) * 1000, "echo_ms", bench::median(echo) * 1000, "ms",
                "none set");
}
BENCHMARK(BM_StartupFullLog)->Arg(0)->Arg(32767)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
