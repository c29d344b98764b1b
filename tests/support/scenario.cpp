/*
 * Runs the whole program on a second thread and plays a test's keys to it. start() builds the
 * program, hooks idle() into the script device and launches the thread; after that each step
 * queues input, and settle() hands over the turn and blocks until it comes back. programTurn_,
 * guarded by mu_ and announced through cv_, says which side may run. Environment and rig are taken
 * over in start(), so they must be set before it.
 */
#include "support/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "frame/console/devices/rigctld_rig.h"
#include "frame/record_file.h"
#include "frame/startup.h"

namespace qsopad::test {

TempDir::TempDir() {
  static std::mt19937_64 rng{std::random_device{}()};
  // The process id keeps test programs running side by side apart, and the random part separates
  // the scenarios within one process.
  path_ = std::filesystem::temp_directory_path() /
          ("qsopad-test-" + std::to_string(getpid()) + "-" + std::to_string(rng() % 100000000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // A directory without write permission cannot be emptied, so the owner's rights are added first.
  // The error code keeps the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

Scenario::Scenario(WallTime start) : device_(start), console_(device_) {}

Scenario::~Scenario() {
  if (thread_.joinable()) {
    {
      std::unique_lock<std::mutex> lock(mu_);
      // Set together with the turn, this makes idle() wake up and throw, which unwinds the
      // program. The thread must be joined before the members it uses are destroyed.
      stopping_ = true;
      programTurn_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }
}

Scenario& Scenario::withDrive(const std::string& dataPath) {
  std::string rec = dataPath;
  rec.resize(32, ' ');
  writeFile(dir_.path() / "DEFALT.DRV", rec);
  return *this;
}

Scenario& Scenario::withFile(const std::string& relPath, const std::string& bytes) {
  writeFile(dir_.path() / relPath, bytes);
  return *this;
}

Scenario& Scenario::withEnv(const std::string& name, const std::string& value) {
  env_[name] = value;
  return *this;
}

Scenario& Scenario::withRig(Rig& rig) {
  rig_ = &rig;
  return *this;
}

void Scenario::idle() {
  // Program thread: hand the turn back and wait for more script.
  std::unique_lock<std::mutex> lock(mu_);
  programTurn_ = false;
  cv_.notify_all();
  cv_.wait(lock, [this] { return programTurn_; });
  // Caught in the thread function of start(), so the program is left through its normal unwinding.
  if (stopping_) throw ScriptEnd{};
}

Scenario& Scenario::start() {
  ProgramConfig cfg;
  cfg.baseDir = dir_.str();
  auto env = env_;
  cfg.env = [env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
  program_ = std::make_unique<Program>(console_, cfg);
  // A rig given by the test is only borrowed and must outlive the program; one built from the
  // setting is owned here.
  if (!rig_) settingRig_ = rigFromSetting(program_->options.rig);
  program_->rig = rig_ ? rig_ : settingRig_.get();
  device_.onIdle = [this] { idle(); };
  // Must be set before the wait below, or that wait would return before the program had run at
  // all.
  programTurn_ = true;
  thread_ = std::thread([this] {
    try {
      runProgram(*program_);
    } catch (const ScriptEnd&) {
      ending_ = "script end";
    } catch (const BreakRequested&) {
      ending_ = "break";
    } catch (const SignalRequested&) {
      ending_ = "signal";
    } catch (const std::exception& e) {
      ending_ = e.what();
    }
    // The end of the program hands back the turn too; otherwise the test would wait for ever.
    std::unique_lock<std::mutex> lock(mu_);
    finished_ = true;
    programTurn_ = false;
    cv_.notify_all();
  });
  std::unique_lock<std::mutex> lock(mu_);
  cv_.wait(lock, [this] { return !programTurn_; });
  return *this;
}

Scenario& Scenario::firstStart(const std::string& colour, const std::string& path) {
  start();
  line("c");
  line(path);
  line("y");
  line(colour);
  enter();  // the welcome screen's setup question: skipped
  return *this;
}

void Scenario::settle() {
  if (!thread_.joinable()) return;
  std::unique_lock<std::mutex> lock(mu_);
  // After the end nobody is left to give the turn back, so later steps return at once.
  if (finished_) return;
  programTurn_ = true;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !programTurn_; });
}

Scenario& Scenario::type(const std::string& text) {
  // Nothing to play: handing the turn over would end the script.
  if (text.empty()) return *this;
  device_.pushText(text);
  settle();
  return *this;
}
Scenario& Scenario::enter() { return press(Enter); }
Scenario& Scenario::press(const std::string& key) {
  device_.pushKey(key);
  settle();
  return *this;
}
Scenario& Scenario::wait(double seconds) {
  // Adding 0.5 rounds to the nearest millisecond where the cast alone would cut: 1.1 becomes 1100.
  device_.pushWait(static_cast<int64_t>(seconds * 1000 + 0.5));
  settle();
  return *this;
}
Scenario& Scenario::queue(const std::string& key) {
  device_.pushKey(key);
  return *this;
}
Scenario& Scenario::queueWait(double seconds) {
  device_.pushWait(static_cast<int64_t>(seconds * 1000 + 0.5));
  return *this;
}
Scenario& Scenario::run() {
  settle();
  return *this;
}

const Screen& Scenario::screen() const { return console_.screen(); }
std::string Scenario::row(int r) const { return screen().rowText(r); }
// Columns count from 1 and string offsets from 0: text(24, 3, 14) takes the characters at offsets
// 2 to 15.
std::string Scenario::text(int r, int c, int len) const { return row(r).substr(c - 1, len); }
Cell Scenario::cell(int r, int c) const { return screen().at(r, c); }

std::string Scenario::dump() const {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%2d|", r);
    out += buf + row(r) + "|\n";
  }
  return out;
}

std::string Scenario::file(const std::string& relPath) const { return readFile(dir_.path() / relPath); }
bool Scenario::exists(const std::string& relPath) const { return std::filesystem::exists(dir_.path() / relPath); }

}  // namespace qsopad::test
