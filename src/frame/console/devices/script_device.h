// The device of the tests: plays a script of keys and waits against a fake
// clock that moves only while the program waits, and records what the
// program shows, plays and prints. When the script runs out it asks its
// owner for more (see `onIdle`) and, when there is none, throws ScriptEnd.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "frame/console/device.h"

namespace qsopad {

struct ScriptEnd {};

class ScriptPrinter : public PrinterPort {
 public:
  void open() override;
  void printLine(const std::string& line) override;
  void close() override;

  std::vector<std::string> lines;              // every line printed, in order
  int listings = 0;                            // completed open..close runs
  bool failOpen = false;                       // the printer is not ready
  std::string failText = "PRINTER NOT READY";  // what it says then
  bool isOpen = false;

  // A print command still at work after close, until the test ends it.
  std::string file() const override { return fileName; }
  bool busy() override { return commandRunning; }
  std::string leave(bool stop) override;
  std::string fileName;         // the host file it stands for, "" for a command
  bool commandRunning = false;  // set by the test: close leaves the command at work
  int left = 0, stopped = 0;    // times the program stopped waiting, and ended it
};

class ScriptDevice : public Device {
 public:
  explicit ScriptDevice(WallTime start = {1989, 6, 15, 12, 0, 0});

  void pushKey(std::string key);
  void pushText(const std::string& text);  // one key per character
  void pushWait(int64_t ms);
  bool scriptEmpty() const { return script_.empty(); }

  // Called when the program waits and the script is empty; it may push more.
  std::function<void()> onIdle;

  void present(const Screen& screen, bool cursorVisible) override;
  std::optional<std::string> readKey(std::optional<int64_t> deadlineMs) override;
  std::optional<std::string> pollKey() override;
  int64_t monotonicMs() override { return now_; }
  WallTime localTime() override;
  void playNotes(const std::vector<Note>& notes) override { tunes.push_back(notes); }
  PrinterPort& printer() override { return hostPrinter ? *hostPrinter : printer_; }
  int pendingSignal() override { return signal; }

  void setWallClock(const WallTime& t);

  Screen lastPresented;
  int presents = 0;
  std::vector<std::vector<Note>> tunes;
  ScriptPrinter printer_;
  PrinterPort* hostPrinter = nullptr;  // a real printer in place of printer_
  int signal = 0;

 private:
  struct Item {
    std::string key;
    int64_t waitMs = -1;  // a wait when not negative
  };
  std::deque<Item> script_;
  int64_t now_ = 0;
  int64_t wallStart_ = 0;  // seconds of the wall clock at now_ == 0
};

}  // namespace qsopad
