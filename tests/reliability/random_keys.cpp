#include "reliability/random_keys.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "frame/console/console.h"
#include "frame/console/devices/key_map.h"
#include "frame/console/devices/script_device.h"
#include "frame/console/keys.h"
#include "frame/extra_fields.h"
#include "frame/program.h"
#include "frame/record_file.h"
#include "frame/startup.h"
#include "support/fake_rig.h"
#include "support/log_fixture.h"

namespace qsopad::test {

namespace {

namespace fs = std::filesystem;

// One thing the operator does: keys, or a pause (ms >= 0).
struct Item {
  std::string key;
  int64_t ms = -1;
};

std::string nameOf(const Item& item) {
  if (item.ms >= 0) return "wait " + std::to_string(item.ms) + "ms";
  const std::string& k = item.key;
  if (const int f = keys::functionNumber(k)) return "F" + std::to_string(f);
  static const std::map<std::string, std::string> named = {
      {keys::extended(keys::kScanUp), "Up"},           {keys::extended(keys::kScanDown), "Down"},
      {keys::extended(keys::kScanPgDn), "PgDn"},       {keys::extended(keys::kScanAltS), "AltS"},
      {std::string(1, keys::kEnter), "Enter"},         {std::string(1, keys::kEsc), "Esc"},
      {std::string(1, keys::kBackspace), "Backspace"}, {std::string(1, keys::kCtrlC), "CtrlC"},
      {std::string(1, keys::kCtrlS), "CtrlS"},
  };
  if (auto it = named.find(k); it != named.end()) return it->second;
  if (keys::isExtended(k)) {
    std::string n = "ext" + std::to_string(keys::scanCode(k));
    if (k.size() == 3) n += "(" + std::string(1, k[2]) + ")";
    return n;
  }
  std::string out;
  for (unsigned char c : k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, c >= 32 && c < 127 ? "%c" : "\\x%02X", c);
    out += buf;
  }
  return out;
}

// The keys, weighted towards what an operator presses most.
class KeyMaker {
 public:
  explicit KeyMaker(uint64_t seed) : rng_(seed) {}

