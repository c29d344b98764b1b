// Storing a contact: the time from the last ENTER of a new contact (write,
// fdatasync, close, reopen, count) to the repainted log screen, on a log of
// 32,000 contacts, with the empty log and one bare record write measured in
// the same run as baselines; and the whole contact from its first key
// (`contact_us`: the set-up's sync at the band step too) against a set-up
// and a contact written and synced by two bare calls. Tunes are off. The data directory is in
// $QSOPAD_BENCH_DIR when set (to measure a real disk), else the temporary
// directory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "baseline.h"
#include "frame/startup.h"
#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

fs::path benchDir(const std::string& name) {
  const char* env = std::getenv("QSOPAD_BENCH_DIR");
  fs::path dir = fs::path(env ? env : fs::temp_directory_path().string()) / name;
  fs::remove_all(dir);
  fs::create_directories(dir / "LOGS");
  return dir;
}

void write(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A ScriptDevice that notes when the last key of the script is taken: the
// contact's last ENTER.
class TimedDevice : public ScriptDevice {
 public:
  std::optional<std::string> readKey(std::optional<int64_t> deadlineMs) override {
    auto k = ScriptDevice::readKey(deadlineMs);
    if (k && scriptEmpty()) lastKey = Clock::now();
    return k;
  }
  Clock::time_point lastKey;
};

// The program on a thread of its own, strictly in turn with the benchmark:
// it runs while a contact is typed and stored, and hands back when the log
// screen waits for a key again.
class Station {
 public:
  explicit Station(int contacts) : dir_(benchDir("qsopad-bench-" + std::to_string(contacts))) {
    StationRecord s = profile();  // split entry off, sound off, switches off
    write(dir_ / "DEFALT.DRV", "C:\\LOGS\\" + std::string(24, ' '));
    write(dir_ / "LOGS" / "DataSet.dat", bytesOf(s));
    write(dir_ / "LOGS" / "ScrDat.dat", bytesOf(setUp("BOB", "14.205", "20 ")));
    std::string log;
    log.reserve(static_cast<size_t>(contacts) * sizeof(LogRecord));
    for (int i = 1; i <= contacts; ++i) log += bytesOf(contact("K" + std::to_string(i), 1));
    write(dir_ / "LOGS" / "Loga.dat", log);

    ProgramConfig cfg;
    cfg.baseDir = dir_.string();
    program_ = std::make_unique<Program>(console_, cfg);
    device_.onIdle = [this] { idle(); };
    programTurn_ = true;
    thread_ = std::thread([this] {
      try {
        runProgram(*program_);
      } catch (...) {
      }
      std::lock_guard<std::mutex> lock(mu_);
      finished_ = true;
      programTurn_ = false;
      cv_.notify_all();
    });
    waitTurn();
    device_.pushKey(Enter);  // no setup at the welcome screen
    giveTurn();
  }

  ~Station() {
    device_.pushKey(Esc);
    giveTurn();
    thread_.join();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // One contact with ENTER at every field; the seconds from its last ENTER
  // to the log screen waiting again.
  double storeOne() {
    device_.pushKey(Down);
    for (int i = 1; i < kNewContactLines; ++i) device_.pushKey(Enter);
    device_.pushWait(1);  // keeps the last ENTER out of the keyboard buffer
    device_.pushKey(Enter);
    const auto start = Clock::now();
    giveTurn();
    wholeContact = std::chrono::duration<double>(idleAt_ - start).count();
    return std::chrono::duration<double>(idleAt_ - device_.lastKey).count();
  }
  // The last contact from its first key to the log screen waiting again:
  // its set-up's write and sync at the band step, the contact's at the end.
  double wholeContact = 0;

  int logCount() const { return program_->LogCount; }

 private:
  void idle() {
    idleAt_ = Clock::now();
    std::unique_lock<std::mutex> lock(mu_);
    programTurn_ = false;
    cv_.notify_all();
    cv_.wait(lock, [this] { return programTurn_; });
  }
  void waitTurn() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait(lock, [this] { return !programTurn_; });
  }
  void giveTurn() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (finished_) return;
      programTurn_ = true;
    }
    cv_.notify_all();
    waitTurn();
  }

  fs::path dir_;
  TimedDevice device_;
  Console console_{device_};
  std::unique_ptr<Program> program_;
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool programTurn_ = false;
  bool finished_ = false;
  Clock::time_point idleAt_;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::map<std::string, double> gBaselines;  // medians of earlier benchmarks of this run, seconds

void report(benchmark::State& state, const std::string& name, const std::vector<double>& samples) {
  const double m = median(samples);
  gBaselines[name] = m;
  state.counters["median_us"] = m * 1e6;
  for (const char* base : {"record_write", "empty_log"})
    if (name != base && gBaselines.count(base) && gBaselines[base] > 0)
      state.counters[std::string("x_") + base] = m / gBaselines[base];
}

// The floor: one 266-byte record appended and put on the disk.
void BM_RecordWrite(benchmark::State& state) {
  const fs::path dir = benchDir("qsopad-bench-write");
  RecordFile file(sizeof(LogRecord));
  file.open((dir / "Loga.dat").string());
  const LogRecord rec = contact("K1ABC", 1);
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    file.write(++n, rec);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    samples.push_back(s);
  }
  file.close();
  fs::remove_all(dir);
  report(state, "record_write", samples);
}

// The floor of a whole contact: a set-up and a contact record written and
// synced, each in its own file, as two bare calls.
void BM_TwoRecordWrites(benchmark::State& state) {
  const fs::path dir = benchDir("qsopad-bench-two-writes");
  RecordFile setUps(sizeof(OperatingRecord)), log(sizeof(LogRecord));
  setUps.open((dir / "ScrDat.dat").string());
  log.open((dir / "Loga.dat").string());
  const OperatingRecord op = setUp("BOB", "14.205", "20 ");
  const LogRecord rec = contact("K1ABC", 1);
  std::vector<double> samples;
  int n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    setUps.write(++n, op);
    log.write(n, rec);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(s);
    samples.push_back(s);
  }
  setUps.close();
  log.close();
  fs::remove_all(dir);
  report(state, "two_record_writes", samples);
}

void BM_StoreContact(benchmark::State& state) {
  const int contacts = static_cast<int>(state.range(0));
  Station station(contacts);
  std::vector<double> samples, whole;
  for (auto _ : state) {
    const double s = station.storeOne();
    state.SetIterationTime(s);
    samples.push_back(s);
    whole.push_back(station.wholeContact);
  }
  if (station.logCount() != contacts + static_cast<int>(samples.size()))
    state.SkipWithError("contacts were not stored");
  report(state, contacts == 0 ? "empty_log" : "log_" + std::to_string(contacts), samples);
  // The disk cost of the whole contact, both syncs, against the bare calls.
  const double wholeUs = median(whole) * 1e6, floorUs = gBaselines["two_record_writes"] * 1e6;
  bench::report(state, "contact_us", wholeUs, "two_record_writes_us", floorUs, "us",
                "none set (the whole contact, both syncs)");
}

}  // namespace

BENCHMARK(BM_RecordWrite)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwoRecordWrites)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreContact)->Arg(0)->Arg(32000)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace qsopad::test
