#include "frame/console/devices/terminal_output.h"

#include <algorithm>

#include "base/cp437.h"
#include "frame/console/devices/key_map.h"

namespace qsopad {

namespace {

// Unchanged cells between two changed ones are written again, rather than
// moving the cursor over them, up to this many (a move costs six bytes or
// more).
constexpr int kWriteThrough = 4;

}  // namespace

Look lookOf(const Cell& cell, bool colourMode, int colours) {
  Look look;
  if (colours < 16 && (cell.fg & 8)) look.bold = true;
  if (cell.fg >= 16) look.blink = true;
  if (colours < 8) return look;
  if (!colourMode && (cell.fg & 15) == 7 && (cell.bg & 15) == 0) return look;
  const int mask = colours >= 16 ? 15 : 7;
  look.fg = termmap::cursesColor(cell.fg & mask);
  look.bg = termmap::cursesColor(cell.bg & mask);
  return look;
}

Look FrameWriter::afterOff() const {
  // Turning the attributes off may or may not restore the terminal's own
  // colours; without colours there is nothing else they could be.
  const int colour = colours_ >= 8 ? Look::kUnknown : Look::kOwn;
  return Look{colour, colour, false, false};
}

void FrameWriter::start(std::string& out) {
  // Nothing about the terminal is taken for granted: attributes off, and
  // the screen cleared where the terminal can, else every cell written.
  out += codes_.attributesOff();
  current_ = afterOff();
  const std::string clear = codes_.clearScreen();
  if (!clear.empty()) {
    setLook(out, Look{});
    out += clear;
    shown_.fill(Shown{});
    painted_ = true;
    row_ = col_ = 1;
  } else {
    painted_ = false;
    row_ = col_ = 0;
  }
  known_ = true;
}

void FrameWriter::moveTo(std::string& out, int row, int col) {
  if (row_ == row && col_ == col) return;
  out += codes_.moveTo(row, col);
  row_ = row;
  col_ = col;
}

void FrameWriter::setLook(std::string& out, const Look& want) {
  if (current_ == want) return;
  if ((current_.bold && !want.bold) || (current_.blink && !want.blink)) {
    out += codes_.attributesOff();
    current_ = afterOff();
  }
  if (want.fg != current_.fg || want.bg != current_.bg) {
    if ((want.fg == Look::kOwn && current_.fg != Look::kOwn) || (want.bg == Look::kOwn && current_.bg != Look::kOwn)) {
      const std::string own = codes_.ownColours();
      if (!own.empty()) {
        out += own;
      } else {
        out += codes_.attributesOff();
        current_.bold = current_.blink = false;
      }
      current_.fg = current_.bg = Look::kOwn;
    }
    if (want.fg != current_.fg) out += codes_.foreground(want.fg);
    if (want.bg != current_.bg) out += codes_.background(want.bg);
    current_.fg = want.fg;
    current_.bg = want.bg;
  }
  if (want.bold && !current_.bold) out += codes_.bold();
  if (want.blink && !current_.blink) out += codes_.blink();
  current_.bold = want.bold;
  current_.blink = want.blink;
}

void FrameWriter::glyph(std::string& out, unsigned char ch) {
  cp437::appendUtf8(out, cp437::toUnicode(ch));
  // After the last column the terminal's cursor waits to wrap, or has
  // wrapped: either way it is placed again before the next cell.
  if (col_ >= Screen::kCols) row_ = col_ = 0;
  else ++col_;
}

std::string FrameWriter::update(const Screen& screen, bool cursorVisible) {
  std::string out;
  if (!cursorVisible && cursorShown_) {
    out += codes_.hideCursor();
    cursorShown_ = false;
  }
  if (!known_) start(out);
  notice_.clear();
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kCols; ++c) {
      if (r == Screen::kRows && c == Screen::kCols && codes_.lastCellScrolls()) continue;
      const Cell& cell = screen.at(r, c);
      const Shown want{cell.ch, lookOf(cell, screen.colorMode(), colours_)};
      Shown& shown = shown_[static_cast<size_t>((r - 1) * Screen::kCols + (c - 1))];
      if (painted_ && shown == want) continue;
      if (row_ == r && col_ < c && c - col_ <= kWriteThrough) {
        // The cells between are as they should be; written again in the
        // look they have, if that is the one in force.
        bool same = true;
        for (int k = col_; k < c && same; ++k)
          same = shown_[static_cast<size_t>((r - 1) * Screen::kCols + (k - 1))].look == current_;
        if (same)
          for (int k = col_; k < c;) glyph(out, shown_[static_cast<size_t>((r - 1) * Screen::kCols + (k++ - 1))].ch);
      }
      moveTo(out, r, c);
      setLook(out, want.look);
      glyph(out, want.ch);
      shown = want;
    }
  }
  painted_ = true;
  if (cursorVisible) {
    moveTo(out, screen.row(), std::min(screen.col(), Screen::kCols));
    if (!cursorShown_) {
      out += codes_.showCursor();
      cursorShown_ = true;
    }
  }
  return out;
}

std::string FrameWriter::notice(const std::string& text) {
  if (notice_ == text) return {};
  std::string out;
  start(out);
  out += text;
  known_ = false;  // the screen is painted again in full once it fits
  row_ = col_ = 0;
  notice_ = text;
  return out;
}

std::string FrameWriter::finish() {
  current_ = afterOff();
  return codes_.attributesOff();
}

}  // namespace qsopad