  // `atLogScreen`: the log screen waits for its keys, which are then the
  // likelier ones.
  std::vector<Item> next(bool atLogScreen) {
    int weights[] = {
        20,  // 0 ENTER alone: a field kept, a notice passed
        14,  // 1 a short word and ENTER
        6,   // 2 a number, a frequency or a time, and ENTER
        12,  // 3 a menu digit and ENTER
        14,  // 4 a log screen key
        8,   // 5 a pause, then an F-key
        3,   // 6 a short pause
        2,   // 7 a long line
        3,   // 8 a line with commas
        2,   // 9 an ALT key
        3,   // 10 editing: Backspace or ESC
        5,   // 11 a yes or no
        1,   // 12 Ctrl+C
        1,   // 13 another extended key
        1,   // 14 a data path
    };
    if (atLogScreen) weights[4] *= 4;
    std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
    switch (pick(rng_)) {
      case 0:
        return {enter()};
      case 1:
        return line(word(1 + below(8)));
      case 2:
        return line(number());
      case 3:
        return line(std::string(1, static_cast<char>('0' + below(10))) + (chance(10) ? "X" : ""));
      case 4:
        return {logScreenKey()};
      case 5:
        return {{{}, 1000 + below(700)}, {keys::function(1 + below(10))}};
      case 6:
        return {{{}, 20 + below(500)}};
      case 7:
        return line(text(60 + below(240)));
      case 8:
        return line(word(below(6)) + "," + word(below(6)) + (chance(2) ? "," + word(2) : ""));
      case 9:
        return {altKey()};
      case 10:
        return {{chance(3) ? std::string(1, keys::kEsc) : std::string(1, keys::kBackspace)}};
      case 11:
        return line(chance(2) ? (chance(2) ? "y" : "Y") : (chance(2) ? "n" : "N"));
      case 12:
        return {{std::string(1, keys::kCtrlC)}};
      case 13:
        return {{keys::extended(static_cast<int>(std::array<int, 6>{71, 73, 75, 77, 79, 133}[below(6)]))}};
      default:
        return line(chance(2) ? "C:\\LOGS\\" : std::string("C:\\FUZZ") + static_cast<char>('A' + below(3)) + "\\");
    }
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(int oneIn) { return below(oneIn) == 0; }
  static Item enter() { return {std::string(1, keys::kEnter)}; }

  // Each character a key of its own, then ENTER.
  std::vector<Item> line(const std::string& typed) {
    std::vector<Item> items;
    for (char c : typed) items.push_back({std::string(1, c)});
    items.push_back(enter());
    return items;
  }

  std::string word(int n) {
    static const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string w;
    for (int i = 0; i < n; ++i) w += letters[static_cast<size_t>(below(static_cast<int>(letters.size())))];
    return w;
  }

  // Any byte a line input takes, save the path separators: a random path
  // with ".." in it could lead the program out of the test's directory.
  std::string text(int n) {
    static const std::string more = " .,-:;'\"!?#&*()+=<>[]{}_~@$%^|\x82\x9A\xE1";
    std::string t;
    for (int i = 0; i < n; ++i) {
      if (chance(4))
        t += more[static_cast<size_t>(below(static_cast<int>(more.size())))];
      else
        t += word(1);
    }
    return t;
  }

  std::string number() {
    switch (below(6)) {
      case 0:
        return std::to_string(below(30)) + "." + std::to_string(below(1000));  // a frequency
      case 1:
        return std::array<const char*, 8>{"1.8", "3.5", "7.040", "14.205", "21.3", "28.5", "50.1", "146.52"}[below(8)];
      case 2:
        return std::to_string(below(24)) + ":" + std::to_string(below(60)) + ":" + std::to_string(below(60));
      case 3:
        return std::to_string(1 + below(12)) + "-" + std::to_string(1 + below(31)) + "-19" +
               std::to_string(80 + below(20));
      case 4:
        return std::to_string(below(40000) - 5000);  // log numbers, in and out of range
      default:
        return std::to_string(below(10));
    }
  }

  Item logScreenKey() {
    static const std::string keysOfTheLogScreen[] = {
        keys::extended(keys::kScanDown), keys::extended(keys::kScanDown), keys::extended(keys::kScanDown),
        keys::extended(keys::kScanPgDn), keys::extended(keys::kScanUp),   keys::extended(keys::kScanAltS),
        std::string(1, keys::kCtrlS),    std::string(1, keys::kEsc),
    };
    return {keysOfTheLogScreen[below(8)]};
  }

  Item altKey() {
    static const std::string letters = "SsQWERTYUIOPASDFGHJKLZXCVBNM1234567890-=";
    const char c = letters[static_cast<size_t>(below(static_cast<int>(letters.size())))];
    if (auto k = termmap::consoleKey(true, static_cast<unsigned>(termmap::altCode(c)))) return {*k};
    return {keys::extended(keys::kScanAltS)};
  }

  std::mt19937_64 rng_;
};

// ---- the checks -----------------------------------------------------------

bool endsWith(const std::string& name, const std::string& tail) {
  if (name.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[name.size() - tail.size() + i])) !=
        std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

// The four kinds of file by the end of their names: a data path without a
// final backslash puts its text before the file name ("C:FOOLoga.dat").
size_t recordLengthOf(const std::string& name) {
  if (endsWith(name, "DEFALT.DRV")) return sizeof(DriveRecord);
  if (endsWith(name, "DataSet.dat")) return sizeof(StationRecord);
  if (endsWith(name, "ScrDat.dat")) return sizeof(OperatingRecord);
  if (endsWith(name, "Loga.dat")) return sizeof(LogRecord);
  return 0;
}

constexpr const char* kKeptField = "APP_TEST_LOG_NUMBER";
constexpr int kKeptContacts = 4;

class Checker {
 public:
  explicit Checker(fs::path dir) : dir_(std::move(dir)) {}

