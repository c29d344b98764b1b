#include "frame/console/screen.h"

#include <algorithm>

namespace qsopad {

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::window(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, top, kRows);
  top_ = top;
  bottom_ = bottom;
  row_ = top_;
  col_ = 1;
  pendingWrap_ = false;
  wrapped_[row_] = false;
}

void Screen::cls() {
  for (int r = top_; r <= bottom_; ++r)
    for (int c = 1; c <= kCols; ++c) cell(r, c) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
  std::fill(wrapped_.begin() + top_, wrapped_.begin() + bottom_ + 1, false);
  row_ = top_;
  col_ = 1;
  pendingWrap_ = false;
  ++version_;
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  pendingWrap_ = false;
  wrapped_[row_] = false;
}

void Screen::color(int fg, int bg) {
  fg_ = std::clamp(fg, 0, 31);
  bg_ = std::clamp(bg, 0, 15);
}

void Screen::foreground(int fg) { fg_ = std::clamp(fg, 0, 31); }

void Screen::scrollWindow() {
  for (int r = top_; r < bottom_; ++r)
    for (int c = 1; c <= kCols; ++c) cell(r, c) = cell(r + 1, c);
  std::copy(wrapped_.begin() + top_ + 1, wrapped_.begin() + bottom_ + 1, wrapped_.begin() + top_);
  wrapped_[bottom_] = false;
  for (int c = 1; c <= kCols; ++c)
    cell(bottom_, c) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
}

void Screen::lineBreak() {
  pendingWrap_ = false;
  col_ = 1;
  if (row_ == bottom_) {
    scrollWindow();
  } else if (row_ < kRows) {
    ++row_;
  }
  wrapped_[row_] = false;
  ++version_;
}

void Screen::put(unsigned char ch) {
  // A row filled to column 80 breaks only when more text follows, so a line
  // break right after it moves down one row, not two.
  if (pendingWrap_) {
    lineBreak();
    wrapped_[row_] = true;
  }
  cell(row_, col_) = Cell{ch, static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
  if (col_ == kCols) pendingWrap_ = true;
  else ++col_;
}

void Screen::print(std::string_view text) {
  for (char c : text) put(static_cast<unsigned char>(c));
  ++version_;
}

void Screen::rubout() {
  if (pendingWrap_) {
    pendingWrap_ = false;
  } else if (col_ == 2 && wrapped_[row_] && row_ > top_) {
    // The only character of a row the text wrapped into: the cursor goes
    // back to the end of the full row above, so that a line break after it
    // still moves down one row, not two, and the next character wraps again.
    cell(row_, 1) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
    wrapped_[row_] = false;
    --row_;
    col_ = kCols;
    pendingWrap_ = true;
    ++version_;
    return;
  } else if (col_ > 1) {
    --col_;
  } else if (row_ > top_) {
    --row_;
    col_ = kCols;
  } else {
    return;
  }
  cell(row_, col_) = Cell{' ', static_cast<uint8_t>(fg_), static_cast<uint8_t>(bg_)};
  ++version_;
}

std::string Screen::rowText(int row) const {
  std::string s(kCols, ' ');
  for (int c = 1; c <= kCols; ++c) s[c - 1] = static_cast<char>(at(row, c).ch);
  return s;
}

}  // namespace qsopad
