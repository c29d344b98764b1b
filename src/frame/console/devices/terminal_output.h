// What the terminal shows, and the bytes that bring it up to date: only the
// cells that changed, an attribute sent where it changes, the cursor shown
// or hidden only when that changes. The terminal device sends one update
// in one write; a clock tick that changes a digit costs a cursor move and
// the digit.
#pragma once
#include <array>
#include <string>

#include "frame/console/screen.h"

namespace qsopad {

// The control sequences of the terminal in use.
class TerminalCodes {
 public:
  virtual ~TerminalCodes() = default;
  virtual std::string moveTo(int row, int col) const = 0;  // from 1
  // Every attribute off; the colours may stay as they were.
  virtual std::string attributesOff() const = 0;
  // The terminal's own colours; empty when it has no sequence for them.
  virtual std::string ownColours() const = 0;
  virtual std::string foreground(int cursesColour) const = 0;
  virtual std::string background(int cursesColour) const = 0;
  virtual std::string bold() const = 0;
  virtual std::string blink() const = 0;
  // Clears the screen and homes the cursor; empty when there is none.
  virtual std::string clearScreen() const = 0;
  virtual std::string showCursor() const = 0;
  virtual std::string hideCursor() const = 0;
  // Writing the last cell of the screen would scroll it (automatic margins
  // without the delayed wrap that most terminals have).
  virtual bool lastCellScrolls() const = 0;
};

// How a cell looks on the terminal: its colours as curses numbers (kOwn
// for the terminal's own) and attributes.
struct Look {
  static constexpr int kOwn = -1;
  static constexpr int kUnknown = -2;  // not known after attributes were turned off
  int fg = kOwn, bg = kOwn;
  bool bold = false, blink = false;
  bool operator==(const Look&) const = default;
};

// The look of the console's colours on a terminal of `colours` colours:
// bright foregrounds as colours 8-15 where there are 16 or more, bold
// otherwise; foreground 16+ blinks. Until the colour mode is selected the
// default light grey on black is the terminal's own colours, so a
// monochrome run sends no colour at all.
Look lookOf(const Cell& cell, bool colourMode, int colours);

class FrameWriter {
 public:
  FrameWriter(const TerminalCodes& codes, int colours) : codes_(codes), colours_(colours) {}

  // The bytes that turn what the terminal shows into `screen`; the cursor
  // ends at the screen's cursor when it is visible. Empty when nothing
  // changed.
  std::string update(const Screen& screen, bool cursorVisible);
  // A notice in place of the screen (the terminal is too small for it);
  // empty when it shows already.
  std::string notice(const std::string& text);
  // What the terminal shows is not known any more (it was resized): the
  // next update paints everything.
  void forget() {
    known_ = false;
    notice_.clear();
  }
  // Attributes off, before the terminal is handed back (curses shows the
  // cursor again).
  std::string finish();

 private:
  struct Shown {
    unsigned char ch = ' ';
    Look look;
    bool operator==(const Shown&) const = default;
  };
  Look afterOff() const;
  void start(std::string& out);
  void moveTo(std::string& out, int row, int col);
  void setLook(std::string& out, const Look& want);
  void glyph(std::string& out, unsigned char ch);

  const TerminalCodes& codes_;
  int colours_;
  bool known_ = false;      // `shown_` holds what the terminal shows
  bool painted_ = false;    // every cell is known (not only after a clear)
  std::array<Shown, Screen::kRows * Screen::kCols> shown_{};
  Look current_{Look::kUnknown, Look::kUnknown, false, false};  // the terminal's attributes now
  int row_ = 0, col_ = 0;   // the terminal's cursor, 0 when not known
  bool cursorShown_ = false;
  std::string notice_;  // the notice the terminal shows, if any
};

}  // namespace qsopad
