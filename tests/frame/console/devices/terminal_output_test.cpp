#include "frame/console/devices/terminal_output.h"

#include <gtest/gtest.h>

namespace qsopad::test {

namespace {

// Every sequence as a readable token.
class Tokens : public TerminalCodes {
 public:
  std::string moveTo(int row, int col) const override {
    return "<" + std::to_string(row) + "," + std::to_string(col) + ">";
  }
  std::string attributesOff() const override { return "<off>"; }
  std::string ownColours() const override { return "<own>"; }
  std::string foreground(int c) const override { return "<f" + std::to_string(c) + ">"; }
  std::string background(int c) const override { return "<b" + std::to_string(c) + ">"; }
  std::string bold() const override { return "<bold>"; }
  std::string blink() const override { return "<blink>"; }
  std::string clearScreen() const override { return clear; }
  std::string showCursor() const override { return "<show>"; }
  std::string hideCursor() const override { return "<hide>"; }
  bool lastCellScrolls() const override { return scrolls; }
  std::string clear = "<clear>";
  bool scrolls = false;
};

// The log screen's clock line, yellow on blue (on a screen that is blank
// in the terminal's own colours, so that the first update is short).
Screen clockAt(const std::string& time) {
  Screen s;
  s.color(14, 1);
  s.locate(2, 49);
  s.print("UTC TIME IS > " + time);
  return s;
}

}  // namespace

TEST(FrameWriter, AClockTickSendsTheDigitThatChanged) {
  Tokens codes;
  FrameWriter frame(codes, 256);
  EXPECT_EQ(frame.update(clockAt("1:11:24"), false),
            "<off><own><clear><2,49><f11><b4>UTC TIME IS > 1:11:24");
  EXPECT_EQ(frame.update(clockAt("1:11:24"), false), "");  // nothing changed, nothing sent
  EXPECT_EQ(frame.update(clockAt("1:11:25"), false), "<2,69>5");
  // Two digits a cell apart: the one between is written again rather
  // than the cursor moved over it.
  EXPECT_EQ(frame.update(clockAt("1:12:00"), false), "<2,66>2:00");
  EXPECT_EQ(frame.update(clockAt("9:12:00"), false), "<2,63>9");
}

TEST(FrameWriter, LooksChangeOnlyWhereTheyMust) {
  struct Case {
    const char* what;
    int fg, bg;
    std::string sent;  // after "X" was written yellow on blue at 1,1, the cursor after it
  } cases[] = {
      {"same look", 14, 1, "Y"},
      {"another background", 14, 4, "<b1>Y"},
      {"blinking", 14 + 16, 1, "<blink>Y"},
      {"grey on black before the colour mode: the terminal's own", 7, 0, "<own>Y"},
  };
  for (const Case& c : cases) {
    Tokens codes;
    FrameWriter frame(codes, 256);
    Screen s;
    s.color(14, 1);
    s.print("X");
    frame.update(s, false);
    s.color(c.fg, c.bg);
    s.print("Y");
    EXPECT_EQ(frame.update(s, false), c.sent) << c.what;
  }
  // Blinking turned off again: every attribute off, the colours set anew.
  Tokens codes;
  FrameWriter frame(codes, 256);
  Screen s;
  s.color(14 + 16, 1);
  s.print("X");
  EXPECT_EQ(frame.update(s, false), "<off><own><clear><f11><b4><blink>X");
  s.color(14, 1);
  s.print("Y");
  EXPECT_EQ(frame.update(s, false), "<off><f11><b4>Y");
  s.color(7, 0);
  s.print("Z");
  EXPECT_EQ(frame.update(s, false), "<own>Z");
}

// In the colour mode every cell has its colours, blanks too.
TEST(FrameWriter, TheColourModePaintsEveryCell) {
  Tokens codes;
  FrameWriter frame(codes, 256);
  Screen s;
  s.selectColorMode();
  const std::string sent = frame.update(s, false);
  EXPECT_EQ(sent.substr(0, 26), "<off><own><clear><f7><b0> ");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 2000);
  EXPECT_EQ(frame.update(s, false), "");
}

TEST(FrameWriter, TheTerminalsColoursAndAttributes) {
  const struct {
    int colours;
    bool colourMode;
    int fg, bg;
    Look look;
  } cases[] = {
      {256, true, 9, 0, {12, 0, false, false}},   // light blue: bright colour 12
      {256, true, 4, 7, {1, 7, false, false}},    // red: curses 1
      {256, true, 14 + 16, 1, {11, 4, false, true}},
      {256, true, 7, 9, {7, 12, false, false}},   // background 9 stays bright
      {8, true, 9, 9, {4, 4, true, false}},       // eight colours: bold for bright
      {256, false, 7, 0, {Look::kOwn, Look::kOwn, false, false}},  // before the colour mode
      {256, false, 15, 0, {15, 0, false, false}},
      {0, true, 14, 1, {Look::kOwn, Look::kOwn, true, false}},     // no colours at all
  };
  for (const auto& c : cases) {
    Cell cell{'A', static_cast<uint8_t>(c.fg), static_cast<uint8_t>(c.bg)};
    const Look l = lookOf(cell, c.colourMode, c.colours);
    EXPECT_EQ(l, c.look) << c.colours << " " << c.fg << " on " << c.bg << ": " << l.fg << "/" << l.bg << " "
                         << l.bold << l.blink;
  }
}

TEST(FrameWriter, TheCursorIsShownAndHiddenOnlyWhenThatChanges) {
  Tokens codes;
  FrameWriter frame(codes, 256);
  Screen s;
  s.locate(9, 14);
  EXPECT_EQ(frame.update(s, true), "<off><own><clear><9,14><show>");
  s.print("K");
  EXPECT_EQ(frame.update(s, true), "K");  // the cursor is where it should be already
  s.print("1");
  EXPECT_EQ(frame.update(s, true), "1");
  s.locate(20, 1);
  EXPECT_EQ(frame.update(s, true), "<20,1>");
  EXPECT_EQ(frame.update(s, false), "<hide>");
  s.locate(2, 2);
  s.print("Z");
  EXPECT_EQ(frame.update(s, false), "<2,2>Z");  // a hidden cursor is left where it is
  EXPECT_EQ(frame.update(s, true), "<show>");  // after the Z, where it is
}

TEST(FrameWriter, AFullPaintAfterTheTerminalWasResized) {
  Tokens codes;
  FrameWriter frame(codes, 256);
  Screen s;
  s.print("AB");
  frame.update(s, false);
  frame.forget();
  EXPECT_EQ(frame.update(s, false), "<off><own><clear>AB");
  EXPECT_EQ(frame.notice("TOO SMALL"), "<off><own><clear>TOO SMALL");
  EXPECT_EQ(frame.notice("TOO SMALL"), "");  // shown already
  EXPECT_EQ(frame.update(s, false), "<off><own><clear>AB");
}

TEST(FrameWriter, WithoutAClearEveryCellIsWritten) {
  Tokens codes;
  codes.clear.clear();
  codes.scrolls = true;  // and the last cell would scroll the screen
  FrameWriter frame(codes, 0);
  Screen s;
  const std::string sent = frame.update(s, false);
  // 25 moves to the start of each row (the wrap after column 80 is never
  // trusted), 2000 blanks but the last.
  EXPECT_EQ(sent.substr(0, 16), "<off><1,1>      ");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), ' '), 1999);
  EXPECT_EQ(sent.find("<25,1>"), sent.size() - 79 - 6);
  EXPECT_EQ(frame.update(s, false), "");
}

}  // namespace qsopad::test
