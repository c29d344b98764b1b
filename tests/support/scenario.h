// Scenario tests: the whole program driven through the ScriptDevice.
//
//   Scenario s;                  // a fresh, empty current directory
//   s.start();                   // runs until the program waits for the operator
//   s.type("c").enter();         // each step runs until the program waits again
//   s.press(F1).wait(1.0);
//   EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
//   auto bytes = s.file("DataSet.dat");
//
// The program runs on its own thread, strictly in turn with the test: it
// goes on only inside a step and hands back as soon as it waits with the
// script empty, so nothing races.
#pragma once
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "frame/console/console.h"
#include "frame/console/devices/script_device.h"
#include "frame/console/keys.h"
#include "frame/program.h"

namespace qsopad::test {

// Named keys for press().
inline const std::string F1 = keys::function(1), F2 = keys::function(2), F3 = keys::function(3),
                         F4 = keys::function(4), F5 = keys::function(5), F6 = keys::function(6),
                         F7 = keys::function(7), F8 = keys::function(8), F9 = keys::function(9),
                         F10 = keys::function(10);
inline const std::string Up = keys::extended(keys::kScanUp), Down = keys::extended(keys::kScanDown),
                         PgDn = keys::extended(keys::kScanPgDn), AltS = keys::extended(keys::kScanAltS),
                         CtrlS = std::string(1, keys::kCtrlS), Esc = std::string(1, keys::kEsc),
                         Enter = std::string(1, keys::kEnter), Backspace = std::string(1, keys::kBackspace),
                         CtrlC = std::string(1, keys::kCtrlC), Home = keys::extended(71);

// A temporary directory, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& p);
void writeFile(const std::filesystem::path& p, const std::string& bytes);

class Scenario {
 public:
  // The fake wall clock starts at `start`; drives map through `env`.
  explicit Scenario(WallTime start = {1989, 6, 15, 12, 0, 0});
  ~Scenario();

  // A DEFALT.DRV holding `dataPath` (padded to 32), before start().
  Scenario& withDrive(const std::string& dataPath);
  // A data file under the base directory (host name), before start().
  Scenario& withFile(const std::string& relPath, const std::string& bytes);
  Scenario& withEnv(const std::string& name, const std::string& value);
  // The rig a new contact asks, in place of the one QSOPAD_RIG names.
  Scenario& withRig(Rig& rig);

  // Starts the program and runs it until it first waits for the operator.
  Scenario& start();
  // Runs the whole first start: drive C: path \LOGS\ (or `path`), confirmed,
  // the colour answer, and ENTER at the welcome screen's setup question.
  Scenario& firstStart(const std::string& colour = "Y", const std::string& path = "\\LOGS\\");

  Scenario& type(const std::string& text);
  Scenario& enter();
  Scenario& line(const std::string& text) { return type(text).enter(); }
  Scenario& press(const std::string& key);
  Scenario& wait(double seconds);
  // Queues without running: for keys that must arrive together.
  Scenario& queue(const std::string& key);
  Scenario& queueWait(double seconds);
  Scenario& run();

  // The screen as the program has it now.
  std::string row(int r) const;
  std::string text(int r, int c, int len) const;
  Cell cell(int r, int c) const;
  const Screen& screen() const;
  std::string dump() const;  // the 25 rows, for failure messages

  // A file of the data directory (or of the base directory, for DEFALT.DRV).
  std::string file(const std::string& relPath) const;
  bool exists(const std::string& relPath) const;
  std::filesystem::path base() const { return dir_.path(); }

  bool finished() const { return finished_; }
  // How the program ended: "", "break", "signal", or an exception's text.
  const std::string& ending() const { return ending_; }

  ScriptDevice& device() { return device_; }
  Console& console() { return console_; }
  Program& program() { return *program_; }

 private:
  void settle();
  void idle();  // called on the program thread

  TempDir dir_;
  std::map<std::string, std::string> env_;
  ScriptDevice device_;
  Console console_;
  std::unique_ptr<Program> program_;
  Rig* rig_ = nullptr;
  std::unique_ptr<Rig> settingRig_;  // the one QSOPAD_RIG names, as the program builds it
  std::thread thread_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool programTurn_ = false;
  bool finished_ = false;
  bool stopping_ = false;
  std::string ending_;
};

}  // namespace qsopad::test
