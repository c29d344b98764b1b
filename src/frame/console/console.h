// The DOS-style console every screen talks to: screen operations, key reads,
// line, item and number input, tunes, the printer, the clock and the traps.
// Each operation is one step of the program: due trap handlers run when it
// returns, never inside it.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/console/device.h"
#include "frame/console/notes.h"
#include "frame/console/screen.h"
#include "frame/console/traps.h"

namespace qsopad {

// Ctrl+Break (Ctrl+C) while the console waits for the operator.
struct BreakRequested {};
// A signal (SIGTERM, SIGHUP, ...) asked the program to end.
struct SignalRequested {
  int signal;
};

class Console {
 public:
  static constexpr size_t kMaxLine = 255;  // longest line the line input takes
  static constexpr int64_t kIdleSliceMs = 50;
  // What the item reader answers to an item it cannot take.
  static constexpr std::string_view kRedoFromStart = "Redo from start";

  explicit Console(Device& device);

  Device& device() { return device_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Traps& traps() { return traps_; }

  // Screen operations.
  void window(int top, int bottom);
  void cls();
  void locate(int row, int col);
  void color(int fg, int bg);
  void print(std::string_view text);
  void printLine(std::string_view text = {});
  void blanks(int n);
  // `n` rows of 80 blanks, each with its line break: colours a band in the
  // current colours (a break on the window's last row scrolls it).
  void blankRows(int n);
  // A whole number as the console prints it: sign or blank, digits, blank.
  void printNumber(long n);
  static std::string numberText(long n);

  // The key waiting, "" when there is none; waits at most until the next
  // timer event or a short slice, so an idle loop costs nothing.
  std::string inkey();

  // One line as typed, commas included, after the prompt.
  std::string lineInput(std::string_view prompt = {});
  // One item: blanks around it dropped; a comma gives "Redo from start".
  // With `questionMark` the console adds "? " after the prompt.
  std::string inputText(std::string_view prompt, bool questionMark);
  // A whole number in -32768..32767 (an empty answer is 0).
  long inputInteger(std::string_view prompt, bool questionMark);

  // Shows the screen and holds still for `ms` milliseconds (a notice the
  // operator should see); keys typed meanwhile wait their turn.
  void pause(int64_t ms);

  // Plays a note sequence to its end; "X" in it plays `sub`.
  void play(std::string_view sequence, std::string_view sub = {});
  NoteParser& noteParser() { return notes_; }

  // The line printer.
  void printerOpen();
  void printerLine(const std::string& line);
  // Whole lines, each ended by CR LF, as one step.
  void printerText(std::string_view lines);
  void printerClose();
  // Holds still up to `ms` while something outside the program works (a
  // print command): true when the operator typed Ctrl+C, which is taken;
  // other keys wait their turn. A signal ends the program as anywhere.
  bool breakWhileWaiting(int64_t ms);

  // The system clock as "MM-DD-YYYY" and "HH:MM:SS", and setting it. The
  // host's clock is never changed: the console keeps an adjustment.
  std::string date();
  std::string time();
  WallTime now();
  // Sets the date and time (local); false when the values are no valid date.
  bool setClock(const WallTime& t);

  // The step boundary: catches keys and the timer, runs due handlers.
  void step();

  // Shows the screen as it stands: the program ends with it, so a terminal
  // without a screen of its own for full-screen programs keeps what the
  // program last did (the cleared screen, "*Break*").
  void showFinalScreen() { present(false); }

 private:
  std::optional<std::string> readKey(std::optional<int64_t> deadline, bool endOnTrap);
  // Applies typed keys to the line being input; true at ENTER.
  bool editLine(std::string& line, std::string_view typed);
  bool catchTrapKey(const std::string& key);
  // A key from the device: caught by its trap, or into the keyboard buffer.
  void keyArrived(std::string key);
  // The start of every key read.
  void beginRead();
  // The front key of the buffer, now in the program's hands.
  std::string handOut();
  void pollKeys();
  void checkSignal();
  void present(bool cursorVisible);

  Device& device_;
  Screen screen_;
  Traps traps_;
  NoteParser notes_;
  std::deque<std::string> typeAhead_;
  // A key read and not yet acted on: the program reads again once it is.
  bool keyInHand_ = false;
  int64_t clockAdjustSeconds_ = 0;
  uint64_t presented_ = 0;
  bool presentedCursor_ = false;
};

// Splits an INPUT line into its items at commas (a quoted item may hold them).
std::vector<std::string> splitInputItems(std::string_view line);
// The number an INPUT number item holds, when it is one.
std::optional<double> parseInputNumber(std::string_view item);

}  // namespace qsopad