  // Every file of the test's directory, and the screen: what is wrong, or "".
  std::string check(const Screen& screen) {
    if (std::string s = checkScreen(screen); !s.empty()) return s;
    std::error_code ec;
    std::map<std::string, std::string> logs, setUps;  // by directory and prefix
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      const size_t len = recordLengthOf(name);
      if (len == 0) continue;
      const std::string path = it->path().string();
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) continue;
      if (st.st_size % static_cast<off_t>(len) != 0)
        return path + " holds " + std::to_string(st.st_size) + " bytes: not whole records of " + std::to_string(len);
      // The one profile; a data directory set during the run keeps an empty
      // DataSet.dat until the profile is written there.
      if (len == sizeof(StationRecord) && st.st_size != 315 && st.st_size != 0)
        return path + " holds " + std::to_string(st.st_size) + " bytes, not the one profile of 315";
      const std::string key = path.substr(0, path.size() - (len == sizeof(LogRecord) ? 8 : 10));
      if (len == sizeof(LogRecord)) logs[key] = path;
      if (len == sizeof(OperatingRecord)) setUps[key] = path;
    }
    // Each log against the set-ups beside it (a drive setting moves the log
    // with its set-ups).
    for (const auto& [key, logPath] : logs) {
      auto s = setUps.find(key);
      const int setUpCount = s == setUps.end() ? 0 : static_cast<int>(fileSize(s->second) / sizeof(OperatingRecord));
      if (std::string e = checkLog(logPath, setUpCount); !e.empty()) return e;
    }
    return {};
  }

 private:
  static long long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
  }

  static std::string checkScreen(const Screen& s) {
    if (s.windowTop() < 1 || s.windowBottom() > Screen::kRows || s.windowTop() > s.windowBottom())
      return "text window " + std::to_string(s.windowTop()) + ".." + std::to_string(s.windowBottom());
    if (s.row() < 1 || s.row() > Screen::kRows || s.col() < 1 || s.col() > Screen::kCols + 1)
      return "cursor at " + std::to_string(s.row()) + "," + std::to_string(s.col());
    for (int r = 1; r <= Screen::kRows; ++r) {
      if (s.rowText(r).size() != static_cast<size_t>(Screen::kCols))
        return "row " + std::to_string(r) + " is not 80 wide";
      for (int c = 1; c <= Screen::kCols; ++c)
        if (s.at(r, c).fg > 31 || s.at(r, c).bg > 15)
          return "cell " + std::to_string(r) + "," + std::to_string(c) + " has colours " +
                 std::to_string(s.at(r, c).fg) + " on " + std::to_string(s.at(r, c).bg);
    }
    return {};
  }

  // Every contact names a set-up on file, or none (0). Files already
  // checked as they stand are not read again.
  std::string checkLog(const std::string& path, int setUpCount) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    const auto stamp = std::make_tuple(static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                                       static_cast<long long>(st.st_mtim.tv_nsec), setUpCount);
    const std::string extrasPath = extraFieldsBeside(path);
    struct stat kept {};
    if (::stat(extrasPath.c_str(), &kept) != 0) kept = {};
    const auto keptStamp =
        std::make_tuple(static_cast<long long>(kept.st_size), static_cast<long long>(kept.st_mtim.tv_sec),
                        static_cast<long long>(kept.st_mtim.tv_nsec));
    auto& seen = checked_[path];
    if (seen == std::tuple_cat(stamp, keptStamp)) return {};
    const std::string bytes = readFile(path);
    const ExtraFields extras = ExtraFields::read(extrasPath);
    const bool starting = fs::path(path) == dir_ / "LOGS" / "Loga.dat";
    for (size_t n = 1; n * sizeof(LogRecord) <= bytes.size(); ++n) {
      const auto r = recordOf<LogRecord>(bytes, static_cast<int>(n));
      const int setUp = r.OperatingRecordNumber.get();
      if (setUp < 0 || setUp > setUpCount)
        return path + ": contact " + std::to_string(n) + " names set-up " + std::to_string(setUp) + " of " +
               std::to_string(setUpCount) + " on file";
      // The kept fields stay with their contact, through edits and
      // deletions, and never reach another.
      const std::string_view mark = extras.get(static_cast<int>(n), r, kKeptField);
      if (!mark.empty() && mark != std::to_string(n))
        return path + ": contact " + std::to_string(n) + " has the kept fields of contact " + std::string(mark);
      if (starting && n <= kKeptContacts && mark.empty())
        return path + ": contact " + std::to_string(n) + " lost its kept fields";
    }
    seen = std::tuple_cat(stamp, keptStamp);
    return {};
  }

  fs::path dir_;
  std::map<std::string, std::tuple<long long, long long, long long, int, long long, long long, long long>> checked_;
};

