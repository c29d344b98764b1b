#include "frame/console/screen.h"

#include <gtest/gtest.h>

namespace qsopad::test {

TEST(Screen, RowFilledToColumn80ThenBrokenMovesDownOneRow) {
  Screen s;
  s.locate(3, 1);
  s.print(std::string(80, 'x'));
  s.lineBreak();
  EXPECT_EQ(s.row(), 4);
  EXPECT_EQ(s.col(), 1);
  s.print("y");  // a full row followed by more text wraps once
  s.locate(5, 80);
  s.print("ab");
  EXPECT_EQ(s.at(5, 80).ch, 'a');
  EXPECT_EQ(s.at(6, 1).ch, 'b');
}

// Backspace over the character that wrapped past column 80 goes back to the
// full row's end: the rule of the full row holds again.
TEST(Screen, RuboutOfAWrappedCharacterKeepsTheFullRowRule) {
  struct Case {
    int top, bottom, row;  // the window, the row the text starts on
    int rows;              // how many full rows the text fills
  } cases[] = {{1, 25, 3, 1}, {1, 25, 3, 2}, {21, 25, 25, 1}, {21, 25, 24, 3}};
  for (const Case& c : cases) {
    Screen s;
    s.window(c.top, c.bottom);
    s.locate(c.row, 1);
    s.print(std::string(static_cast<size_t>(80 * c.rows), 'x'));
    s.print("y");  // wraps, scrolling the window on its last row
    const int wrappedRow = s.row();
    const int lastFull = wrappedRow - 1;
    s.rubout();
    EXPECT_EQ(s.at(wrappedRow, 1).ch, ' ') << c.row << "/" << c.rows;
    EXPECT_EQ(s.row(), lastFull) << c.row << "/" << c.rows;
    EXPECT_EQ(s.col(), 81) << "at the full row's end, as before the y";
    s.print("z");  // wraps again
    EXPECT_EQ(s.at(wrappedRow, 1).ch, 'z');
    s.rubout();
    s.rubout();  // and on into the full row
    EXPECT_EQ(s.at(lastFull, 80).ch, ' ');
    EXPECT_EQ(s.col(), 80);
    s.print("x");
    s.lineBreak();
    EXPECT_EQ(s.row(), wrappedRow) << "down one row, not two: " << c.row << "/" << c.rows;
    EXPECT_EQ(s.col(), 1);
  }
  // Erasing back over every wrap: each full row keeps the rule.
  Screen s;
  s.locate(10, 1);
  s.print(std::string(160, 'x') + "y");
  for (int i = 0; i < 82; ++i) s.rubout();
  EXPECT_EQ(s.row(), 10);
  EXPECT_EQ(s.col(), 80);
  s.print("x");
  s.lineBreak();
  EXPECT_EQ(s.row(), 11);
  EXPECT_EQ(s.rowText(11), std::string(80, ' '));
}

TEST(Screen, BreakOnTheWindowsLastRowScrollsOnlyTheWindow) {
  Screen s;
  s.locate(1, 1);
  s.print("TOP");
  s.window(20, 22);
  s.color(0, 3);
  s.print("A");
  s.lineBreak();
  s.print("B");
  s.lineBreak();
  s.print("C");
  s.lineBreak();  // last row of the window: scrolls
  EXPECT_EQ(s.rowText(20).substr(0, 1), "B");
  EXPECT_EQ(s.rowText(21).substr(0, 1), "C");
  EXPECT_EQ(s.rowText(22), std::string(80, ' '));
  EXPECT_EQ(s.at(22, 1).bg, 3);  // the new row takes the current colours
  EXPECT_EQ(s.rowText(1).substr(0, 3), "TOP");
  EXPECT_EQ(s.rowText(23), std::string(80, ' '));
}

TEST(Screen, ClsFillsOnlyTheWindowInTheCurrentBackground) {
  Screen s;
  s.locate(1, 1);
  s.print("KEEP");
  s.window(21, 25);
  s.color(0, 3);
  s.cls();
  EXPECT_EQ(s.at(21, 1).bg, 3);
  EXPECT_EQ(s.at(25, 80).bg, 3);
  EXPECT_EQ(s.at(20, 1).bg, 0);
  EXPECT_EQ(s.row(), 21);
  EXPECT_EQ(s.rowText(1).substr(0, 4), "KEEP");
}

}  // namespace qsopad::test
