// The 80 x 25 text screen: cells of CP437 bytes with colours, a text window
// and a cursor, printed to with the console's break and scroll rules.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qsopad {

struct Cell {
  unsigned char ch = ' ';
  uint8_t fg = 7;  // 0-15, 16-31 blinking
  uint8_t bg = 0;  // 0-15 (above 7 is accepted, the welcome screen uses 9)
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // Text window rows top..bottom (from 1); the cursor goes to its top row.
  void window(int top, int bottom);
  int windowTop() const { return top_; }
  int windowBottom() const { return bottom_; }

  void cls();
  void locate(int row, int col);
  void color(int fg, int bg);
  void foreground(int fg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }

  // Text without a line break; control bytes are drawn as their glyphs.
  void print(std::string_view text);
  void lineBreak();
  // Backs the cursor up one cell and blanks it (line-input editing).
  void rubout();

  int row() const { return row_; }
  int col() const { return pendingWrap_ ? kCols + 1 : col_; }

  const Cell& at(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  // The 80 characters of a row as CP437 bytes.
  std::string rowText(int row) const;

  void selectColorMode() { colorMode_ = true; }
  bool colorMode() const { return colorMode_; }

  // Puts back a copy taken earlier: cells, window, cursor and colours (a
  // notice drawn over the screen, taken away again). Counts as a change.
  void restore(const Screen& saved) {
    const uint64_t v = version_;
    *this = saved;
    version_ = v + 1;
  }

  // Bumped by every change, so a device can skip a frame that did not change.
  uint64_t version() const { return version_; }

 private:
  Cell& cell(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  void scrollWindow();
  void put(unsigned char ch);

  std::array<Cell, kRows * kCols> cells_{};
  int top_ = 1, bottom_ = kRows;
  int row_ = 1, col_ = 1;
  bool pendingWrap_ = false;
  // Rows the text reached by wrapping from the full row above (index: row).
  std::array<bool, kRows + 1> wrapped_{};
  int fg_ = 7, bg_ = 0;
  bool colorMode_ = false;
  uint64_t version_ = 1;
};

}  // namespace qsopad