// The legend of the log screen stands only while its idle loop waits.
bool logScreenWaits(const Screen& s) { return s.rowText(21).find("-> STATION INFO.") != std::string::npos; }

// A run that stops moving is a fault as well: a watchdog says which seed
// and ends the test binary, for nothing else could stop it.
class Watchdog {
 public:
  Watchdog(uint64_t seed, long keys) : seed_(seed), keys_(keys), thread_([this] { watch(); }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }
  void progress() { ++ticks_; }

 private:
  void watch() {
    long last = -1;
    int still = 0;
    while (!done_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const long now = ticks_;
      still = now == last ? still + 1 : 0;
      last = now;
      if (still == 600) {
        std::fprintf(stderr, "random keys: seed %llu makes no progress for 60 s (a hang?)\n  replay: %s\n",
                     static_cast<unsigned long long>(seed_), replayCommand(seed_, keys_).c_str());
        std::abort();
      }
    }
  }
  uint64_t seed_;
  long keys_;
  std::atomic<long> ticks_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The data files every seed starts from: a station at C:\LOGS\ with two
// set-ups and a few contacts, one of them deleted, one logged before any
// set-up existed.
void writeStartingFiles(const fs::path& dir) {
  std::string drive = "C:\\LOGS\\";
  drive.resize(32, ' ');
  writeFile(dir / "DEFALT.DRV", drive);
  writeFile(dir / "LOGS" / "DataSet.dat", bytesOf(std::vector<StationRecord>{fixtureStation()}));
  writeFile(dir / "LOGS" / "ScrDat.dat",
            bytesOf(std::vector<OperatingRecord>{fixtureSetUp("JOHN DOE"), fixtureSetUp("JANE ROE")}));
  std::vector<LogRecord> log = {fixtureEntry(1), fixtureEntry(2), fixtureEntry(3), fixtureEntry(4)};
  markDeleted(log[2]);
  log[3].OperatingRecordNumber.set(0);
  writeFile(dir / "LOGS" / "Loga.dat", bytesOf(log));
  // Each starting contact with a field kept beside the log that names its
  // log number: edits and deletions must keep it with that contact alone.
  ExtraFrame kept;
  for (size_t i = 0; i < log.size(); ++i)
    kept.set(static_cast<int>(i + 1), log[i], {{kKeptField, std::to_string(i + 1)}, {"GRIDSQUARE", "FN31"}});
  writeFile(dir / "LOGS" / "Extras.dat", kept.bytes());
}

// A rig that misbehaves as rigctld and the radios behind it do: now a good
// answer, now a frequency out of any band or no number at all, an error
// report, a mode the log has no form for, an empty line, or no answer in
// time; which one, the seed decides.
class UnrulyRig : public FakeRig {
 public:
  explicit UnrulyRig(uint64_t seed) : rng_(seed * 7919 + 1) {}
  std::optional<int64_t> frequencyHz() override {
    static const std::optional<std::string> answers[] = {"14074000\n",
                                                         "7000000\n",
                                                         "1296100000\n",
                                                         "10368123456\n",
                                                         "0\n",
                                                         "-5\n",
                                                         "99999999999999999999\n",
                                                         "RPRT -1\n",
                                                         "14.07.40\n",
                                                         "\n",
                                                         "",
                                                         std::nullopt};
    frequencyAnswer = answers[rng_() % std::size(answers)];
    return FakeRig::frequencyHz();
  }
  std::optional<std::string> mode() override {
    static const std::optional<std::string> answers[] = {
        "USB\n2400\n", "PKTUSB\n3000\n", "CWR\n500\n", "DSB\n0\n", "RPRT -11\n", "\n", "FM", "", std::nullopt};
    modeAnswer = answers[rng_() % std::size(answers)];
    return FakeRig::mode();
  }

 private:
  std::mt19937_64 rng_;
};

}  // namespace

std::string replayCommand(uint64_t seed, long keys) {
  return "make fuzz SEEDS=" + std::to_string(seed) + " KEYS=" + std::to_string(keys);
}

