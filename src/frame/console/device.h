// What the console needs from the machine: a display, a keyboard, clocks, a
// speaker and a printer. Two devices implement it: the terminal and the script.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frame/console/notes.h"
#include "frame/console/screen.h"

namespace qsopad {

// The host's local date and time.
struct WallTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The line printer: one listing between open and close. Lines are CP437.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void open() = 0;                            // throws PrinterError
  virtual void printLine(const std::string& line) = 0;  // throws PrinterError
  // Whole lines, each ended by CR LF, in one go; throws PrinterError.
  virtual void printText(std::string_view lines) {
    for (size_t at = 0; at < lines.size();) {
      const size_t end = lines.find("\r\n", at);
      printLine(std::string(lines.substr(at, end - at)));
      at = end + 2;
    }
  }
  virtual void close() = 0;                           // throws PrinterError

  // The host file the lines go to; "" when they go to a command.
  virtual std::string file() const { return {}; }
  // After close: true while a command that took the listing still works on
  // it. Throws PrinterError once that command has ended in failure.
  virtual bool busy() { return false; }
  // Stops waiting for that command: `stop` ends it, otherwise it is left to
  // finish on its own. Says what became of the listing.
  virtual std::string leave(bool stop) {
    (void)stop;
    return {};
  }
};

class Device {
 public:
  virtual ~Device() = default;

  virtual void present(const Screen& screen, bool cursorVisible) = 0;
  // Waits for a key until the monotonic deadline (none: as long as it takes).
  virtual std::optional<std::string> readKey(std::optional<int64_t> deadlineMs) = 0;
  // A key that is already there, without waiting.
  virtual std::optional<std::string> pollKey() = 0;

  virtual int64_t monotonicMs() = 0;
  virtual WallTime localTime() = 0;

  // Plays a tune; the device may play it in the background, in order.
  virtual void playNotes(const std::vector<Note>& notes) = 0;
  virtual PrinterPort& printer() = 0;

  // The number of a signal that asks the program to end, or 0.
  virtual int pendingSignal() { return 0; }

  // Holds the program still for a moment, keys typed meanwhile kept for
  // later. A device without an operator to show it to need not wait.
  virtual void pause(int64_t ms) { (void)ms; }
};

}  // namespace qsopad
