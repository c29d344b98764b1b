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