RandomKeysResult runRandomKeys(uint64_t seed, long keys) {
  RandomKeysResult result;
  result.seed = seed;
  TempDir dir;
  writeStartingFiles(dir.path());
  KeyMaker maker(seed);
  Checker checker(dir.path());
  Watchdog watchdog(seed, keys);
  std::deque<std::string> recent;  // the last steps, for the failure message
  std::deque<Item> pending;        // the rest of an action, one item a step
  // Odd seeds run with the features beyond the described screens on.
  const bool features = seed % 2 == 1;
  std::string lastScreen;

  auto fail = [&](const std::string& what, const Screen& screen) {
    std::ostringstream out;
    out << "seed " << seed << ", after " << result.keys << " keys (start " << result.starts << "): " << what
        << "\n  the last steps:";
    for (const auto& r : recent) out << " [" << r << "]";
    out << "\n  the screen:\n";
    for (int r = 1; r <= Screen::kRows; ++r) out << "  |" << screen.rowText(r) << "|\n";
    out << "  replay: " << replayCommand(seed, keys);
    result.failure = out.str();
  };

  while (result.keys < keys && result.failure.empty()) {
    ScriptDevice device;
    Console console(device);
    ProgramConfig config;
    config.baseDir = dir.str();
    config.env = [features](const std::string& name) -> std::optional<std::string> {
      if (features && (name == "QSOPAD_CALL_CHECK" || name == "QSOPAD_WAS")) return "1";
      return std::nullopt;
    };
    Program program(console, config);
    // Seeds 3, 7, 11, ... ask a rig that misbehaves at every contact.
    UnrulyRig rig(seed);
    if (seed % 4 == 3) program.rig = &rig;
    ++result.starts;
    device.onIdle = [&] {
      watchdog.progress();
      ++result.steps;
      if (std::string e = checker.check(console.screen()); !e.empty()) {
        fail(e, console.screen());
        throw ScriptEnd{};
      }
      if (result.keys >= keys) throw ScriptEnd{};
      if (pending.empty()) {
        auto action = maker.next(logScreenWaits(console.screen()));
        pending.insert(pending.end(), action.begin(), action.end());
      }
      // Mostly one key a step, so the files are checked after each; now and
      // then a whole action at once, as keys typed ahead arrive.
      const bool burst = pending.size() > 1 && result.steps % 5 == 0;
      do {
        const Item item = pending.front();
        pending.pop_front();
        if (item.ms >= 0) {
          device.pushWait(item.ms);
        } else {
          device.pushKey(item.key);
          ++result.keys;
        }
        recent.push_back(nameOf(item));
        if (recent.size() > 60) recent.pop_front();
      } while (burst && !pending.empty());
    };
    std::string ending;
    try {
      runProgram(program);
      ending = "left with ESC";
    } catch (const ScriptEnd&) {
    } catch (const BreakRequested&) {
      ending = "Ctrl+Break";
    } catch (const SignalRequested& s) {
      fail("ended by signal " + std::to_string(s.signal), console.screen());
    } catch (const std::exception& e) {
      fail(std::string("the program ended with: ") + e.what(), console.screen());
    }
    program.closeAll();
    if (!ending.empty()) recent.push_back("(" + ending + ", started again)");
    if (result.failure.empty())
      if (std::string e = checker.check(console.screen()); !e.empty()) fail("after the end: " + e, console.screen());
    pending.clear();
  }
  std::error_code ec;
  const auto logSize = fs::file_size(dir.path() / "LOGS" / "Loga.dat", ec);
  result.contacts = ec ? 0 : static_cast<int>(logSize / sizeof(LogRecord));
  return result;
}

std::vector<uint64_t> parseSeeds(const std::string& text) {
  std::vector<uint64_t> seeds;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    if (part.empty()) continue;
    const size_t dash = part.find('-');
    const uint64_t first = std::strtoull(part.c_str(), nullptr, 10);
    const uint64_t last = dash == std::string::npos ? first : std::strtoull(part.c_str() + dash + 1, nullptr, 10);
    for (uint64_t s = first; s <= last; ++s) seeds.push_back(s);
  }
  return seeds;
}

}  // namespace qsopad::test
